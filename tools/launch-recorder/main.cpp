// Stands in for a system tool in tests: appends one line describing how it was
// started to a log file and exits at once. The line is UTF-8:
//   <own file name>\t<show command or ->\t<command line>
// The log is %VIRU_LAUNCH_LOG%, or launches.log beside the recorder.
#include <windows.h>

#include <string>

#include "base/bkhandle.h"
#include "base/bkpath.h"
#include "base/bkstrconv.h"

namespace {

std::wstring FileNameOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring LogPath(const std::wstring& modulePath)
{
    wchar_t configured[MAX_PATH] = {};
    DWORD length = ::GetEnvironmentVariableW(L"VIRU_LAUNCH_LOG", configured, MAX_PATH);
    if (length > 0 && length < MAX_PATH)
        return configured;
    const size_t slash = modulePath.find_last_of(L"\\/");
    return (slash == std::wstring::npos ? std::wstring() : modulePath.substr(0, slash + 1)) + L"launches.log";
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    ::GetStartupInfoW(&startup);
    // wShowWindow means something only when the starter set the flag.
    const std::wstring show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? std::to_wstring(startup.wShowWindow)
                                                                       : std::wstring(L"-");
    const std::wstring module = BkWin::BkGetModulePath();
    const std::string line = BkWin::BkWideToUtf8(FileNameOf(module) + L"\t" + show + L"\t" + ::GetCommandLineW()) + "\n";

    // Appending writes land whole even when two recorders log at once.
    BkWin::CBkFileHandle log(::CreateFileW(LogPath(module).c_str(), FILE_APPEND_DATA,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!log)
        return 1;
    DWORD written = 0;
    return ::WriteFile(log.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) ? 0 : 1;
}
