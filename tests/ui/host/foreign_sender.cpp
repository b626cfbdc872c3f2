// Another program on the desktop: sends one message to a window of the test
// process and exits. Usage: foreign_sender <window> <message> <wParam> <lParam>,
// all hexadecimal, with "post" to post it instead; or
// foreign_sender <window> userdata <value> to overwrite the window's
// GWLP_USERDATA. The window "viru" is the tool box's host window, found by its
// class and title; "=TITLE" is the host window with that title. Exit code 0
// when the message was delivered or the value set.
#include <windows.h>

#include <cwchar>

#include "ui/host/bkhostclass.h"

int wmain(int argc, wchar_t** argv)
{
    const auto number = [](const wchar_t* text) {
        if (std::wcscmp(text, L"viru") == 0)
            return reinterpret_cast<ULONG_PTR>(::FindWindowW(BkWin::kBkHostWndClassName, L"viru"));
        if (text[0] == L'=')
            return reinterpret_cast<ULONG_PTR>(::FindWindowW(BkWin::kBkHostWndClassName, text + 1));
        return static_cast<ULONG_PTR>(std::wcstoull(text, nullptr, 16));
    };
    if (argc == 4 && std::wcscmp(argv[2], L"userdata") == 0) {
        ::SetLastError(0);
        ::SetWindowLongPtrW(reinterpret_cast<HWND>(number(argv[1])), GWLP_USERDATA, static_cast<LONG_PTR>(number(argv[3])));
        return ::GetLastError() == 0 ? 0 : 10 + static_cast<int>(::GetLastError());
    }
    if (argc < 5)
        return 2;
    if (argc > 5 && std::wcscmp(argv[5], L"post") == 0)
        return ::PostMessageW(reinterpret_cast<HWND>(number(argv[1])), static_cast<UINT>(number(argv[2])),
                              number(argv[3]), static_cast<LPARAM>(number(argv[4]))) ? 0 : 10 + (int)::GetLastError();
    DWORD_PTR result = 0;
    const LRESULT sent = ::SendMessageTimeoutW(reinterpret_cast<HWND>(number(argv[1])), static_cast<UINT>(number(argv[2])),
                                               number(argv[3]), static_cast<LPARAM>(number(argv[4])),
                                               SMTO_ABORTIFHUNG, 5000, &result);
    return sent ? 0 : 1000 + (int)::GetLastError();
}
