/*
 * Ties a window to the C++ object that answers for it. Create passes the object as the creation
 * parameter, WindowProc stores it in the window's user data at WM_NCCREATE, and later messages go
 * to OnMessage first, then to default processing if that declines. WM_NCDESTROY cuts the link on
 * both sides, so Hwnd turns null however the window ends.
 */
#include "tests/support/testwindow.h"

namespace BkWin {

CTestWindow::~CTestWindow()
{
    if (!m_window)
        return;
    // The derived part is gone: the last messages go to default processing.
    ::SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
    ::DestroyWindow(m_window);
}

bool CTestWindow::Create(const wchar_t* className, const wchar_t* title, const RECT& rect, DWORD style)
{
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    if (!::GetClassInfoExW(instance, className, &wc)) {
        wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &CTestWindow::WindowProc;
        wc.hInstance = instance;
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = className;
        ::RegisterClassExW(&wc);
    }
    ::CreateWindowExW(0, className, title, style, rect.left, rect.top, rect.right - rect.left,
                      rect.bottom - rect.top, nullptr, nullptr, instance, this);
    // WindowProc set m_window during the call; a window refused in WM_CREATE is destroyed and has
    // cleared it again.
    return m_window != nullptr;
}

void CTestWindow::Destroy()
{
    if (m_window)
        ::DestroyWindow(m_window);
}

bool CTestWindow::OnMessage(UINT, WPARAM, LPARAM, LRESULT&)
{
    return false;
}

LRESULT CALLBACK CTestWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<CTestWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        self = static_cast<CTestWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->m_window = window;
    }
    // Messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO, have no object yet.
    if (!self)
        return ::DefWindowProcW(window, message, wParam, lParam);
    LRESULT result = 0;
    const bool answered = self->OnMessage(message, wParam, lParam, result);
    // OnMessage has already seen this last message. Clearing m_window makes a later Destroy, or
    // the destructor, do nothing.
    if (message == WM_NCDESTROY) {
        self->m_window = nullptr;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    }
    return answered ? result : ::DefWindowProcW(window, message, wParam, lParam);
}

RECT ClientRect(HWND window)
{
    RECT rect = {};
    ::GetClientRect(window, &rect);
    return rect;
}

RECT WindowRect(HWND window)
{
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    return rect;
}

RECT Grown(RECT rect, int by)
{
    ::InflateRect(&rect, by, by);
    return rect;
}

std::string RectText(const RECT& rect)
{
    return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom) + ")";
}

}  // namespace BkWin
