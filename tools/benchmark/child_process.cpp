/*
 * Carries figures between processes as text. The child prints name=value lines to its standard
 * output; RunChild starts it with that stream tied to a pipe, collects everything until the pipe
 * closes, waits for the exit code and then parses the lines into the caller's map.
 */
#include "tools/benchmark/child_process.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace Bench {

std::wstring SelfPath()
{
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    return self;
}

void PrintChildFigures(const Figures& figures)
{
    // Three decimals are all that reach the parent: 1.23456 arrives as 1.235.
    for (const auto& [name, value] : figures)
        std::printf("%s=%.3f\n", name.c_str(), value);
    std::fflush(stdout);
}

bool RunChild(const std::wstring& program, const std::wstring& arguments, Figures& figures)
{
    // The quotes keep a path with blanks in one piece. The string is a local copy because
    // CreateProcessW may write into its command line.
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;

    // Makes both pipe ends inheritable; the read end is taken back below, since only the write end
    // is meant for the child.
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return false;
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = nullptr;
    PROCESS_INFORMATION process = {};
    const BOOL started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &process);
    ::CloseHandle(writeEnd);
    if (!started) {
        ::CloseHandle(readEnd);
        return false;
    }
    std::string output;
    char buffer[512];
    DWORD read = 0;
    // Ends once the last write handle is closed, which is why the parent gives up its own copy
    // first. Reading comes before waiting, as a child that fills the pipe would block and never
    // exit.
    while (::ReadFile(readEnd, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        output.append(buffer, read);
    ::CloseHandle(readEnd);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 1;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);

    size_t start = 0;
    // Accepts a last line without a newline and skips lines without '='. A repeated name
    // overwrites its earlier value.
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(start, end - start);
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            figures[line.substr(0, equals)] = std::atof(line.c_str() + equals + 1);
        start = end + 1;
    }
    return exitCode == 0 && !figures.empty();
}

}  // namespace Bench
