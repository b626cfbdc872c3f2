// What the benchmark's plain pop-ups share: their window class, the object
// each one belongs to, and a paint that covers every pixel from a bitmap.
#pragma once

#include <windows.h>

namespace Bench {

// Registers a class of that name for `procedure` in this program, with the
// arrow cursor and `style`.
inline void RegisterPopupClass(const wchar_t* name, WNDPROC procedure, UINT style = 0)
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = procedure;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    ::RegisterClassExW(&wc);
}

// The object handed to CreateWindowExW, kept in GWLP_USERDATA from
// WM_NCCREATE on; null for the messages that come before it.
template <typename Owner>
Owner* PopupOwner(HWND window, UINT message, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<Owner*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

// WM_PAINT hands the paint DC to `paint`; WM_ERASEBKGND erases nothing, as
// the paint covers every pixel; the rest goes to DefWindowProcW.
template <typename Paint>
LRESULT PopupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Paint paint)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(window, &ps);
        paint(dc);
        ::EndPaint(window, &ps);
        return 0;
    }
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace Bench
