// A plain top-level window standing in for a host: it creates its shadow at
// WM_CREATE, relays the ten host messages to it and tells it after painting,
// as a host window does. It paints itself in one solid colour.
#pragma once

#include <windows.h>

#include "ui/host/bkshadowwnd.h"

namespace BkTest {

class CShadowOwnerWindow {
public:
    static constexpr COLORREF kColor = RGB(40, 90, 200);

    explicit CShadowOwnerWindow(const RECT& rect, int shadowSize = 12, BkWin::IShadowPaintHook* hook = nullptr,
                                bool withShadow = true)
        : m_withShadow(withShadow)
    {
        static const wchar_t kClass[] = L"BkShadowTestOwner";
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        if (!::GetClassInfoExW(::GetModuleHandleW(nullptr), kClass, &wc)) {
            wc = {};
            wc.cbSize = sizeof(wc);
            wc.lpfnWndProc = &CShadowOwnerWindow::WindowProc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
            wc.lpszClassName = kClass;
            ::RegisterClassExW(&wc);
        }
        shadow.SetSize(shadowSize);
        shadow.SetPaintHook(hook);
        ::CreateWindowExW(0, kClass, L"shadow owner", WS_POPUP, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
    }
    ~CShadowOwnerWindow()
    {
        if (m_window)
            ::DestroyWindow(m_window);
    }
    CShadowOwnerWindow(const CShadowOwnerWindow&) = delete;
    CShadowOwnerWindow& operator=(const CShadowOwnerWindow&) = delete;

    HWND Hwnd() const { return m_window; }
    int Clicks() const { return m_clicks; }

    BkWin::CShadowWnd shadow;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<CShadowOwnerWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_NCCREATE) {
            self = static_cast<CShadowOwnerWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            self->m_window = window;
        }
        if (!self)
            return ::DefWindowProcW(window, message, wParam, lParam);
        if (BkWin::CShadowWnd::IsOwnerMessage(message))
            self->shadow.OnOwnerMessage(message, wParam, lParam);
        switch (message) {
        case WM_CREATE:
            if (self->m_withShadow)
                self->shadow.Create(window);
            break;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(window, &ps);
            HBRUSH brush = ::CreateSolidBrush(kColor);
            RECT client;
            ::GetClientRect(window, &client);
            ::FillRect(dc, &client, brush);
            ::DeleteObject(brush);
            ::EndPaint(window, &ps);
            self->shadow.OnOwnerPainted();
            return 0;
        }
        case WM_LBUTTONDOWN:
            ++self->m_clicks;
            break;
        case WM_NCDESTROY:
            self->m_window = nullptr;
            ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            break;
        default:
            break;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    HWND m_window = nullptr;
    bool m_withShadow;
    int m_clicks = 0;
};

inline RECT Grown(RECT rect, int by)
{
    ::InflateRect(&rect, by, by);
    return rect;
}

inline RECT WindowRect(HWND window)
{
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    return rect;
}

}  // namespace BkTest
