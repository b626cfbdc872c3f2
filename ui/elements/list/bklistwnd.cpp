// CBkListWnd: loading, the item layout and scrolling, filling from data and
// the message window that hosts the items.
#include <windows.h>

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "ui/core/bkcontrolcreator.h"
#include "ui/core/bkelementregistry.h"
#include "ui/core/bktagtable.h"
#include "ui/elements/list/bklist.h"
#include "ui/host/bkhostnotify.h"
#include "ui/resources/bkattributes.h"
#include "ui/resources/bkxmlparse.h"

namespace BkWin {
namespace {

// Posted to the list's own message window: destroy the removed items, whose
// handlers have all returned by the time the message loop gets to it.
constexpr UINT kReleaseRetired = WM_APP + 1;

}  // namespace

// Defined here, so that the type is complete where the constructor and the destructor of the
// template need it.
struct CBkListItemTemplate::Document {
    TiXmlDocument xml;
};

CBkListItemTemplate::CBkListItemTemplate() : m_document(std::make_unique<Document>()) {}
CBkListItemTemplate::~CBkListItemTemplate() = default;

// The former document is dropped first, so after a failure the template is empty: Root() is null,
// InsertItem returns null and AddItems adds nothing.
bool CBkListItemTemplate::Parse(const std::string& xml)
{
    m_document->xml.Clear();
    // Through the one document parser: item templates get the same nesting
    // bound and the same text rules (rich text keeps its spaces) as layouts.
    // A broken document must not leave a partial item behind.
    if (!BkXmlParse(m_document->xml, xml.c_str()))
        m_document->xml.Clear();
    return m_document->xml.RootElement() != nullptr;
}

const TiXmlElement* CBkListItemTemplate::Root() const
{
    // The pointer belongs to the document and ends with the next Parse.
    return m_document->xml.RootElement();
}

CBkListWnd::CBkListWnd()
{
    // The items and the bar get this window as their host, so what they send arrives in
    // ProcessMsgBack.
    m_msgWnd.Create(nullptr, this);
}

CBkListWnd::~CBkListWnd()
{
    // The message window goes last, because the bar and the items hold it as their host window.
    m_scrollBar.reset();
    DestroyChildren();
    m_retired.clear();
    m_msgWnd.Destroy();
}

bool CBkListWnd::Load(const TiXmlElement* xml)
{
    if (!CBkDialog::Load(xml))
        return false;
    // After the base has loaded: the bar is made from the scroll class, the direction and the show
    // flag, which attributes can set.
    CreateScrollBar();
    return true;
}

int CBkListWnd::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBkListWnd> kRows[] = {
        {"scrollclass", &CBkListWnd::m_scrollClass, BkReadText, 1, "tag of the scroll bars that are created"},
        {"externline", &CBkListWnd::m_externLine, BkReadDecimal, 1, BkInvalidate::kRelayout,
         "0 narrows the content while the bar shows; 1 lets the bar overlay it"},
        {"showscrollbar", &CBkListWnd::m_showScrollBar, BkReadDecimal, 1, BkInvalidate::kRelayout,
         "0 hides the scroll bar for good"},
        {"scrollbymousewhell", &CBkListWnd::m_scrollByWheel, BkReadDecimal, 1,
         "non-zero: the mouse wheel scrolls the list"},
        {"scrollbymousedragmove", &CBkListWnd::m_scrollByDrag, BkReadDecimal, 1,
         "non-zero: dragging the content with the left button scrolls it"},
        {"wheelmove", &CBkListWnd::m_wheelMove, BkReadDecimal, 1, "pixels per wheel message; 0: 65 per notch"},
        {"layout", &CBkListWnd::m_layout, BkReadDecimal, 1, BkInvalidate::kRelayout,
         "1 stacks items left to right; anything else top to bottom"},
        {"poschild_while_hide", &CBkListWnd::m_posChildWhileHide, BkReadDecimal, 1, BkInvalidate::kRelayout,
         "0 leaves hidden items out of measuring and layout"},
    };
    // The base has the first say; a negative result passes the name on to the list's own table.
    const int result = CBkDialog::SetAttribute(name, value, loading);
    if (result >= 0)
        return result;
    const BkAttributeOutcome outcome = BkApplyAttributeRow(kRows, *this, name, value, loading);
    if (name == "showscrollbar" && m_scrollBar)
        m_scrollBar->SetPermanentHide(m_showScrollBar == 0);
    // The bar has to know its direction before the relayout below measures and places it.
    if (name == "layout" && m_scrollBar)
        m_scrollBar->SetHorizontal(IsHorizontal());
    // The layout is the list's own, not its parent's.
    if (outcome.invalidate == BkInvalidate::kRelayout)
        RelayoutItems(true);
    return outcome.result;
}

void CBkListWnd::CreateScrollBar()
{
    m_scrollBar.reset();
    std::unique_ptr<CBkWindow> element = CreateItem(m_scrollClass.c_str());
    auto* bar = dynamic_cast<CBkWindowScollBar*>(element.get());
    // Tested before release(): an element of another kind is still owned by `element` and freed.
    // The list then has no bar, and its scroll position reads as 0.
    if (!bar)
        return;
    element.release();
    m_scrollBar.reset(bar);
    bar->SetParent(m_handle);
    bar->SetHostWindow(m_msgWnd.GetHwnd());
    bar->SetHorizontal(IsHorizontal());
    bar->SetPermanentHide(m_showScrollBar == 0);
}

void CBkListWnd::SetHostWindow(HWND wnd)
{
    CBkWindow::SetHostWindow(wnd);
    // A request made to the former host says nothing about the new one.
    m_repaintRequested = false;
}

void CBkListWnd::RequestRepaint()
{
    // A request for the whole list stands until the list is painted: a
    // second one before that would repaint nothing more, and each costs
    // the host a region and an invalidation.
    if (m_repaintRequested && ::EqualRect(&m_requestedRect, &m_rect))
        return;
    // Returning here leaves the flag unset, so the first request after the list gets a host or is
    // shown goes through.
    if (!m_hostWnd || !IsVisibleDeep())
        return;
    NotifyInvalidate();
    m_repaintRequested = true;
    // The rectangle is kept with the flag because a moved or resized list covers other pixels and
    // needs a new request.
    m_requestedRect = m_rect;
}

bool CBkListWnd::LoadChildren(const TiXmlElement* first)
{
    SendElementMessage(this, WM_DESTROY);
    // New items: nothing measured or placed before holds for them.
    m_inView.clear();
    m_extents.Clear();
    // At the depth limit the list loads without items and still counts as loaded, which bounds the
    // nesting.
    if (GetDepth() >= kBkMaxElementDepth)
        return true;
    for (const TiXmlElement* xml = first; xml; xml = xml->NextSiblingElement()) {
        std::unique_ptr<CBkWindow> item = CreateItem(xml->Value());
        auto* listItem = dynamic_cast<CBkListItem*>(item.get());
        // Other elements are skipped: the rest of the class casts m_children to CBkListItem
        // without a check.
        if (!listItem)
            continue;
        // Parent, host and index are set before Load, which may already use them. The item joins
        // m_children after loading, so until then ItemOf does not recognise it.
        TakeItem(*listItem, m_children.size());
        item->Load(xml);
        m_children.push_back(std::move(item));
    }
    return true;
}

void CBkListWnd::TakeItem(CBkListItem& item, size_t index)
{
    item.SetParent(m_handle);
    item.SetHostWindow(m_msgWnd.GetHwnd());
    item.m_listIndex = index;
    // 0 means not yet placed; layouts are numbered from 1, as PlaceItems counts up before it
    // places.
    item.m_placedLayout = 0;
}

void CBkListWnd::Reindex(size_t first)
{
    // Each item stores its own index, which makes ItemOf a direct look-up. Whatever shifts
    // m_children must call this from the first shifted index.
    for (size_t i = first; i < m_children.size(); ++i)
        static_cast<CBkListItem*>(m_children[i].get())->m_listIndex = i;
}

CBkListItem* CBkListWnd::ItemAt(size_t index) const
{
    return index < m_children.size() ? static_cast<CBkListItem*>(m_children[index].get()) : nullptr;
}

// Checks the stored index against the slot it names, instead of searching. A removed item, one
// still loading, the bar or null all give null.
CBkListItem* CBkListWnd::ItemOf(const CBkWindow* element) const
{
    const auto* item = dynamic_cast<const CBkListItem*>(element);
    if (!item || item->m_listIndex >= m_children.size() || m_children[item->m_listIndex].get() != element)
        return nullptr;
    return static_cast<CBkListItem*>(m_children[item->m_listIndex].get());
}

std::unique_ptr<CBkWindow> CBkListWnd::CreateItem(const char* tag)
{
    // Elements the base can create take precedence; the item and the default bar are the fallback.
    if (std::unique_ptr<CBkWindow> element = CreateChild(tag))
        return element;
    if (tag && std::string(tag) == CBkListItem::kTagName)
        return BkCreateElement<CBkListItem>(m_creator);
    if (tag && std::string(tag) == CBkWindowScollBar::kTagName)
        return std::make_unique<CBkWindowScollBar>();
    return nullptr;
}

// Brings the item's rectangle up to date before handing it out, since an item out of view may not
// have been placed by the latest layout. ItemAt does without that step.
CBkListItem* CBkListWnd::GetItem(size_t index) const
{
    CBkListItem* item = ItemAt(index);
    if (item)
        const_cast<CBkListWnd*>(this)->TakePendingPlace(*item);
    return item;
}

CBkWindow* CBkListWnd::GetAccessibleChild(size_t index)
{
    // Indices past the last item lead to the scroll bar, or to null when there is none.
    if (CBkListItem* item = GetItem(index))
        return item;
    return m_scrollBar.get();
}

int CBkListWnd::GetItemIndex(UINT handle) const
{
    const CBkListItem* item = ItemOf(FindElement(handle));
    return item ? static_cast<int>(item->m_listIndex) : -1;
}

int CBkListWnd::GetScrollPos() const noexcept
{
    return m_scrollBar ? m_scrollBar->GetScrollPos() : 0;
}

CBkWindow* CBkListWnd::GetHoveredElement() const
{
    return FindElement(m_mouse.GetHovered());
}

CBkWindow* CBkListWnd::GetPressedElement() const
{
    return FindElement(m_mouse.GetPressed());
}

int CBkListWnd::ViewLength() const
{
    return IsHorizontal() ? m_rect.right - m_rect.left : m_rect.bottom - m_rect.top;
}

bool CBkListWnd::IsSkipped(const CBkWindow& item) const
{
    // Skipped items count as length 0, so those behind them close up.
    return !m_posChildWhileHide && (item.GetState() & kBkStateHidden);
}

void CBkListWnd::MeasureInto(size_t index)
{
    CBkWindow* item = m_children[index].get();
    SIZE size = {0, 0};
    if (!IsSkipped(*item))
        SendElementMessage(item, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&size));
    const int main = IsHorizontal() ? size.cx : size.cy;
    const int cross = IsHorizontal() ? size.cy : size.cx;
    // An index equal to Size() is appended, so a rebuild has to run from 0 upwards. Stacked top to
    // bottom, an item of 200 by 40 gives main 40 and cross 200.
    if (index < m_extents.Size())
        m_extents.Set(index, main, cross);
    else
        m_extents.Append(main, cross);
}

void CBkListWnd::RebuildExtents()
{
    m_extents.Clear();
    m_extents.Reserve(m_children.size());
    for (size_t i = 0; i < m_children.size(); ++i)
        MeasureInto(i);
}

SIZE CBkListWnd::MeasureItems()
{
    RebuildExtents();
    // The totals are 64-bit; they are capped so that a very long list does not wrap to a negative
    // size.
    const LONG main = static_cast<LONG>(std::min<int64_t>(m_extents.MainTotal(), INT_MAX));
    const LONG cross = static_cast<LONG>(std::min<int64_t>(m_extents.CrossTotal(), INT_MAX));
    return IsHorizontal() ? SIZE{main, cross} : SIZE{cross, main};
}

void CBkListWnd::RelayoutItems(bool sizeChanged)
{
    // While suspended, just the wish is noted. A size change noted once stays noted, whatever
    // later calls pass, because it decides how the items are placed in the end.
    if (m_suspended) {
        m_relayoutPending = true;
        m_pendingSizeChanged = m_pendingSizeChanged || sizeChanged;
        return;
    }
    MeasureItems();
    LayoutFromExtents(sizeChanged);
}

// The cheap path for one changed item: it alone is measured again, and the rest keep their
// lengths. An element that is no item, or extents out of step with m_children, lead to the full
// relayout.
void CBkListWnd::RelayoutAfterItemChange(CBkWindow* child)
{
    if (m_suspended) {
        m_relayoutPending = true;
        return;
    }
    CBkListItem* item = ItemOf(child);
    if (!item || m_extents.Size() != m_children.size()) {
        RelayoutItems(false);
        return;
    }
    const size_t index = item->m_listIndex;
    // An item that goes out of the layout keeps the place it would have
    // taken at the last one.
    if (m_layoutNumber != 0 && item->m_placedLayout != m_layoutNumber && IsSkipped(*item)) {
        item->SetViewVisible(false);
        // Has to come before MeasureInto, which sets the skipped item's length to 0: the start and
        // length of the last layout are still needed here.
        PlaceItem(*item, m_extents.Start(index), item->m_placedLayout < m_dirtyLayoutNumber ? 0 : kBkWindowPosExact);
    }
    // Updates one length in the tree, so the starts of all later items follow without being
    // touched.
    MeasureInto(index);
    LayoutFromExtents(false);
}

void CBkListWnd::ResumeLayout()
{
    // Suspensions nest: after two of them, the second resume does the layout. A resume without a
    // suspension is ignored.
    if (m_suspended == 0 || --m_suspended > 0)
        return;
    if (!m_relayoutPending)
        return;
    const bool sizeChanged = m_pendingSizeChanged;
    m_relayoutPending = false;
    m_pendingSizeChanged = false;
    RelayoutItems(sizeChanged);
}

// The order matters: the bar is measured and placed, then told the content length, then its
// position and visibility are read, and from these come the content rectangle and the items'
// places. It relies on the extents being current, and measures all items again only when the
// counts differ.
void CBkListWnd::LayoutFromExtents(bool sizeChanged)
{
    if (m_extents.Size() != m_children.size())
        RebuildExtents();
    const bool horizontal = IsHorizontal();
    const int width = m_rect.right - m_rect.left;
    const int height = m_rect.bottom - m_rect.top;
    SIZE bar = {0, 0};
    if (m_scrollBar) {
        // Goes in as the space on offer and comes back as the size the bar wants. With a list of
        // 300 by 200 and a bar 16 wide, the vertical bar is placed at x 284 with height 200.
        SIZE offer = {width, height};
        SendElementMessage(m_scrollBar.get(), WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&offer));
        bar = offer;
        WINDOWPOS record = {};
        if (horizontal) {
            record = {nullptr, nullptr, 0, height - bar.cy, width, bar.cy, kBkWindowPosExact};
        } else {
            record = {nullptr, nullptr, width - bar.cx, 0, bar.cx, height, kBkWindowPosExact};
        }
        SendElementMessage(m_scrollBar.get(), WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&record));
    }
    const LONG main = static_cast<LONG>(std::min<int64_t>(m_extents.MainTotal(), INT_MAX));
    const LONG cross = static_cast<LONG>(std::min<int64_t>(m_extents.CrossTotal(), INT_MAX));
    m_extent = horizontal ? SIZE{main, cross} : SIZE{cross, main};
    int pos = 0;
    if (m_scrollBar) {
        m_scrollBar->SetScrollInfo(horizontal ? width : height, horizontal ? m_extent.cx : m_extent.cy);
        // Read after SetScrollInfo, since new lengths may have changed the position.
        pos = m_scrollBar->GetScrollPos();
    }
    // Asked after SetScrollInfo too, because the bar shows and hides itself by the lengths it is
    // given.
    const bool barShown = m_scrollBar && !m_scrollBar->IsOff();
    if (horizontal) {
        m_content = {0, 0, m_extent.cx, height};
        if (m_externLine == 0 && barShown)
            m_content.bottom -= bar.cy;
        ::OffsetRect(&m_content, -pos, 0);
    } else {
        // Width 300, content 1000 long, position 120 and a visible bar of 16 that narrows the
        // content give {0, -120, 284, 880}.
        m_content = {0, 0, width, m_extent.cy};
        if (m_externLine == 0 && barShown)
            m_content.right -= bar.cx;
        ::OffsetRect(&m_content, 0, -pos);
    }
    PlaceItems(sizeChanged ? 0 : kBkWindowPosExact);
}

// `start` counts from the beginning of the content; the record is in list space. With the
// content's top at -120, a start of 200 gives y 80. The length comes from the extents, so they
// must still hold the layout being applied.
void CBkListWnd::PlaceItem(CBkListItem& item, int64_t start, UINT flags)
{
    const bool horizontal = IsHorizontal();
    const int nearEdge = horizontal ? m_content.left : m_content.top;
    // Added in 64 bits and capped, as the start of a far item may not fit an int.
    const int offset = static_cast<int>(std::min<int64_t>(int64_t{nearEdge} + start, INT_MAX));
    const int length = m_extents.Main(item.m_listIndex);
    // Marked before the message goes out: if the item asks for its place while it handles the
    // record, TakePendingPlace finds it done and does not come back here.
    item.m_placedLayout = m_layoutNumber;
    const RECT& now = item.GetRect();
    WINDOWPOS record = {};
    record.flags = flags;
    if (horizontal) {
        record.x = offset;
        record.y = m_content.top;
        record.cx = length;
        record.cy = m_content.bottom - m_content.top;
    } else {
        record.x = m_content.left;
        record.y = offset;
        record.cx = m_content.right - m_content.left;
        record.cy = length;
    }
    // The same rectangle again, exactly, to an item in view whose children
    // are in place changes nothing: an append beyond the view moves none.
    const bool same = now.left == record.x && now.top == record.y && now.right - now.left == record.cx &&
                      now.bottom - now.top == record.cy;
    if (same && (flags & kBkWindowPosExact) && item.IsViewVisible() && !item.AreChildrenDirty())
        return;
    SendElementMessage(&item, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&record));
}

// Places the items that meet the view and leaves the others pending, so the cost follows the view
// and not the length of the list. Counting m_layoutNumber up is what makes all items pending; they
// catch up through TakePendingPlace or PlaceAllPending.
void CBkListWnd::PlaceItems(UINT flags)
{
    if (m_suspended) {
        m_relayoutPending = true;
        return;
    }
    if (m_extents.Size() != m_children.size())
        RebuildExtents();
    const bool horizontal = IsHorizontal();
    const int64_t view = ViewLength();
    const int64_t nearEdge = horizontal ? m_content.left : m_content.top;
    const int cross = horizontal ? m_content.bottom - m_content.top : m_content.right - m_content.left;
    ++m_layoutNumber;
    // Items placed later than this take their records as this layout
    // would have given them: without kBkWindowPosExact, or resized.
    if (!(flags & kBkWindowPosExact) || cross != m_placedCross)
        m_dirtyLayoutNumber = m_layoutNumber;
    // A new size across the axis concerns every item, including those placed later, so it has been
    // compared before being stored here.
    m_placedCross = cross;
    m_firstVisible = -1;
    m_lastVisible = -1;
    // An item meets the view when its end is not above the view's top and
    // its start not below the view's bottom; starts only grow, so these
    // items are one run.
    const size_t first = m_extents.FirstEndingAtOrAfter(-nearEdge);
    // Both searches take content offsets, hence the subtraction. Content top -120, view 200 and
    // items of 50: the first one ending at 120 or later is 2, the first one starting after 320 is
    // 7, so items 2 to 6 are placed.
    const size_t end = m_extents.FirstStartingAfter(view - nearEdge);
    std::vector<UINT> wereInView;
    // The old handles are set aside while m_inView is filled anew.
    wereInView.swap(m_inView);
    int64_t start = first < end ? m_extents.Start(first) : 0;
    for (size_t i = first; i < end; ++i) {
        CBkListItem* item = ItemAt(i);
        const int64_t itemStart = start;
        // Added up along the run, which saves a tree look-up per item.
        start += m_extents.Main(i);
        if (IsSkipped(*item))
            continue;
        // Before PlaceItem: the item lays out its children on placement only when it counts as in
        // view.
        item->SetViewVisible(true);
        if (m_firstVisible < 0)
            m_firstVisible = static_cast<int>(i);
        m_lastVisible = static_cast<int>(i);
        m_inView.push_back(item->GetHandle());
        PlaceItem(*item, itemStart, flags);
    }
    // Those that left the view take their places now, as they are no
    // longer in view.
    for (const UINT handle : wereInView) {
        // Items still in view were placed above and carry the current number, so the call returns
        // at once for them. A handle whose element is gone gives null.
        if (CBkListItem* item = ItemOf(FindElement(handle)))
            TakePendingPlace(*item);
    }
    // True when the run covered the whole list, which lets PlaceAllPending return without a walk.
    m_allPlaced = first == 0 && end == m_children.size();
    RequestRepaint();
}

// Places one item as the latest layout would have, when something needs its rectangle. It does
// nothing while layout is suspended, before the first layout, or when the item already carries the
// current number.
void CBkListWnd::TakePendingPlace(CBkListItem& item)
{
    if (m_suspended || m_layoutNumber == 0 || item.m_placedLayout == m_layoutNumber)
        return;
    // The start is looked up by index, so the item must be in its slot and the extents must match
    // m_children.
    if (ItemAt(item.m_listIndex) != &item || m_extents.Size() != m_children.size())
        return;
    // Out of the layout, an item is not placed at all.
    if (IsSkipped(item)) {
        item.m_placedLayout = m_layoutNumber;
        return;
    }
    // Whatever is placed after the layout is out of view.
    const UINT flags = item.m_placedLayout < m_dirtyLayoutNumber ? 0 : kBkWindowPosExact;
    item.SetViewVisible(false);
    PlaceItem(item, m_extents.Start(item.m_listIndex), flags);
}

void CBkListWnd::PlaceAllPending()
{
    if (m_allPlaced || m_suspended || m_layoutNumber == 0 || m_extents.Size() != m_children.size())
        return;
    // One running sum over all items, where TakePendingPlace would look up each start in the tree.
    int64_t start = 0;
    for (size_t i = 0; i < m_children.size(); ++i) {
        CBkListItem* item = ItemAt(i);
        const int64_t itemStart = start;
        start += m_extents.Main(i);
        // Items already placed are passed over after their length has been added, so the sum stays
        // right.
        if (item->m_placedLayout == m_layoutNumber)
            continue;
        if (IsSkipped(*item)) {
            item->m_placedLayout = m_layoutNumber;
            continue;
        }
        const UINT flags = item->m_placedLayout < m_dirtyLayoutNumber ? 0 : kBkWindowPosExact;
        item->SetViewVisible(false);
        PlaceItem(*item, itemStart, flags);
    }
    m_allPlaced = true;
}

// Moves the content by `move` and returns how far it went. A positive move shifts the content
// towards larger coordinates and lowers the position: at position 50, a move of 80 stops at 0 and
// returns 50.
int CBkListWnd::MoveContent(int move)
{
    if (!m_scrollBar)
        return 0;
    const int pos = m_scrollBar->GetScrollPos();
    // Subtracted in 64 bits, since an extreme `move` could overflow an int.
    const int target = std::clamp(static_cast<int>(std::clamp<int64_t>(int64_t{pos} - move, 0, INT_MAX)), 0,
                                  m_scrollBar->GetMaximum());
    const int made = pos - target;
    if (made == 0)
        return 0;
    m_scrollBar->SetScrollPos(target);
    if (IsHorizontal())
        ::OffsetRect(&m_content, made, 0);
    else
        ::OffsetRect(&m_content, 0, made);
    // Lengths are unchanged, so the items are placed again without being measured.
    PlaceItems(kBkWindowPosExact);
    return made;
}

bool CBkListWnd::SetScrollPos(int pos, bool relayout)
{
    if (!m_scrollBar)
        return false;
    const int old = m_scrollBar->GetScrollPos();
    if (!m_scrollBar->SetScrollPos(pos))
        return false;
    // The old position was read before the bar changed it; the difference is what the content has
    // to move by.
    FollowScrollPos(old, relayout);
    return true;
}

// `offset` is a point in list space, as in an item's rectangle, not a scroll position. With the
// content's top at -120, an offset of 80 means position 200. The result is held within the bar's
// range, so an item near the end may not reach the view's near edge.
void CBkListWnd::ScrollTo(int offset, bool relayout)
{
    if (!m_scrollBar)
        return;
    const int nearEdge = IsHorizontal() ? m_content.left : m_content.top;
    const int pos = static_cast<int>(
        std::clamp<int64_t>(int64_t{offset} - nearEdge, 0, m_scrollBar->GetMaximum()));
    const int old = m_scrollBar->GetScrollPos();
    if (pos == old)
        return;
    m_scrollBar->SetScrollPos(pos);
    FollowScrollPos(old, relayout);
}

void CBkListWnd::FollowScrollPos(int oldPos, bool relayout)
{
    // The content rectangle is where every later step starts from: it moves
    // with the position even when no relayout is asked for, and the items
    // follow it as they do for a wheel step.
    const int change = m_scrollBar->GetScrollPos() - oldPos;
    if (IsHorizontal())
        ::OffsetRect(&m_content, -change, 0);
    else
        ::OffsetRect(&m_content, 0, -change);
    // A relayout computes the content rectangle again from the bar's position. While layout is
    // suspended it is put off, and the shift above keeps the rectangle in step until then.
    if (relayout)
        RelayoutItems(false);
    else if (change != 0)
        PlaceItems(kBkWindowPosExact);
}

void CBkListWnd::ScrollBy(int delta)
{
    if (!m_scrollBar)
        return;
    const int pos = static_cast<int>(
        std::clamp<int64_t>(int64_t{m_scrollBar->GetScrollPos()} - delta, 0, m_scrollBar->GetMaximum()));
    m_scrollBar->SetScrollPos(pos);
    RelayoutItems(false);
}

void CBkListWnd::RevealChildRect(const CBkWindow& child, const RECT& rect)
{
    // The bar and elements deeper than an item give -1 and are ignored.
    const int index = GetItemIndex(child.GetHandle());
    if (index < 0)
        return;
    const int nearEdge = IsHorizontal() ? rect.left : rect.top;
    const int farEdge = IsHorizontal() ? rect.right : rect.bottom;
    // Partly cut is enough: in a view of 200, a rectangle from 190 to 230 makes the list scroll to
    // the whole item's near edge.
    if (nearEdge < 0 || farEdge > ViewLength())
        EnsureItemVisible(index);
}

void CBkListWnd::MapChildRect(const CBkWindow&, RECT& rect) const
{
    // Empty stays empty: out of view.
    if (!::IsRectEmpty(&rect))
        ::OffsetRect(&rect, m_rect.left, m_rect.top);
}

void CBkListWnd::EnsureItemVisible(int index)
{
    // Through GetItem, because ScrollTo starts from the item's rectangle, which for an item out of
    // view may date from an earlier layout.
    CBkListItem* item = index >= 0 ? GetItem(static_cast<size_t>(index)) : nullptr;
    if (!item)
        return;
    ScrollTo(IsHorizontal() ? item->GetRect().left : item->GetRect().top, true);
}

// `indices` gives, for each new place, the old index that goes there: {2, 0, 1} puts the third
// item first. A refusal comes before anything has been moved.
bool CBkListWnd::ReorderItems(const std::vector<int>& indices)
{
    // Reordering never loses an item: anything but each index once is refused.
    if (indices.size() != m_children.size())
        return false;
    std::vector<bool> named(indices.size(), false);
    for (const int index : indices) {
        // With the counts equal, no index out of range and none named twice, each item is named
        // exactly once.
        if (index < 0 || static_cast<size_t>(index) >= named.size() || named[static_cast<size_t>(index)])
            return false;
        named[static_cast<size_t>(index)] = true;
    }
    std::vector<std::unique_ptr<CBkWindow>> old;
    old.swap(m_children);
    for (const int index : indices)
        m_children.push_back(std::move(old[static_cast<size_t>(index)]));
    // The stored indices and the extents both go by position, so both are renewed in full.
    Reindex(0);
    RelayoutItems(false);
    return true;
}

CBkListItem* CBkListWnd::AddItem(const CBkListItemTemplate& tpl)
{
    return InsertItem(m_children.size(), tpl);
}

// Null for an empty template or one whose root is not a list item. An index past the end means the
// end. The returned pointer is owned by the list.
CBkListItem* CBkListWnd::InsertItem(size_t index, const CBkListItemTemplate& tpl)
{
    const TiXmlElement* root = tpl.Root();
    if (!root)
        return nullptr;
    std::unique_ptr<CBkWindow> element = CreateItem(root->Value());
    auto* item = dynamic_cast<CBkListItem*>(element.get());
    if (!item)
        return nullptr;
    index = std::min(index, m_children.size());
    TakeItem(*item, index);
    item->Load(root);
    // Taken before the insertion, which changes the size it is compared with.
    const bool atEnd = index == m_children.size();
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(index), std::move(element));
    if (!atEnd) {
        // The new item got its index from TakeItem; those behind it have moved by one.
        Reindex(index + 1);
        // The extents can grow at the end but not in the middle, so this case measures all items
        // again.
        RelayoutItems(false);
    } else if (m_suspended) {
        // Nothing is measured now; the layout on resuming finds the counts different and measures
        // all.
        m_relayoutPending = true;
    } else if (m_extents.Size() + 1 == m_children.size()) {
        // The others keep their measures: only the new one is measured.
        MeasureInto(index);
        LayoutFromExtents(false);
    } else {
        // The extents were already out of step with the items, so a single append would not mend
        // them.
        RelayoutItems(false);
    }
    return item;
}

// Returns how many items were added, which is less than `count` when the template's root does not
// make a list item.
size_t CBkListWnd::AddItems(const CBkListItemTemplate& tpl, size_t count,
                            const std::function<void(CBkListItem& item, size_t index)>& fill)
{
    const TiXmlElement* root = tpl.Root();
    if (!root)
        return 0;
    m_children.reserve(m_children.size() + count);
    // What the new items ask for while they are filled waits for the one
    // layout at the end.
    SuspendLayout();
    size_t added = 0;
    for (; added < count; ++added) {
        std::unique_ptr<CBkWindow> element = CreateItem(root->Value());
        auto* item = dynamic_cast<CBkListItem*>(element.get());
        if (!item)
            break;
        TakeItem(*item, m_children.size());
        item->Load(root);
        m_children.push_back(std::move(element));
        // The item is already in m_children, so the callback can find it by the index it is given.
        if (fill)
            fill(*item, m_children.size() - 1);
    }
    // Set even when no item asked for a layout. Under an outer suspension, ResumeLayout leaves the
    // work to the outermost resume.
    m_relayoutPending = true;
    ResumeLayout();
    return added;
}

bool CBkListWnd::RemoveItem(size_t index)
{
    if (index >= m_children.size())
        return false;
    // Taken out of m_children and the rest renumbered before it is retired, so handlers of its
    // WM_DESTROY see the list without it.
    std::unique_ptr<CBkWindow> item = std::move(m_children[index]);
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    Reindex(index);
    RetireItem(std::move(item));
    RelayoutItems(false);
    return true;
}

void CBkListWnd::ClearItems()
{
    std::vector<std::unique_ptr<CBkWindow>> items;
    // Handlers that run while the items are retired see a list that is already empty.
    items.swap(m_children);
    for (auto& item : items)
        RetireItem(std::move(item));
    RelayoutItems(false);
}

// Takes an item out of use but puts off its destruction: the removal may come from one of the
// item's own handlers, which would otherwise return into a destroyed object.
void CBkListWnd::RetireItem(std::unique_ptr<CBkWindow> item)
{
    if (!item)
        return;
    // Nothing may route the pointer to it any more.
    const UINT handle = item->GetHandle();
    m_mouse.Forget(handle);
    SendElementMessage(item.get(), WM_DESTROY);
    HWND msgWnd = m_msgWnd.GetHwnd();
    if (!msgWnd)
        return;  // destroyed here and now
    // One posted message frees whatever has gathered by then, so just the first item of a batch
    // posts it.
    if (m_retired.empty())
        ::PostMessageW(msgWnd, kReleaseRetired, 0, 0);
    m_retired.push_back(std::move(item));
}

void CBkListWnd::RepositionChildren()
{
    RelayoutItems(false);
}

void CBkListWnd::RepositionChild(CBkWindow* child)
{
    // The item's measure may have changed, so the list places it together with its neighbours.
    if (child)
        RelayoutAfterItemChange(child);
}

void CBkListWnd::OnChildAttributeChanged(CBkWindow* child, const char* name)
{
    // The bar shows and hides itself while the list lays out.
    if (!child || child == m_scrollBar.get())
        return;
    // Showing or hiding an item can take it in or out of the layout, so its length is measured
    // again.
    if (name && std::string(name) == "show")
        RelayoutAfterItemChange(child);
}

void CBkListWnd::OnPositioned(WINDOWPOS* pos)
{
    // Read before OnWindowPosChanged replaces m_rect. A mere move then keeps the exact flag, and
    // the children of the items stay as they are.
    const int oldWidth = m_rect.right - m_rect.left;
    const int oldHeight = m_rect.bottom - m_rect.top;
    OnWindowPosChanged(pos);
    const bool sizeChanged = oldWidth != m_rect.right - m_rect.left || oldHeight != m_rect.bottom - m_rect.top;
    RelayoutItems(sizeChanged);
}

// Shifts a rectangle from list space into the list's own surroundings and cuts it to the list, so
// that items beyond the edge do not repaint what lies outside.
RECT CBkListWnd::ToHost(const RECT& listRect) const
{
    RECT rect = listRect;
    ::OffsetRect(&rect, m_rect.left, m_rect.top);
    ::IntersectRect(&rect, &rect, &m_rect);
    return rect;
}

void CBkListWnd::NotifyItemEvent(int event, CBkWindow* element)
{
    if (!m_hostWnd)
        return;
    BKNMLISTWND record = {};
    record.hdr.hwndFrom = m_hostWnd;
    record.hdr.idFrom = static_cast<UINT_PTR>(-1);
    record.hdr.code = BKNM_LIST_EVENT;
    record.listId = m_id;
    record.event = event;
    // -1 stands for no element and also for one that is not an item, such as the bar.
    record.itemIndex = element ? GetItemIndex(element->GetHandle()) : -1;
    record.listClass = "listwnd";
    record.itemId = element ? element->GetCmdID() : 0;
    record.itemClass = element ? element->GetObjectClass() : "";
    ::SendMessageW(m_hostWnd, WM_NOTIFY, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&record));
}

LRESULT CBkListWnd::OnMsgWndMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    LRESULT result = 0;
    handled = ProcessMsgBack(message, wParam, lParam, result);
    return result;
}

// Receives what the items and the bar send to their host window. The release of retired items and
// repaint requests are dealt with here; the rest is relayed to the real host.
bool CBkListWnd::ProcessMsgBack(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    if (msg == kReleaseRetired) {
        m_retired.clear();
        return true;
    }
    if (msg == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->code == kBkNotifyRepaintRequest) {
            const auto* request = reinterpret_cast<const BKNMREPAINT*>(lParam);
            RECT rect = request->rect;
            // Find the item the element lives in: its rectangle is in list
            // space, those of everything inside it in item space.
            const CBkWindow* element = FindElement(request->element);
            const CBkWindow* item = nullptr;
            // Climbs until the parent is this list. The step limit matches the nesting limit, and
            // an element from elsewhere ends with no item.
            for (int walked = 0; element && walked < kBkMaxElementDepth; ++walked) {
                if (element->GetParentHandle() == m_handle) {
                    item = element;
                    break;
                }
                element = element->GetParent();
            }
            // Tells the two spaces apart: a request from the item itself has its rectangle in list
            // space, one from inside it in item space.
            const bool fromItem = FindElement(request->element) == item;
            if (CBkListItem* listItem = ItemOf(item); listItem && listItem->m_placedLayout != m_layoutNumber) {
                // An item out of view asks from the place it had; it takes
                // its place of this layout first.
                const RECT before = listItem->GetRect();
                TakePendingPlace(*listItem);
                const RECT& after = listItem->GetRect();
                // If the item moved from top 500 to 80, its request moves by -420 with it. A
                // rectangle in item space needs no such shift, as it gets the new position below.
                if (fromItem)
                    ::OffsetRect(&rect, after.left - before.left, after.top - before.top);
            }
            if (item && item != m_scrollBar.get() && !fromItem) {
                // From item space to list space, then cut to the item, since children may reach
                // beyond it.
                const RECT& itemRect = item->GetRect();
                ::OffsetRect(&rect, itemRect.left, itemRect.top);
                ::IntersectRect(&rect, &rect, &itemRect);
            }
            // After the cuts nothing may be left; the request then counts as handled without a
            // repaint.
            if (!::IsRectEmpty(&rect))
                NotifyInvalidate(ToHost(rect));
            return true;
        }
    }
    return BkRelayToHost(m_hostWnd, msg, wParam, lParam, result);
}

}  // namespace BkWin
