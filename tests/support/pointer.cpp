/*
 * Drives test windows with mouse input, either posted straight to a window or injected through the
 * system pointer. Posted input needs the real pointer out of the way, injected input needs the
 * window visible and on top, and each has its own show function. The helpers pump messages so that
 * the effects have arrived on return, except SendPointer, which only injects.
 */
#include "tests/support/pointer.h"

#include <atomic>
#include <thread>

#include "tests/support/pump.h"
#include "tests/support/testwindow.h"

namespace BkWin {

void PostMouse(HWND window, UINT message, int x, int y, WPARAM keys)
{
    ::PostMessageW(window, message, keys, MAKELPARAM(x, y));
    PumpMessages();
}

void SendPointer(POINT screen, DWORD buttonFlags)
{
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // Absolute coordinates run from 0 to 65535 across the primary screen. At width 1920, x = 1919
    // gives exactly 65535 and x = 5 gives 171.
    input.mi.dx = (screen.x * 65535 + width / 2) / (width - 1);
    input.mi.dy = (screen.y * 65535 + height / 2) / (height - 1);
    input.mi.dwFlags = buttonFlags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof(input));
}

void ShowForRealPointer(HWND window)
{
    SendPointer({5, 5});
    ::SetWindowPos(window, HWND_TOPMOST, 200, 150, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    ::UpdateWindow(window);
    ::SetForegroundWindow(window);
    PumpMessages();
}

void ShowForPostedInput(HWND window)
{
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    ::UpdateWindow(window);
    PumpMessages();
}

void CloseTestWindow(HWND window)
{
    if (window && ::IsWindow(window))
        ::DestroyWindow(window);
    PumpMessages();
}

POINT ScreenOf(HWND window, POINT client)
{
    ::ClientToScreen(window, &client);
    return client;
}

POINT DragWithRealPointer(HWND window, POINT from, int dx, int dy)
{
    const RECT before = WindowRect(window);
    const POINT start = {before.left + from.x, before.top + from.y};
    std::atomic<bool> done{false};
    // The input comes from a second thread because dragging can hold the window's thread in a
    // modal move loop, where it could not send the next step.
    std::thread pointer([&] {
        SendPointer(start);
        ::Sleep(150);
        SendPointer(start, MOUSEEVENTF_LEFTDOWN);
        ::Sleep(100);
        for (int step = 1; step <= 4; ++step) {
            SendPointer({start.x + dx * step / 4, start.y + dy * step / 4});
            ::Sleep(30);
        }
        SendPointer({start.x + dx, start.y + dy}, MOUSEEVENTF_LEFTUP);
        ::Sleep(200);
        done = true;
    });
    PumpUntil([&] { return done.load(); }, 10000);
    pointer.join();
    PumpMessages();
    const RECT after = WindowRect(window);
    return {after.left - before.left, after.top - before.top};
}

}  // namespace BkWin
