// Launches the tools of the given tile ids through the tool table, the way a
// click does, and prints each id with the name its usage event would carry;
// then "redirected 1" when the thread still sees the 32-bit system directory
// under the native name (a WOW64 process after the launches), else
// "redirected 0".
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "app/tooltable.h"

namespace {

// A file put only into the 32-bit system directory, looked for through the
// native name.
bool SystemDirectoryIsRedirected()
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

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    int unknown = 0;
    for (int i = 1; i < argc; ++i) {
        const int id = static_cast<int>(std::wcstol(argv[i], nullptr, 10));
        const ToolTable::ToolEntry* entry = ToolTable::FindToolEntry(id);
        if (!entry) {
            std::printf("%d none\n", id);
            ++unknown;
            continue;
        }
        ToolTable::LaunchTool(*entry);
        std::printf("%d %s\n", id, entry->reported ? "reported" : "unreported");
        std::fflush(stdout);
    }
    std::printf("redirected %d\n", SystemDirectoryIsRedirected() ? 1 : 0);
    return unknown;
}
