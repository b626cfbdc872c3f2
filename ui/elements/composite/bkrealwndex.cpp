// realwndex: an attached native window that follows a scrolling parent and
// is cut to its view.
#include "base/bkhandle.h"
#include "base/bkinflight.h"
#include "ui/elements/common/bkelementnotify.h"
#include "ui/elements/composite/bkcomposite.h"
#include "ui/host/bkhostnotify.h"

namespace BkWin {

namespace {

constexpr UINT kShowFrame =
    SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

// The top-left corner of a rectangle in `from`'s client area, in the
// coordinates the window is positioned in (its parent's, or the screen's).
POINT ToWindowPosition(HWND window, HWND from, POINT point)
{
    ::ClientToScreen(from, &point);
    if (::GetWindowLongW(window, GWL_STYLE) & WS_CHILD)
        ::ScreenToClient(::GetParent(window), &point);
    return point;
}

}  // namespace

void CBkRealWndEx::AttachRealWindow(HWND window)
{
    m_window = window;
    // Before the first layout the layout places it.
    if (m_window && !::IsRectEmpty(&m_rect))
        PlaceRealWindow();
}

HWND CBkRealWndEx::GetRealWindow() const
{
    return m_window && ::IsWindow(m_window) ? m_window : nullptr;
}

bool CBkRealWndEx::HostDrawsAlpha() const
{
    return m_hostWnd && ::SendMessageW(m_hostWnd, WM_BK_ISALPHAWINDOW, 0, 0) != 0;
}

void CBkRealWndEx::ShowWithFrame(HWND window)
{
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0, kShowFrame);
}

void CBkRealWndEx::PlaceRealWindow()
{
    HWND window = GetRealWindow();
    if (!window)
        return;
    const POINT corner = {m_rect.left + m_offset.x, m_rect.top + m_offset.y};
    const int width = m_rect.right - m_rect.left;
    const int height = m_rect.bottom - m_rect.top;
    if (!HostDrawsAlpha()) {
        // As realwnd, moved by the parent's offset.
        const POINT at = ToWindowPosition(window, RealHost(), corner);
        ::SetWindowPos(window, HWND_TOP, at.x, at.y, width, height, SWP_NOREDRAW | SWP_NOACTIVATE);
        ApplyClip(window);
        SendMoved();
        if (::IsWindowVisible(window)) {
            ::InvalidateRect(window, nullptr, TRUE);
            ShowWithFrame(window);
        }
        return;
    }
    HWND host = RealHost();
    const POINT at = ToWindowPosition(window, host, corner);
    ::SetWindowPos(window, nullptr, at.x, at.y, width, height, SWP_NOREDRAW | SWP_NOZORDER | SWP_NOACTIVATE);
    ApplyClip(window);
    BKNMREALWNDMOVE record = {};
    record.hdr.hwndFrom = host;
    record.hdr.idFrom = kBkHostNotifyId;
    record.hdr.code = BKNM_REALWND_MOVED;
    record.uItemID = GetCmdID();
    record.rcWnd = GetPlacedRect();
    ::SendMessageW(host, WM_NOTIFY, record.hdr.idFrom, reinterpret_cast<LPARAM>(&record));
    if (::IsWindowVisible(window))
        ShowWithFrame(window);
}

void CBkRealWndEx::OnWindowPosChangedEx(const WINDOWPOS* pos)
{
    OnWindowPosChangedRealWnd(pos);
}

void CBkRealWndEx::OnShowEx(bool show, UINT status)
{
    if (!HostDrawsAlpha()) {
        OnShowRealWnd(show, status);
        return;
    }
    SetVisible(show);
    HWND window = GetRealWindow();
    if (!window)
        return;
    if (!show)
        ::ShowWindow(window, SW_HIDE);
    else if (IsVisibleDeep())
        ShowWithFrame(window);
}

void CBkRealWndEx::OnDestroyEx()
{
    if (!HostDrawsAlpha()) {
        OnDestroyRealWnd();
        return;
    }
    // A top-level window of the element's own: it goes with the element.
    if (HWND window = GetRealWindow()) {
        ::ShowWindow(window, SW_HIDE);
        ::DestroyWindow(window);
    }
    m_window = nullptr;
}

}  // namespace BkWin
