#include "tools/bkpreview/previewconsole.h"

#include <windows.h>

#include "base/bkstrconv.h"

namespace BkPreview {

namespace {

// A GUI program gets no console of its own. A redirected standard error (a
// pipe or a file, as under Wine from a shell or from a build tool) is
// inherited as the std handle; a plain console window is reached only by
// attaching to the parent's console.
HANDLE ErrorHandle()
{
    HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
    if (handle && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_UNKNOWN)
        return handle;
    if (!::AttachConsole(ATTACH_PARENT_PROCESS))
        return nullptr;
    handle = ::CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

}  // namespace

void WriteErrorLine(const std::wstring& text)
{
    HANDLE handle = ErrorHandle();
    if (!handle)
        return;
    std::wstring line = L"bkpreview: " + text;
    // One line, whatever a parser's message holds.
    for (wchar_t& c : line) {
        if (c == L'\r' || c == L'\n')
            c = L' ';
    }
    if (::GetFileType(handle) == FILE_TYPE_CHAR) {
        line += L"\r\n";
        DWORD written = 0;
        if (::WriteConsoleW(handle, line.c_str(), static_cast<DWORD>(line.size()), &written, nullptr))
            return;
        line.resize(line.size() - 2);
    }
    const std::string bytes = BkWin::BkWideToUtf8(line) + "\n";
    DWORD written = 0;
    ::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void WriteOutput(const std::wstring& text)
{
    HANDLE handle = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (!handle || handle == INVALID_HANDLE_VALUE)
        return;
    const std::string bytes = BkWin::BkWideToUtf8(text);
    DWORD written = 0;
    ::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace BkPreview
