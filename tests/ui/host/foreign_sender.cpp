// Another program on the desktop: sends one message to a window of the test
// process and exits. Usage: foreign_sender <window> <message> <wParam> <lParam>,
// all hexadecimal. Exit code 0 when the message was delivered.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 5)
        return 2;
    const auto number = [](const wchar_t* text) { return static_cast<ULONG_PTR>(std::wcstoull(text, nullptr, 16)); };
    if (argc > 5 && std::wcscmp(argv[5], L"post") == 0)
        return ::PostMessageW(reinterpret_cast<HWND>(number(argv[1])), static_cast<UINT>(number(argv[2])),
                              number(argv[3]), static_cast<LPARAM>(number(argv[4]))) ? 0 : 10 + (int)::GetLastError();
    DWORD_PTR result = 0;
    const LRESULT sent = ::SendMessageTimeoutW(reinterpret_cast<HWND>(number(argv[1])), static_cast<UINT>(number(argv[2])),
                                               number(argv[3]), static_cast<LPARAM>(number(argv[4])),
                                               SMTO_ABORTIFHUNG, 5000, &result);
    return sent ? 0 : 1000 + (int)::GetLastError();
}
