// CBkListItem: one item of a list, in list space; its children live in item
// space and are laid out only while the item is in view.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>

#include "base/bkhandle.h"
#include "ui/core/bkelementregistry.h"
#include "ui/elements/list/bklist.h"
#include "ui/elements/value/bkvaluectrl.h"
#include "ui/host/bkhostnotify.h"
#include "ui/resources/bkattributes.h"
#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkstyle.h"

namespace BkWin {
// The item's own size comes first, then the base, and the attribute table last, when the base
// returns a negative result. Names handled here return 0 and do not reach the base.
int CBkListItem::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    // Lists place their items themselves: `pos` is taken and ignored before
    // the base would read it.
    if (name == "pos")
        return 0;
    if (name == "height" || name == "width") {
        int& target = name == "height" ? m_height : m_width;
        const int scaled = ScaleValue(BkReadDecimal(value));
        // A negative size is dropped and the former one stays. An unchanged size asks for nothing,
        // and while loading no relayout is requested, since the list measures the item afterwards.
        if (scaled >= 0 && scaled != target) {
            target = scaled;
            m_childrenDirty = true;
            if (!loading)
                RequestRelayout();
        }
        return 0;
    }
    static const BkAttributeRow<CBkListItem> kRows[] = {
        {"viewvisible", &CBkListItem::m_viewVisible, BkReadDecimal, 1,
         "set by the list: 1 while the item is in view"},
    };
    const int result = CBkDialog::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

// Takes a point in list space and answers with the item itself, not a child. HitTestChildren is
// the step below it and takes item space.
UINT CBkListItem::HitTest(int x, int y, DWORD)
{
    // The list places the items it hit-tests first (all of them for a point
    // outside the view): no look-up of the list per item here.
    const POINT point = {x, y};
    return ::PtInRect(&m_rect, point) ? m_handle : 0;
}

UINT CBkListItem::HitTestChildren(int x, int y, DWORD flag)
{
    // Backwards, because RedrawRegion paints from the first child to the last: where two overlap,
    // the later one is on top and must win. Hidden and mouse-transparent children let the point
    // through.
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
    // An item out of view may still hold the rectangle of an earlier layout, so its place is
    // brought up to date before m_rect is tested or drawn.
    TakePendingPlace();
    if (::IsRectEmpty(&m_rect) || (region && !::RectInRegion(region, &m_rect)))
        return false;
    CBkSaveDC saved(dc);
    ::IntersectClipRect(dc, m_rect.left, m_rect.top, m_rect.right, m_rect.bottom);
    DrawBackground(dc);
    // Children are in item space: move the origin and the region with them.
    ::OffsetViewportOrgEx(dc, m_rect.left, m_rect.top, nullptr);
    CBkRgn itemRegion;
    if (region) {
        // The offset is applied to a copy, so the caller's region stays in list space. With no
        // region given, the children get null as well.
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
    CBkWindow* hovered = GetHoveredChild();
    // A disabled child has no say in the cursor; the item then behaves as if nothing were hovered.
    if (hovered && !hovered->IsDisabledDeep())
        hovered->SetCursor();
    else
        CBkWindow::SetCursor();
}

void CBkListItem::RepositionChildren()
{
    ++m_childLayouts;
    // Cleared before the loop, so that a mark set while the children are being placed is kept for
    // the next time.
    m_childrenDirty = false;
    for (size_t i = 0; i < m_children.size(); ++i)
        RepositionChild(m_children[i].get());
}

// The child is placed inside the item's rectangle less the style's margins, counted from the
// item's own corner: an item of 200 by 40 with margins of 5 offers {5, 5, 195, 35}, wherever it
// stands in the list.
void CBkListItem::RepositionChild(CBkWindow* child)
{
    if (!child)
        return;
    const BkStyle& style = GetStyle();
    RECT inner = {0, 0, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top};
    ::InflateRect(&inner, -style.xMargin, -style.yMargin);
    PlaceChildIn(child, inner);
}

void CBkListItem::OnPlaced(WINDOWPOS* pos)
{
    if (!pos)
        return;
    // The old size has to be compared before m_rect is overwritten on the next line.
    const bool resized = pos->cx != m_rect.right - m_rect.left || pos->cy != m_rect.bottom - m_rect.top;
    m_rect = {pos->x, pos->y, pos->x + pos->cx, pos->y + pos->cy};
    // Children are placed against the item's size: a new size (the list's
    // bar narrowing the content, say) needs them placed again, whatever
    // the record says; a mere move does not.
    if (resized || !(pos->flags & kBkWindowPosExact))
        m_childrenDirty = true;
    // Out of view, the mark stays set and the children wait. The list sets the in-view flag before
    // it sends the placement, so an item coming into view lays out its children here.
    if (m_childrenDirty && m_viewVisible)
        RepositionChildren();
}

RECT CBkListItem::GetAccessibleRect()
{
    CBkListWnd* list = GetList();
    if (!list || !m_viewVisible)
        return RECT{0, 0, 0, 0};
    // Whole, as readers and magnifiers expect, even when the view cuts it.
    RECT rect = m_rect;
    ::OffsetRect(&rect, list->GetRect().left, list->GetRect().top);
    return rect;
}

// The item's own text comes first, then its tool tip; the names of the children are joined when
// both are empty.
std::wstring CBkListItem::GetAccessibleName()
{
    if (!m_text.empty())
        return m_text;
    if (!m_tip.empty())
        return m_tip;
    return BkJoinChildNames(*this, true);
}

void CBkListItem::MapChildRect(const CBkWindow&, RECT& rect) const
{
    // The empty rectangle means "out of view" to the list's MapChildRect, which leaves it empty.
    if (!m_viewVisible) {
        rect = RECT{0, 0, 0, 0};
        return;
    }
    ::OffsetRect(&rect, m_rect.left, m_rect.top);
}

// Plays a full left click at the child's centre without the pointer: pushed state, button down,
// down record, then the same for the release. The result is true even if a handler removes the
// child halfway, since the press was delivered.
bool CBkListItem::ActivateAccessibleChild(CBkWindow& child)
{
    if (child.GetParent() != this)
        return false;
    const UINT handle = child.GetHandle();
    const RECT& rect = child.GetRect();
    const LPARAM point = BkPackPoint(rect.left + (rect.right - rect.left) / 2, rect.top + (rect.bottom - rect.top) / 2);
    // The owner may change the tree in every record: look the child up again.
    child.ModifyState(kBkStatePushed, 0);
    MouseStateChanged(child);
    SendElementMessage(&child, WM_LBUTTONDOWN, MK_LBUTTON, point);
    if (CBkWindow* still = FindElement(handle))
        MouseNotify(BkListMouseEvent::kDown, *still);
    CBkWindow* still = FindElement(handle);
    if (!still)
        return true;
    // The pushed bit goes before the button-up message, the same order as in the router's
    // LButtonUp.
    still->ModifyState(0, kBkStatePushed);
    MouseStateChanged(*still);
    SendElementMessage(still, WM_LBUTTONUP, 0, point);
    if ((still = FindElement(handle)) != nullptr)
        MouseNotify(BkListMouseEvent::kClick, *still);
    return true;
}

LONG CBkListItem::GetAccessibleState()
{
    return m_viewVisible ? 0 : STATE_SYSTEM_OFFSCREEN;
}

CBkListWnd* CBkListItem::GetList() const
{
    // Null when the parent is not a list, so Notify, TakePendingPlace and GetAccessibleRect test
    // the result.
    return dynamic_cast<CBkListWnd*>(GetParent());
}

void CBkListItem::TakePendingPlace()
{
    if (CBkListWnd* list = GetList())
        list->TakePendingPlace(*this);
}

CBkWindow* CBkListItem::GetHoveredChild() const
{
    // The router keeps handles, so the element is looked up at each call.
    return FindElement(m_mouse.GetHovered());
}

CBkWindow* CBkListItem::GetPressedChild() const
{
    return FindElement(m_mouse.GetPressed());
}

LRESULT CBkListItem::OnMeasure(bool, SIZE* size)
{
    // Both sizes are reported whichever way the list stacks; MeasureInto picks the one along its
    // axis. Sizes below 0 count as 0.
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
    // A child without a command id has nothing to be known by, so it sends no record.
    if (child.GetCmdID() == 0 || !m_hostWnd)
        return;
    BKNMLISTITEM record = {};
    record.list.hdr.hwndFrom = m_hostWnd;
    record.list.hdr.idFrom = static_cast<UINT_PTR>(-1);
    record.list.hdr.code = BKNM_LIST_EVENT;
    CBkListWnd* list = GetList();
    record.list.listId = list ? list->GetCmdID() : 0;
    record.list.event = event;
    // The index is asked for at the time of the event, because insertions and removals shift it.
    // Without a list it is -1.
    record.list.itemIndex = list ? static_cast<int>(SendElementMessage(list, WM_BK_LIST_ITEMINDEX, m_handle)) : -1;
    record.list.listClass = "listwnd";
    record.list.itemId = m_id;
    record.list.itemClass = GetObjectClass();
    record.childId = child.GetCmdID();
    record.childClass = child.GetObjectClass();
    // Check boxes are the only children whose state the record carries.
    if (const auto* check = dynamic_cast<const CBkCheckBox*>(&child)) {
        record.checked = (check->GetState() & kBkStateChecked) ? 1 : 0;
        record.uniqueId = check->GetUniqueId();
    }
    ::SendMessageW(m_hostWnd, WM_NOTIFY, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&record));
}

UINT CBkListItem::MouseHitTest(POINT point)
{
    return HitTestChildren(point.x, point.y, 1);
}

void CBkListItem::MouseNotify(BkListMouseEvent event, CBkWindow& child)
{
    switch (event) {
    case BkListMouseEvent::kEnter:
        Notify(kBkListChildMouseEnter, child);
        break;
    case BkListMouseEvent::kLeave:
        Notify(kBkListChildMouseLeave, child);
        break;
    case BkListMouseEvent::kDown:
        Notify(kBkListChildLButtonDown, child);
        break;
    case BkListMouseEvent::kClick:
        // A child with a link opens it, and no click record is sent to the host.
        if (!child.GetHref().empty())
            ::ShellExecuteW(m_hostWnd, L"open", child.GetHref().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        else
            Notify(kBkListChildClick, child);
        break;
    case BkListMouseEvent::kRightDown:
        Notify(kBkListChildRButtonDown, child);
        break;
    case BkListMouseEvent::kRightUp:
        Notify(kBkListChildRButtonUp, child);
        break;
    case BkListMouseEvent::kDoubleClick:
        Notify(kBkListChildDblClk, child);
        break;
    }
}

void CBkListItem::MouseStateChanged(CBkWindow& child)
{
    // Children that look the same in each state are not repainted.
    if (child.NeedRedrawOnStateChange())
        child.NotifyInvalidate();
}

LRESULT CBkListItem::OnRoutedMouse(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The list sends the point in list space; the router hit-tests the children in item space.
    m_mouse.Dispatch(msg, static_cast<UINT>(wParam), ToItem(BkPointFromLParam(lParam)));
    return 0;
}

LRESULT CBkListItem::OnElementMouse(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // These messages carry their point in wParam, unlike the mouse messages above, which carry it
    // in lParam.
    m_mouse.ElementMouse(msg, wParam, ToItem(BkPointFromLParam(static_cast<LPARAM>(wParam))), lParam);
    return 0;
}

}  // namespace BkWin
