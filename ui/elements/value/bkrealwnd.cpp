// realwnd and realwnd2: native child windows that follow their element; the
// creation walk for applications; the value and move records.
#include "base/bkhandle.h"
#include "base/bkinflight.h"
#include "ui/core/bkcontainer.h"
#include "ui/elements/common/bkelementnotify.h"
#include "ui/elements/composite/bkcomposite.h"
#include "ui/elements/tab/bktabctrl.h"
#include "ui/elements/value/bkvaluectrl.h"
#include "ui/host/bkhostnotify.h"

namespace BkWin {

// ---------------------------------------------------------------------------
// Records

namespace {

NMHDR MakeHeader(HWND host, UINT code)
{
    NMHDR header = {};
    header.hwndFrom = host;
    header.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(host));
    header.code = code;
    return header;
}

}  // namespace

bool BkSendValueChange(CBkWindow& element, UINT code, int newValue, int oldValue)
{
    HWND host = element.GetHostWindow();
    if (!host || !::IsWindow(host))
        return false;
    BKNMVALUECHANGE record = {};
    record.hdr = MakeHeader(host, code);
    record.uItemID = element.GetCmdID();
    record.nNewValue = newValue;
    record.nOldValue = oldValue;
    record.bRefuse = 0;
    ::SendMessageW(host, WM_NOTIFY, record.hdr.idFrom, reinterpret_cast<LPARAM>(&record));
    return record.bRefuse != 0;
}

void BkSendRealWndMoved(HWND host, CBkWindow& element, const RECT& placed)
{
    if (!host || !::IsWindow(host))
        return;
    BKNMREALWNDMOVE record = {};
    record.hdr = MakeHeader(host, BKNM_REALWND_MOVED);
    record.uItemID = element.GetCmdID();
    record.rcWnd = placed;
    ::SendMessageW(host, WM_NOTIFY, record.hdr.idFrom, reinterpret_cast<LPARAM>(&record));
}

// ---------------------------------------------------------------------------
// realwnd

HWND CBkRealWnd::GetRealWindow() const
{
    if (m_id == 0)
        return nullptr;
    HWND host = RealHost();
    return host ? ::GetDlgItem(host, m_id) : nullptr;
}

HWND CBkRealWnd::RealHost() const
{
    if (!m_hostWnd)
        return nullptr;
    HWND host = nullptr;
    // The host fills in only addresses this process has in flight.
    if (BkSendHostMessage(m_hostWnd, WM_BK_GETHOSTWINDOW, 0, reinterpret_cast<LPARAM>(&host), &host) && host)
        return host;
    return m_hostWnd;
}

RECT CBkRealWnd::GetPlacedRect() const
{
    RECT placed = m_rect;
    ::OffsetRect(&placed, m_offset.x, m_offset.y);
    return placed;
}

void CBkRealWnd::SendMoved()
{
    BkSendRealWndMoved(RealHost(), *this, GetPlacedRect());
}

void CBkRealWnd::ApplyClip(HWND window)
{
    if (!m_clipped) {
        ::SetWindowRgn(window, nullptr, TRUE);
        return;
    }
    // The view and the window, both on the screen; the region is in window
    // coordinates. An empty intersection leaves an empty region: nothing shows.
    HWND host = RealHost();
    RECT view = m_clip;
    ::MapWindowPoints(host, nullptr, reinterpret_cast<POINT*>(&view), 2);
    RECT placed;
    ::GetWindowRect(window, &placed);
    RECT visible;
    if (!::IntersectRect(&visible, &view, &placed))
        visible = RECT{placed.left, placed.top, placed.left, placed.top};
    if (::EqualRect(&visible, &placed)) {
        ::SetWindowRgn(window, nullptr, TRUE);
        return;
    }
    ::OffsetRect(&visible, -placed.left, -placed.top);
    // The window owns the region once it is set.
    CBkRgn region(::CreateRectRgnIndirect(&visible));
    if (region && ::SetWindowRgn(window, region.get(), TRUE))
        (void)region.release();
}

void CBkRealWnd::PlaceRealWindow()
{
    HWND window = GetRealWindow();
    if (!window)
        return;
    const RECT placed = GetPlacedRect();
    ::SetWindowPos(window, HWND_TOP, placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top,
                   SWP_NOREDRAW | SWP_NOACTIVATE);
    // Only a window in a scrolling parent is cut; others keep their region.
    if (m_clipped)
        ApplyClip(window);
    SendMoved();
    if (::IsWindowVisible(window)) {
        // Moved without redrawing above; now once, frame included.
        ::InvalidateRect(window, nullptr, TRUE);
        ::SetWindowPos(window, nullptr, 0, 0, 0, 0,
                       SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE |
                           SWP_NOACTIVATE);
    }
}

void CBkRealWnd::OnBroadcast(DWORD notice, WPARAM wParam, LPARAM lParam)
{
    HWND window = GetRealWindow();
    switch (notice) {
    case kBkNoticeMoveTo:
        if (window)
            ::SetWindowPos(window, nullptr, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    case kBkNoticeShow:
        if (window) {
            if (wParam && IsVisibleDeep())
                ::ShowWindow(window, SW_SHOWNA);
            else if (!wParam)
                ::ShowWindow(window, SW_HIDE);
        }
        break;
    case kBkNoticePosition:
        if (const auto* position = reinterpret_cast<const BkPositionNotice*>(lParam)) {
            const bool moved = position->offset.x != m_offset.x || position->offset.y != m_offset.y;
            const bool recut = !m_clipped || !::EqualRect(&position->clip, &m_clip);
            m_offset = position->offset;
            m_clip = position->clip;
            m_clipped = true;
            if (window && moved && !::IsRectEmpty(&m_rect))
                PlaceRealWindow();
            else if (window && recut)
                ApplyClip(window);
        }
        break;
    default:
        break;
    }
}

void CBkRealWnd::OnWindowPosChangedRealWnd(const WINDOWPOS* pos)
{
    const RECT old = m_rect;
    OnWindowPosChanged(pos);
    if (!::EqualRect(&old, &m_rect))
        PlaceRealWindow();
}

void CBkRealWnd::OnShowRealWnd(bool show, UINT /*status*/)
{
    SetVisible(show);
    HWND window = GetRealWindow();
    if (!window)
        return;
    if (!show) {
        ::ShowWindow(window, SW_HIDE);
        return;
    }
    // Shown only when no container above is hidden.
    if (IsVisibleDeep())
        ::ShowWindow(window, SW_SHOWNA);
}

void CBkRealWnd::OnDestroyRealWnd()
{
    if (HWND window = GetRealWindow())
        ::ShowWindow(window, SW_HIDE);
}

void CBkRealWnd2::OnPaintRealWnd(HDC)
{
    if (HWND window = GetRealWindow())
        ::SendMessageW(window, WM_PAINT, 0, 0);
}

// ---------------------------------------------------------------------------
// Creating the native windows

namespace {

int CreateUnder(HWND host, CBkWindow& element, BkRealWindowFactory create, void* context)
{
    if (auto* attached = dynamic_cast<CBkRealWndEx*>(&element)) {
        if (attached->GetRealWindow() || !create)
            return 0;
        HWND window = create(host, element, context);
        if (!window)
            return 0;
        ::ShowWindow(window, element.IsVisibleDeep() ? SW_SHOWNA : SW_HIDE);
        attached->AttachRealWindow(window);
        return 1;
    }
    if (auto* real = dynamic_cast<CBkRealWnd*>(&element)) {
        // Without an id the element has no native window.
        if (element.GetCmdID() == 0 || real->GetRealWindow() || !create)
            return 0;
        HWND window = create(host, element, context);
        if (!window || ::GetDlgItem(host, element.GetCmdID()) != window)
            return window ? 1 : 0;
        ::ShowWindow(window, element.IsVisibleDeep() ? SW_SHOWNA : SW_HIDE);
        // Before the first layout the element has no place yet: the layout
        // places the window.
        if (!::IsRectEmpty(&element.GetRect()))
            real->PlaceRealWindow();
        return 1;
    }
    int created = 0;
    if (auto* dialog = dynamic_cast<CBkDialog*>(&element)) {
        for (size_t i = 0; i < dialog->GetChildCount(); ++i)
            created += CreateUnder(host, *dialog->GetChild(i), create, context);
    } else if (auto* tabs = dynamic_cast<CBkTabCtrl*>(&element)) {
        for (size_t i = 0; i < tabs->GetPageCount(); ++i)
            created += CreateUnder(host, *tabs->GetPage(i), create, context);
    }
    return created;
}

}  // namespace

int BkCreateRealWindows(HWND host, CBkWindow& root, BkRealWindowFactory create, void* context)
{
    if (!host || !::IsWindow(host))
        return 0;
    return CreateUnder(host, root, create, context);
}

}  // namespace BkWin
