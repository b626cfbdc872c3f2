// CBkListWnd: the mouse inside the list (items and bar), the wheel, content
// dragging, and painting through the list's own off-screen bitmap.
#include <windows.h>
#include <windowsx.h>

#include <cstdlib>

#include "base/bkhandle.h"
#include "ui/core/bkelementregistry.h"
#include "ui/elements/list/bklist.h"
#include "ui/elements/list/bkviewsurface.h"
#include "ui/host/bkhostnotify.h"
#include "ui/resources/bkgdiscope.h"

namespace BkWin {
namespace {

// A wheel notch (120) scrolls this many pixels when `wheelmove` is 0.
constexpr int kPixelsPerNotch = 65;

// List events of the bar and of items: the bar's number, the item's number.
struct EventPair {
    int bar;
    int item;
};

EventPair EventNumbers(BkListMouseEvent event)
{
    switch (event) {
    case BkListMouseEvent::kEnter:
        return {kBkListBarMouseEnter, kBkListItemMouseEnter};
    case BkListMouseEvent::kLeave:
        return {kBkListBarMouseLeave, kBkListItemMouseLeave};
    case BkListMouseEvent::kDown:
        return {kBkListBarLButtonDown, kBkListItemLButtonDown};
    case BkListMouseEvent::kClick:
        return {kBkListBarClick, kBkListItemClick};
    case BkListMouseEvent::kRightDown:
        return {kBkListBarRButtonDown, kBkListItemRButtonDown};
    case BkListMouseEvent::kRightUp:
        return {kBkListBarRButtonUp, kBkListItemRButtonUp};
    case BkListMouseEvent::kDoubleClick:
        break;
    }
    return {kBkListBarDblClk, kBkListItemDblClk};
}

}  // namespace

UINT CBkListWnd::HitTest(int x, int y, DWORD)
{
    const POINT point = {x, y};
    return ::PtInRect(&m_rect, point) ? m_handle : 0;
}

UINT CBkListWnd::HitTestLocal(int x, int y, DWORD flag)
{
    if (m_scrollBar && !m_scrollBar->IsOff()) {
        if (const UINT hit = m_scrollBar->HitTest(x, y, flag))
            return hit;
    }
    // Inside the view only the items that met it at the last layout can be
    // under a point; outside it (a captured press) any item can.
    const POINT point = {x, y};
    const RECT view = {0, 0, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top};
    size_t first = 0;
    size_t end = m_children.size();
    if (::PtInRect(&view, point) && m_firstVisible >= 0 && static_cast<size_t>(m_lastVisible) < end) {
        first = static_cast<size_t>(m_firstVisible);
        end = static_cast<size_t>(m_lastVisible) + 1;
    } else {
        PlaceAllPending();
    }
    for (size_t i = end; i-- > first;) {
        CBkWindow* item = m_children[i].get();
        if ((item->GetState() & kBkStateHidden) || item->GetTransparent() != 0)
            continue;
        if (const UINT hit = item->HitTest(x, y, flag))
            return hit;
    }
    return 0;
}

void CBkListWnd::MouseStateChanged(CBkWindow& element)
{
    // The bar draws its thumb darker while hovered or pressed.
    if (element.NeedRedrawOnStateChange() || &element == m_scrollBar.get())
        element.NotifyInvalidate();
}

void CBkListWnd::MouseNotify(BkListMouseEvent event, CBkWindow& element)
{
    const EventPair numbers = EventNumbers(event);
    NotifyItemEvent(&element == m_scrollBar.get() ? numbers.bar : numbers.item, &element);
}

void CBkListWnd::SetCursor()
{
    CBkWindow* hovered = GetHoveredElement();
    if (hovered && !hovered->IsDisabledDeep())
        hovered->SetCursor();
    else
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
}

LRESULT CBkListWnd::OnMouseWheel(UINT, WPARAM wParam, LPARAM)
{
    if (!m_scrollByWheel)
        return 1;
    // A permanently hidden bar still scrolls; one hidden for want of
    // anything to scroll does not.
    if (!m_scrollBar || (m_scrollBar->GetState() & kBkStateHidden))
        return 0;
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    int step = m_wheelMove;
    if (step == 0) {
        m_wheelRemainder += delta;
        step = std::abs(m_wheelRemainder) / WHEEL_DELTA * kPixelsPerNotch;
        m_wheelRemainder %= WHEEL_DELTA;
    }
    const int pos = m_scrollBar->GetScrollPos();
    const int maximum = m_scrollBar->GetMaximum();
    int move = 0;
    if (delta <= 0)
        move = pos + step < maximum ? -step : pos - maximum;
    else
        move = pos - step < 0 ? pos : step;
    if (move == 0)
        return 0;
    MoveContent(move);
    return 1;
}

bool CBkListWnd::DragMove(POINT point)
{
    if (!m_dragPressed)
        return false;
    if (!m_dragMoved) {
        // A press turns into a drag only once the pointer leaves the
        // system's drag rectangle along the axis, and only when there is
        // something to scroll; until then the move is an ordinary one and
        // the press can still become a click. The press point stays the
        // start, so the drag scrolls by the whole distance.
        const int slack = ::GetSystemMetrics(IsHorizontal() ? SM_CXDRAG : SM_CYDRAG) / 2;
        if (std::abs(Along(point) - Along(m_dragPoint)) <= slack || !CanScroll())
            return false;
        m_dragMoved = true;
        m_mouse.EndPress();
    }
    const int distance = Along(point) - Along(m_dragPoint);
    m_dragPoint = point;
    if (distance != 0)
        MoveContent(distance);
    return true;
}

LRESULT CBkListWnd::OnRoutedMouse(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const POINT point = ToList(BkPointFromLParam(lParam));
    switch (msg) {
    case WM_MOUSEMOVE:
        if (DragMove(point))
            return 0;
        break;
    case WM_LBUTTONDOWN:
        if (m_scrollByDrag) {
            const UINT hit = HitTestLocal(point.x, point.y, 1);
            if (!(m_scrollBar && hit == m_scrollBar->GetHandle())) {
                m_dragPressed = true;
                m_dragMoved = false;
                m_dragPoint = point;
            }
        }
        break;
    case WM_LBUTTONUP: {
        const bool dragged = m_dragPressed && m_dragMoved;
        if (dragged)
            DragMove(point);  // the release ends the drag like a move: no click
        m_dragPressed = false;
        m_dragMoved = false;
        if (dragged)
            return 0;
        break;
    }
    case WM_MOUSELEAVE:
        m_dragPressed = false;
        m_dragMoved = false;
        break;
    default:
        break;
    }
    m_mouse.Dispatch(msg, static_cast<UINT>(wParam), point);
    return 0;
}

LRESULT CBkListWnd::OnElementMouse(UINT msg, WPARAM wParam, LPARAM lParam)
{
    m_mouse.ElementMouse(msg, wParam, ToList(BkPointFromLParam(static_cast<LPARAM>(wParam))), lParam);
    return 0;
}

void CBkListWnd::ForwardWheel(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_MOUSEWHEEL)
        SendElementMessage(this, msg, wParam, lParam);
}

LRESULT CBkListWnd::OnScrollChanged(UINT, WPARAM wParam, LPARAM)
{
    // The bar has moved its position already; the content follows.
    const int change = static_cast<int>(static_cast<INT_PTR>(wParam));
    if (IsHorizontal())
        ::OffsetRect(&m_content, -change, 0);
    else
        ::OffsetRect(&m_content, 0, -change);
    PlaceItems(kBkWindowPosExact);
    return 0;
}

LRESULT CBkListWnd::OnItemIndex(UINT, WPARAM wParam, LPARAM)
{
    return GetItemIndex(static_cast<UINT>(wParam));
}

LRESULT CBkListWnd::OnBarButton(UINT, WPARAM, LPARAM)
{
    return 0;
}

bool CBkListWnd::RedrawRegion(HDC dc, HRGN region)
{
    if (::IsRectEmpty(&m_rect) || (region && !::RectInRegion(region, &m_rect)))
        return false;
    Paint(dc, region);
    return true;
}

void CBkListWnd::Paint(HDC dc, HRGN region)
{
    m_repaintRequested = false;
    CBkViewSurface surface(m_surface, dc, m_rect, region);
    if (!surface.IsReady())
        return;
    HDC memory = surface.GetDC();
    surface.DrawInTargetSpace([this](HDC target) { DrawBackground(target); });
    BkDCState state;
    PrepareDC(memory, state);
    // Only the items that met the view at the last layout can be painted.
    if (m_firstVisible >= 0) {
        for (int i = m_firstVisible; i <= m_lastVisible && static_cast<size_t>(i) < m_children.size(); ++i) {
            CBkWindow* item = m_children[static_cast<size_t>(i)].get();
            if (!(item->GetState() & kBkStateHidden))
                item->RedrawRegion(memory, surface.GetClip());
        }
    }
    RestoreDC(memory, state);
    if (m_scrollBar && !m_scrollBar->IsOff())
        m_scrollBar->RedrawRegion(memory, surface.GetClip());
    surface.Present();
}

}  // namespace BkWin
