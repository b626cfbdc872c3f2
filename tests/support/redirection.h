// Whether this thread sees the 32-bit system directory under the native
// name: a file put only into the 32-bit one is looked for through the native
// one. False where there is no 32-bit system directory.
#pragma once

#include <windows.h>

#include <string>

namespace BkWin {
namespace test {

inline bool SystemDirectoryIsRedirected()
{
    wchar_t system[MAX_PATH] = {}, wow64[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    if (::GetSystemWow64DirectoryW(wow64, MAX_PATH) == 0)
        return false;
    const wchar_t* name = L"\\viru-redirect-marker.txt";
    const std::wstring marker = std::wstring(wow64) + name;
    ::CloseHandle(::CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    const bool redirected = ::GetFileAttributesW((std::wstring(system) + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    ::DeleteFileW(marker.c_str());
    return redirected;
}

}  // namespace test
}  // namespace BkWin
