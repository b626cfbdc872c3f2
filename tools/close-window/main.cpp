// close-window TITLE [CLASS]: asks the top-level window with that title (and
// class, when given) to close, as its close box or Alt+F4 would, and returns
// at once: 0 when the request was posted, 1 when no such window exists, 2 on
// bad arguments. Without a window manager xdotool cannot activate a window to
// send it Alt+F4, so scripts close windows through this.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2 || argc > 3) {
        std::fwprintf(stderr, L"usage: close-window TITLE [CLASS]\n");
        return 2;
    }
    HWND window = ::FindWindowW(argc == 3 ? argv[2] : nullptr, argv[1]);
    if (!window) {
        std::fwprintf(stderr, L"close-window: no window titled \"%ls\"\n", argv[1]);
        return 1;
    }
    // Posted, not sent: a window busy in a modal loop of its own must not
    // hold this program.
    if (!::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0)) {
        std::fwprintf(stderr, L"close-window: posting failed (%lu)\n", ::GetLastError());
        return 1;
    }
    return 0;
}
