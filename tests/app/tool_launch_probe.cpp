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
#include "tests/support/redirection.h"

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
    std::printf("redirected %d\n", BkWin::test::SystemDirectoryIsRedirected() ? 1 : 0);
    return unknown;
}
