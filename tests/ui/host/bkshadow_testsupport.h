// A plain top-level window standing in for a host: it creates its shadow at
// WM_CREATE, relays the ten host messages to it and tells it after painting,
// as a host window does. It paints itself in one solid colour.
#pragma once

#include <windows.h>

#include "tests/support/pump.h"
#include "tests/support/testwindow.h"
#include "ui/host/bkshadowwnd.h"

namespace BkWin {

class CShadowOwnerWindow : public CTestWindow {
public:
    static constexpr COLORREF kColor = RGB(40, 90, 200);

    explicit CShadowOwnerWindow(const RECT& rect, int shadowSize = 12, IShadowPaintHook* hook = nullptr,
                                bool withShadow = true)
        : m_withShadow(withShadow)
    {
        shadow.SetSize(shadowSize);
        shadow.SetPaintHook(hook);
        Create(L"BkShadowTestOwner", L"shadow owner", rect);
    }
    ~CShadowOwnerWindow() override { Destroy(); }

    int Clicks() const { return m_clicks; }

    CShadowWnd shadow;

protected:
    // CTestWindow:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        if (CShadowWnd::IsOwnerMessage(message))
            shadow.OnOwnerMessage(message, wParam, lParam);
        switch (message) {
        case WM_CREATE:
            if (m_withShadow)
                shadow.Create(Hwnd());
            break;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(Hwnd(), &ps);
            HBRUSH brush = ::CreateSolidBrush(kColor);
            const RECT client = ClientRect(Hwnd());
            ::FillRect(dc, &client, brush);
            ::DeleteObject(brush);
            ::EndPaint(Hwnd(), &ps);
            shadow.OnOwnerPainted();
            result = 0;
            return true;
        }
        case WM_LBUTTONDOWN:
            ++m_clicks;
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool m_withShadow;
    int m_clicks = 0;
};

}  // namespace BkWin
