/*
 * Derives the program's directory and base name from the executable's full path, and tests paths
 * by their attributes. When the path query fails, both derived names come out empty.
 */
#include "base/bkpath.h"

#include <windows.h>

namespace BkWin {

std::wstring BkGetModulePath()
{
    // GetModuleFileNameW truncates silently: grow until the whole path fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::wstring();
        // A truncated call returns the buffer size itself, so only a smaller length proves a fit:
        // 260 from a 260-character buffer means another try with 520.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring BkGetProgramDir()
{
    std::wstring path = BkGetModulePath();
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return std::wstring();
    path.resize(slash);
    return path;
}

std::wstring BkGetExeBaseName()
{
    std::wstring name = BkGetModulePath();
    const size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        name.erase(0, slash + 1);
    // Only the last dot is cut, so "a.b.exe" gives "a.b".
    const size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos)
        name.resize(dot);
    return name;
}

bool BkIsExistingFile(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool BkIsExistingDirectory(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so the directory bit alone would accept a missing
    // path.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace BkWin
