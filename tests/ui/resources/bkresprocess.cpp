/*
 * Gives a test a throwaway program directory, runs a copy of the probe executable in it and turns
 * the printed lines into a map. The constructor makes a uniquely named directory beside the test
 * program and copies the probe there, Write adds files, and the destructor deletes the tree. Files
 * have to be in place before the Run that should see them, because each Run starts a new process
 * that decides afresh. If the pipe or the process cannot be created, Run returns an empty map,
 * which callers notice as missing keys.
 */
#include "tests/ui/resources/bkresprocess.h"

#include <shlobj.h>

#include <atomic>

#include "base/bkpath.h"
#include "tests/ui/resources/bkresfixture.h"
#include "base/bkhandle.h"
#include "ui/resources/bkdpiconfig.h"
#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkres.h"

namespace BkWin {
namespace test {

namespace {

// Works depth first, because RemoveDirectoryW removes only empty directories. The search handle is
// closed before the directory itself is removed.
void RemoveTree(const std::wstring& dir)
{
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((dir + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // Following these two entries would recurse into the same directory without end or
            // climb into its parent.
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = dir + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                ::DeleteFileW(path.c_str());
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(dir.c_str());
}

std::atomic<int> g_counter{0};

}  // namespace

std::wstring UniqueName(const wchar_t* prefix)
{
    // The process id separates test processes running side by side, and the counter separates
    // names within one process.
    return std::wstring(prefix) + L"_" + std::to_wstring(::GetCurrentProcessId()) + L"_" +
           std::to_wstring(++g_counter);
}

int MonitorDpi()
{
    CBkClientDC screen(nullptr);
    return ::GetDeviceCaps(screen.get(), LOGPIXELSX);
}

std::string ResourceBytes(WORD id)
{
    // The result of the load is not checked; for an unknown id the caller gets an empty string.
    BkResBuffer bytes;
    BkResLoadData(id, "png", bytes);
    return bytes;
}

ProgramDir::ProgramDir(const std::wstring& exeName) : m_exeName(exeName)
{
    // Beside the test program rather than in the prefix's temporary folder:
    // prefixes are cloned while tests run, and a clone must not meet
    // directories that vanish under it.
    m_dir = BkGetProgramDir() + L"\\bkres_" + UniqueName(L"dir");
    ::CreateDirectoryW(m_dir.c_str(), nullptr);
    const std::wstring probe = BkGetProgramDir() + L"\\bkres_probe.exe";
    ::CopyFileW(probe.c_str(), (m_dir + L"\\" + exeName + L".exe").c_str(), FALSE);
}

ProgramDir::~ProgramDir()
{
    RemoveTree(m_dir);
}

bool ProgramDir::Write(const std::wstring& relative, const std::string& bytes) const
{
    const std::wstring path = m_dir + L"\\" + relative;
    // The path always contains the backslash added above, so for a plain file name the parent is
    // the program directory itself.
    const std::wstring parent = path.substr(0, path.find_last_of(L'\\'));
    ::SHCreateDirectoryExW(nullptr, parent.c_str(), nullptr);
    return WriteBytes(path, bytes);
}

std::map<std::string, std::string> ProgramDir::Run(const std::wstring& arguments) const
{
    std::map<std::string, std::string> result;
    // Makes both pipe ends inheritable. The read end is taken out again below, since the child
    // needs just the write end.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE readRaw = nullptr, writeRaw = nullptr;
    if (!::CreatePipe(&readRaw, &writeRaw, &inherit, 0))
        return result;
    CBkKernelHandle read(readRaw), write(writeRaw);
    ::SetHandleInformation(read.get(), HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write.get();
    startup.hStdError = write.get();
    startup.hStdInput = nullptr;
    const std::wstring exe = m_dir + L"\\" + m_exeName + L".exe";
    std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    // CreateProcessW may modify the command line, so it gets a writable buffer and not c_str().
    if (!::CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                          m_dir.c_str(), &startup, &process))
        return result;
    CBkKernelHandle processHandle(process.hProcess), threadHandle(process.hThread);
    write.reset();  // the pipe ends when the probe exits

    std::string output;
    char buffer[4096];
    DWORD count = 0;
    // Reads to the end before waiting for the process. Waiting first could block both sides once
    // the probe had filled the pipe.
    while (::ReadFile(read.get(), buffer, sizeof(buffer), &count, nullptr) && count > 0)
        output.append(buffer, count);
    ::WaitForSingleObject(processHandle.get(), 30000);

    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t equals = line.find('=');
        // Splits at the first equals sign, so a value may contain more of them. Lines without one
        // are dropped, and a repeated key keeps its last value.
        if (equals != std::string::npos)
            result[line.substr(0, equals)] = line.substr(equals + 1);
        start = end + 1;
    }
    return result;
}

}  // namespace test
}  // namespace BkWin
