// CBkListItem: one item of a list, in list space; its children live in item
// space and are laid out only while the item is in view.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>

#include "base/bkhandle.h"
#include "ui/core/bkelementregistry.h"
#include "ui/elements/bklist.h"
#include "ui/host/bkhostnotify.h"
#include "ui/resources/bkattributes.h"
#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkstyle.h"

namespace BkWin {
int CBkListItem::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    // Lists place their items themselves: `pos` is taken and ignored before
    // the base would read it.
    if (name == "pos")
        return 0;
    if (name == "height" || name == "width") {
        int& target = name == "height" ? m_height : m_width;
        // The value is scaled before it is compared and stored, so m_width and m_height hold
        // scaled pixels. A negative or unchanged value is dropped, but the name still counts as
        // handled. While loading, only the dirty mark is set and no relayout is requested.
        const int scaled = ScaleValue(BkReadDecimal(value));
        if (scaled >= 0 && scaled != target) {
            target = scaled;
            m_childrenDirty = true;
            if (!loading)
                RequestRelayout();
        }
        return 0;
    }
    static const BkAttributeRow<CBkListItem> kRows[] = {
        {"viewvisible", &CBkListItem::m_viewVisible, BkReadDecimal, 1},
    };
    const int result = CBkDialog::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

// Takes a list-space point and returns the item's handle, even over a child. PtInRect leaves out
// the right and bottom edges, so items that touch never both claim a point.
UINT CBkListItem::HitTest(int x, int y, DWORD)
{
    const POINT point = {x, y};
    return ::PtInRect(&m_rect, point) ? m_handle : 0;
}

UINT CBkListItem::HitTestChildren(int x, int y, DWORD flag)
{
    // Runs backwards because RedrawRegion paints forwards: the child drawn last lies on top and
    // must be asked first. Hidden and transparent children are passed over, so one beneath them
    // can be hit.
    for (size_t i = m_children.size(); i-- > 0;) {
        CBkWindow* child = m_children[i].get();
        if ((child->GetState() & kBkStateHidden) || child->GetTransparent() != 0)
            continue;
        if (const UINT hit = child->HitTest(x, y, flag))
            return hit;
    }
    return 0;
}

bool CBkListItem::RedrawRegion(HDC dc, HRGN region)
{
    // Both the rectangle and the region are in list space here. A null region means no limit and
    // not an empty one.
    if (::IsRectEmpty(&m_rect) || (region && !::RectInRegion(region, &m_rect)))
        return false;
    CBkSaveDC saved(dc);
    ::IntersectClipRect(dc, m_rect.left, m_rect.top, m_rect.right, m_rect.bottom);
    // Drawn before the origin moves, while the DC still works in list space like m_rect.
    DrawBackground(dc);
    // Children are in item space: move the origin and the region with them.
    ::OffsetViewportOrgEx(dc, m_rect.left, m_rect.top, nullptr);
    CBkRgn itemRegion;
    // The caller's region is copied, since it is still needed unshifted for other items. For an
    // item at top 48, rows 50 to 60 become 2 to 12. If there is no region, or the copy cannot be
    // created, the children get null and draw without that limit, still inside the clip set above.
    if (region) {
        itemRegion.reset(::CreateRectRgn(0, 0, 0, 0));
        if (itemRegion) {
            ::CombineRgn(itemRegion.get(), region, nullptr, RGN_COPY);
            ::OffsetRgn(itemRegion.get(), -m_rect.left, -m_rect.top);
        }
    }
    BkDCState state;
    PrepareDC(dc, state);
    for (size_t i = 0; i < m_children.size(); ++i) {
        CBkWindow* child = m_children[i].get();
        if (!(child->GetState() & kBkStateHidden))
            child->RedrawRegion(dc, itemRegion.get());
    }
    RestoreDC(dc, state);
    return true;
}

void CBkListItem::SetCursor()
{
    // A hovered child that is disabled, itself or through a parent, does not set its cursor; the
    // item's own is used instead.
    CBkWindow* hovered = GetHoveredChild();
    if (hovered && !hovered->IsDisabledDeep())
        hovered->SetCursor();
    else
        CBkWindow::SetCursor();
}

void CBkListItem::RepositionChildren()
{
    // Counts layout passes, not children.
    ++m_childLayouts;
    m_childrenDirty = false;
    for (size_t i = 0; i < m_children.size(); ++i)
        RepositionChild(m_children[i].get());
}

void CBkListItem::RepositionChild(CBkWindow* child)
{
    if (!child)
        return;
    const BkStyle& style = GetStyle();
    RECT inner = {0, 0, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top};
    ::InflateRect(&inner, -style.xMargin, -style.yMargin);
    int x = inner.left;
    int y = inner.top;
    const BkPosList& pos = child->GetPosList();
    if (pos.count >= 2) {
        x = BkResolvePosItem(pos.items[0], inner.left, inner.right);
        y = BkResolvePosItem(pos.items[1], inner.top, inner.bottom);
    }
    WINDOWPOS record = {};
    record.x = x;
    record.y = y;
    record.cx = inner.right - inner.left;
    record.cy = inner.bottom - inner.top;
    SendElementMessage(child, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&record));
}

void CBkListItem::OnPlaced(WINDOWPOS* pos)
{
    if (!pos)
        return;
    m_rect = {pos->x, pos->y, pos->x + pos->cx, pos->y + pos->cy};
    // The mark is only ever set here, never cleared. An item placed out of view keeps it, so a
    // later placement with kBkWindowPosExact still lays out the children once the item is in view.
    // For that, the list must call SetViewVisible before it sends the position.
    if (!(pos->flags & kBkWindowPosExact))
        m_childrenDirty = true;
    if (m_childrenDirty && m_viewVisible)
        RepositionChildren();
}

CBkListWnd* CBkListItem::GetList() const
{
    // Null when the item has no parent or its parent is not a list.
    return dynamic_cast<CBkListWnd*>(GetParent());
}

CBkWindow* CBkListItem::GetHoveredChild() const
{
    return FindElement(m_mouse.hovered);
}

CBkWindow* CBkListItem::GetPressedChild() const
{
    return FindElement(m_mouse.pressed);
}

void CBkListItem::ResetMouse()
{
    m_mouse = BkListMouseState{};
}

LRESULT CBkListItem::OnMeasure(bool, SIZE* size)
{
    if (size)
        *size = {std::max(0, m_width), std::max(0, m_height)};
    return 0;
}

LRESULT CBkListItem::OnMouseWheel(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return SendElementMessage(GetList(), msg, wParam, lParam);
}

void CBkListItem::Notify(int event, CBkWindow& child)
{
    if (child.GetCmdID() == 0 || !m_hostWnd)
        return;
    BKNMLISTITEM record = {};
    record.list.hdr.hwndFrom = m_hostWnd;
    record.list.hdr.idFrom = static_cast<UINT_PTR>(-1);
    record.list.hdr.code = kBkNotifyListEvent;
    CBkListWnd* list = GetList();
    record.list.listId = list ? list->GetCmdID() : 0;
    record.list.event = event;
    record.list.itemIndex = list ? static_cast<int>(SendElementMessage(list, WM_BK_LIST_ITEMINDEX, m_handle)) : -1;
    record.list.listClass = "listwnd";
    record.list.itemId = m_id;
    record.list.itemClass = GetObjectClass();
    record.childId = child.GetCmdID();
    record.childClass = child.GetObjectClass();
    // Check boxes are the only children whose state the record carries.
    record.checked = child.IsClass("check") && (child.GetState() & kBkStateChecked) ? 1 : 0;
    record.uniqueId = record.checked ? child.GetUserData() : 0;
    ::SendMessageW(m_hostWnd, WM_NOTIFY, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&record));
}

void CBkListItem::LeaveHovered()
{
    const UINT handle = m_mouse.hovered;
    m_mouse.hovered = 0;
    if (CBkWindow* hovered = FindElement(handle)) {
        hovered->ModifyState(0, kBkStateHover);
        if (hovered->NeedRedrawOnStateChange())
            hovered->NotifyInvalidate();
        SendElementMessage(hovered, WM_MOUSELEAVE);
        if ((hovered = FindElement(handle)) != nullptr)
            Notify(kBkListChildMouseLeave, *hovered);
    }
}

void CBkListItem::OnMouseMove(UINT keys, POINT listPoint)
{
    const POINT point = ToItem(listPoint);
    if (CBkWindow* pressed = FindElement(m_mouse.pressed)) {
        SendElementMessage(pressed, WM_MOUSEMOVE, keys, BkPackPoint(point.x, point.y));
        return;
    }
    const UINT hit = HitTestChildren(point.x, point.y, 1);
    CBkWindow* child = FindElement(hit);
    if (!child) {
        LeaveHovered();
        return;
    }
    const bool disabled = child->IsDisabledDeep();
    if (!disabled)
        SendElementMessage(child, WM_MOUSEMOVE, keys, BkPackPoint(point.x, point.y));
    if (hit == m_mouse.hovered)
        return;
    LeaveHovered();
    if ((child = FindElement(hit)) == nullptr)
        return;
    if (!disabled) {
        child->ModifyState(kBkStateHover, 0);
        if (child->NeedRedrawOnStateChange())
            child->NotifyInvalidate();
    }
    m_mouse.hovered = hit;
    Notify(kBkListChildMouseEnter, *child);
    if ((child = FindElement(hit)) != nullptr && m_hostWnd) {
        const std::wstring tip = child->GetToolTipText();
        ::SendMessageW(m_hostWnd, WM_BK_SETTOOLTIPTEXT, reinterpret_cast<WPARAM>(tip.c_str()), 0);
    }
}

void CBkListItem::OnLButtonDown(UINT keys, POINT listPoint)
{
    const POINT point = ToItem(listPoint);
    const UINT hit = HitTestChildren(point.x, point.y, 1);
    CBkWindow* child = FindElement(hit);
    if (!child || child->IsDisabledDeep())
        return;
    m_mouse.pressed = hit;
    child->ModifyState(kBkStatePushed, 0);
    if (child->NeedRedrawOnStateChange())
        child->NotifyInvalidate();
    SendElementMessage(child, WM_LBUTTONDOWN, keys, BkPackPoint(point.x, point.y));
    if ((child = FindElement(hit)) != nullptr)
        Notify(kBkListChildLButtonDown, *child);
}

void CBkListItem::OnLButtonUp(UINT keys, POINT listPoint)
{
    const POINT point = ToItem(listPoint);
    const UINT pressedHandle = m_mouse.pressed;
    m_mouse.pressed = 0;
    CBkWindow* pressed = FindElement(pressedHandle);
    if (!pressed)
        return;
    pressed->ModifyState(0, kBkStatePushed);
    if (pressed->NeedRedrawOnStateChange())
        pressed->NotifyInvalidate();
    SendElementMessage(pressed, WM_LBUTTONUP, keys, BkPackPoint(point.x, point.y));
    if ((pressed = FindElement(pressedHandle)) == nullptr)
        return;
    if (HitTestChildren(point.x, point.y, 1) == pressedHandle) {
        if (!pressed->GetHref().empty())
            ::ShellExecuteW(m_hostWnd, L"open", pressed->GetHref().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        else
            Notify(kBkListChildClick, *pressed);
        return;
    }
    if (m_mouse.hovered == pressedHandle)
        m_mouse.hovered = 0;
    pressed->ModifyState(0, kBkStateHover);
    SendElementMessage(pressed, WM_MOUSELEAVE);
    if ((pressed = FindElement(pressedHandle)) != nullptr)
        Notify(kBkListChildMouseLeave, *pressed);
}

void CBkListItem::OnRButtonDown(UINT keys, POINT listPoint)
{
    const POINT point = ToItem(listPoint);
    const UINT hit = HitTestChildren(point.x, point.y, 1);
    m_mouse.rightPressed = hit;
    if (CBkWindow* child = FindElement(hit)) {
        SendElementMessage(child, WM_RBUTTONDOWN, keys, BkPackPoint(point.x, point.y));
        if ((child = FindElement(hit)) != nullptr)
            Notify(kBkListChildRButtonDown, *child);
    }
}

void CBkListItem::OnRButtonUp(UINT keys, POINT listPoint)
{
    const POINT point = ToItem(listPoint);
    const UINT hit = HitTestChildren(point.x, point.y, 1);
    const UINT pressed = m_mouse.rightPressed;
    m_mouse.rightPressed = 0;
    CBkWindow* child = FindElement(pressed);
    if (!child || hit != pressed)
        return;
    SendElementMessage(child, WM_RBUTTONUP, keys, BkPackPoint(point.x, point.y));
    if ((child = FindElement(pressed)) != nullptr)
        Notify(kBkListChildRButtonUp, *child);
}

void CBkListItem::OnDoubleClick(UINT keys, POINT listPoint)
{
    const POINT point = ToItem(listPoint);
    const UINT hit = HitTestChildren(point.x, point.y, 1);
    if (CBkWindow* child = FindElement(hit)) {
        SendElementMessage(child, WM_LBUTTONDBLCLK, keys, BkPackPoint(point.x, point.y));
        if ((child = FindElement(hit)) != nullptr)
            Notify(kBkListChildDblClk, *child);
    }
}

void CBkListItem::OnMouseLeave()
{
    CBkWindow* last = nullptr;
    const UINT hoveredHandle = m_mouse.hovered;
    const UINT pressedHandle = m_mouse.pressed;
    m_mouse.hovered = 0;
    m_mouse.pressed = 0;
    m_mouse.rightPressed = 0;
    if (CBkWindow* hovered = FindElement(hoveredHandle)) {
        hovered->ModifyState(0, kBkStateHover);
        if (hovered->NeedRedrawOnStateChange())
            hovered->NotifyInvalidate();
        SendElementMessage(hovered, WM_MOUSELEAVE);
        last = FindElement(hoveredHandle);
    }
    if (CBkWindow* pressed = FindElement(pressedHandle)) {
        pressed->ModifyState(0, kBkStatePushed);
        last = pressed;
    }
    if (last)
        Notify(kBkListChildMouseLeave, *last);
}

LRESULT CBkListItem::OnElementMouse(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const BkElementMessages& messages = BkRegisterElementMessages();
    if (msg == messages.mouseMove) {
        const POINT point = ToItem(BkPointFromLParam(static_cast<LPARAM>(wParam)));
        const UINT hit = HitTestChildren(point.x, point.y, 1);
        if (hit != m_mouse.tracked) {
            if (CBkWindow* tracked = FindElement(m_mouse.tracked))
                SendElementMessage(tracked, messages.mouseLeave, 0, 0);
        }
        m_mouse.tracked = hit;
        if (CBkWindow* element = FindElement(hit))
            SendElementMessage(element, msg, BkPackPoint(point.x, point.y), 0);
        return 0;
    }
    const UINT tracked = m_mouse.tracked;
    m_mouse.tracked = 0;
    if (CBkWindow* element = FindElement(tracked)) {
        if (msg == messages.mouseHoverEnd) {
            const POINT point = ToItem(BkPointFromLParam(static_cast<LPARAM>(wParam)));
            SendElementMessage(element, msg, BkPackPoint(point.x, point.y), lParam);
        } else {
            SendElementMessage(element, msg, wParam, lParam);
        }
    }
    return 0;
}

}  // namespace BkWin
