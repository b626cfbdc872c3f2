// tabctrl and tab: pages, head geometry, selection and hover with their
// notifications, painting of heads, splitters, icons and titles.
#include "ui/elements/tab/bktabctrl.h"

#include <tinyxml.h>

#include <algorithm>

#include "ui/core/bkelementregistry.h"
#include "ui/elements/common/bkdrawhelpers.h"
#include "ui/elements/common/bkelementnotify.h"
#include "ui/resources/bkfontpool.h"
#include "ui/resources/bkskin.h"
#include "ui/resources/bkstyle.h"

namespace BkWin {

namespace {

// Centred on one line; a title that does not fit ends in an ellipsis. Tabs
// are expanded (DT_TABSTOP would read the ellipsis bits as a tab width).
constexpr UINT kTitleFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX |
                              DT_END_ELLIPSIS;

// The length of the character at `at`: a surrogate pair is one character.
size_t CharacterLength(const std::wstring& text, size_t at)
{
    // The bounds test comes first, so a lone surrogate at the end counts as one and a loop that
    // steps by this length always advances.
    return at + 1 < text.size() && IS_SURROGATE_PAIR(text[at], text[at + 1]) ? 2 : 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// tab

int CBkTab::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    using Row = BkAttributeRow<CBkTab>;
    // These names are tried only after CBkDialog has turned them down, so a row here cannot
    // replace an attribute of the base.
    static const Row kRows[] = {
        {"title", &CBkTab::m_title, BkReadUtf8, 1, "text of the page's head"},
        {"hide", &CBkTab::m_hide, BkReadDecimal, 1, "non-zero: the page and its head are not shown"},
    };
    const int result = CBkDialog::SetAttribute(name, value, loading);
    if (result >= 0)
        return result;
    const int own = ApplyAttributeRows(*this, kRows, name, value, loading);
    // The heads are the control's; it repaints them all.
    if (own >= 0 && !loading) {
        // One changed page can affect more than its own head: hiding it moves each later head up
        // by one place.
        if (CBkWindow* tabs = GetParent())
            tabs->NotifyInvalidate();
    }
    return own;
}

// ---------------------------------------------------------------------------
// tab heads

CBkTabCtrl* CBkTabHead::GetTabs() const
{
    // Null when the head has no parent or the parent is not a tabctrl; the callers below test for
    // it.
    return dynamic_cast<CBkTabCtrl*>(GetParent());
}

// A role of 0 stands for a head that is not on show. It is worked out on each call, because `hide`
// can change after the head was created.
DWORD CBkTabHead::GetAccessibleRole()
{
    CBkTabCtrl* tabs = GetTabs();
    CBkTab* page = tabs ? tabs->GetPage(m_index) : nullptr;
    return page && !page->IsHeadHidden() ? ROLE_SYSTEM_PAGETAB : 0;
}

std::wstring CBkTabHead::GetAccessibleName()
{
    CBkTabCtrl* tabs = GetTabs();
    CBkTab* page = tabs ? tabs->GetPage(m_index) : nullptr;
    return page ? page->GetTitle() : std::wstring();
}

// The head stores no selection of its own; it compares its index with the control's, so the two
// cannot drift apart.
LONG CBkTabHead::GetAccessibleState()
{
    CBkTabCtrl* tabs = GetTabs();
    const bool selected = tabs && tabs->GetCurSel() == static_cast<int>(m_index);
    return STATE_SYSTEM_SELECTABLE | (selected ? STATE_SYSTEM_SELECTED : 0);
}

void CBkTabHead::OnLButtonDown(UINT /*keys*/, POINT /*point*/)
{
    // Like a press on the selected head, activating it offers nothing.
    CBkTabCtrl* tabs = GetTabs();
    // The test has to be here: SetCurSel sends BKNM_TAB_SELCHANGING before it compares the index
    // with the selection.
    if (tabs && tabs->GetCurSel() != static_cast<int>(m_index))
        tabs->SetCurSel(static_cast<int>(m_index));
}

// ---------------------------------------------------------------------------
// tabctrl: pages and geometry

CBkTabCtrl::~CBkTabCtrl()
{
    DestroyPages();
}

// Used by the destructor and by a second Load. The selection is left alone, because Load calls
// this after the base has read the element.
void CBkTabCtrl::DestroyPages()
{
    std::vector<std::unique_ptr<CBkTab>> pages;
    // The pages leave the control before they get WM_DESTROY, so a handler that comes back to the
    // control finds none of them. They are deleted when the local vector goes, after the heads.
    pages.swap(m_pages);
    for (auto& page : pages)
        SendElementMessage(page.get(), WM_DESTROY);
    m_heads.clear();
    // The hover is an index into the pages just removed.
    m_hover = -1;
}

int CBkTabCtrl::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeChoice<int> kAligns[] = {{"top", kAlignTop}, {"left", kAlignLeft}};
    using Row = BkAttributeRow<CBkTabCtrl>;
    // Attributes that enter the head size or the page area ask for a new layout. The others only
    // repaint: head positions are computed afresh on each paint, so even `tabpos` and `tabspacing`
    // need no layout.
    static const Row kRows[] = {
        {"cursel",
         [](CBkTabCtrl& e, const std::string& v, bool loading) {
             // While loading, the number is only stored, since the pages do not exist yet; Load
             // checks it against them later. Afterwards a change goes through SetCurSel, with its
             // notifications.
             if (loading)
                 e.m_curSel = BkReadDecimal(v);
             else
                 e.SetCurSel(BkReadDecimal(v));
             return true;
         },
         1, "index of the selected page"},
        {"tabwidth", &CBkTabCtrl::m_tabWidth, BkReadDecimal, 1, BkInvalidate::kRelayout, "head width; 0 takes the width of `tabskin`"},
        {"tabheight", &CBkTabCtrl::m_tabHeight, BkReadDecimal, 1, BkInvalidate::kRelayout, "head height; 0 takes the height of `tabskin`"},
        {"tabpos", &CBkTabCtrl::m_tabPos, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "offset of the first head from the control's edge"},
        {"tabspacing", &CBkTabCtrl::m_tabSpacing, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "gap between neighbouring heads"},
        {"vertfont", &CBkTabCtrl::m_vertFont, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "non-zero: head titles are written top to bottom"},
        {"tabskin", &CBkTabCtrl::m_tabSkin, BkReadText, 1, BkInvalidate::kRelayout, "head background; states 0 normal, 1 hovered, 2 selected"},
        {"frameskin", &CBkTabCtrl::m_frameSkin, BkReadText, 1, BkInvalidate::kRepaint,
         "skin of the frame around the pages"},
        {"iconskin", &CBkTabCtrl::m_iconSkin, BkReadText, 1, BkInvalidate::kRepaint,
         "skin of the head icons, one state image per page"},
        {"splitterskin", &CBkTabCtrl::m_splitterSkin, BkReadText, 1, BkInvalidate::kRepaint,
         "skin drawn between neighbouring heads"},
        {"framepos", &CBkTabCtrl::m_framePos, BkReadDecimal, 1, BkInvalidate::kRelayout,
         "gap between the heads and the frame"},
        {"icon-x", &CBkTabCtrl::m_iconX, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "icon offset from the head's left edge"},
        {"icon-y", &CBkTabCtrl::m_iconY, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "icon offset from the head's top edge"},
        {"text-x", &CBkTabCtrl::m_textX, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "how far the title is moved right within its head"},
        {"text-y", &CBkTabCtrl::m_textY, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "how far the title is moved down within its head"},
        {"tabtext", &CBkTabCtrl::m_tabText, BkReadHexColor, 1, BkInvalidate::kRepaint,
         "title colour of unselected heads"},
        {"Selfont", &CBkTabCtrl::m_selFont, BkReadFontCode, 1, BkInvalidate::kRepaint,
         "font code of the selected head's title"},
        {"tabalign",
         [](CBkTabCtrl& e, const std::string& v, bool) { return BkPickChoice(v, kAligns, e.m_align); },
         1, BkInvalidate::kRelayout, BkChoicesOf(kAligns), "top: heads in a row above the frame; left: in a column left of it"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

// Gives -1 when there are no pages or all heads are hidden.
int CBkTabCtrl::FirstVisiblePage() const
{
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (!m_pages[i]->IsHeadHidden())
            return static_cast<int>(i);
    }
    return -1;
}

// Builds the pages and one head for each, then settles which page is selected and shown. The first
// visible page is shown while the list grows and is swapped for the selected one at the end, when
// all indices are known.
bool CBkTabCtrl::Load(const TiXmlElement* xml)
{
    if (!CBkWindow::Load(xml))
        return false;
    DestroyPages();
    int firstVisible = -1;
    for (const TiXmlElement* child = xml->FirstChildElement(); child; child = child->NextSiblingElement()) {
        // Other elements are skipped and take no number, so `cursel` counts tab elements only.
        if (std::string(child->Value()) != CBkTab::kTagName)
            continue;
        auto page = std::make_unique<CBkTab>();
        // Creator, parent and host window are set first, so they are in place when the page reads
        // its element.
        page->SetCreator(m_creator);
        page->SetParent(m_handle);
        page->SetHostWindow(m_hostWnd);
        page->Load(child);
        // Set after Load, so it replaces a `pos` written in the element. The control decides where
        // a page lies.
        page->SetAttribute("pos", "0,0,-0,-0", true);
        const int index = static_cast<int>(m_pages.size());
        const bool first = firstVisible < 0 && !page->IsHeadHidden();
        SendElementMessage(page.get(), WM_SHOWWINDOW, first ? TRUE : FALSE);
        if (first) {
            firstVisible = index;
            // Index 0 is also moved on to the first visible page: with page 0 hidden and page 1
            // visible, the selection becomes 1.
            if (m_curSel == 0)
                m_curSel = index;
        }
        m_pages.push_back(std::move(page));
        // Hidden pages get a head too, so m_heads and m_pages share one index.
        auto head = std::make_unique<CBkTabHead>(static_cast<size_t>(index));
        head->SetParent(m_handle);
        head->SetHostWindow(m_hostWnd);
        m_heads.push_back(std::move(head));
    }
    // If no page is visible, m_curSel keeps the value it had and may match no page. Code that uses
    // it as an index has to check the range.
    const int count = static_cast<int>(m_pages.size());
    // A hidden page, or one that does not exist, cannot be the selection:
    // the first visible page takes its place.
    if (firstVisible >= 0 && (m_curSel < 0 || m_curSel >= count || m_pages[m_curSel]->IsHeadHidden()))
        m_curSel = firstVisible;
    // The page shown is the selected one.
    if (m_curSel != firstVisible && m_curSel >= 0 && m_curSel < count && !m_pages[m_curSel]->IsHeadHidden()) {
        // With three visible pages and `cursel` 2, the loop has shown page 0; it is hidden here
        // and page 2 is shown instead.
        if (firstVisible >= 0)
            SendElementMessage(m_pages[firstVisible].get(), WM_SHOWWINDOW, FALSE);
        SendElementMessage(m_pages[m_curSel].get(), WM_SHOWWINDOW, TRUE);
    }
    return true;
}

// Load hands the current host window to new pages and heads; this passes a later change on to
// those that already exist.
void CBkTabCtrl::SetHostWindow(HWND wnd)
{
    CBkWindow::SetHostWindow(wnd);
    for (auto& page : m_pages)
        page->SetHostWindow(wnd);
    for (auto& head : m_heads)
        head->SetHostWindow(wnd);
}

// Each side is completed on its own. A `tabwidth` of 80 with no height and a skin of 100 by 24
// gives 80 by 24. Without a skin, a side of 0 stays 0.
SIZE CBkTabCtrl::GetHeadSize() const
{
    SIZE size = {m_tabWidth, m_tabHeight};
    if (size.cx == 0 || size.cy == 0) {
        if (CBkSkinBase* skin = BkFindSkin(m_tabSkin)) {
            const SIZE skinSize = skin->GetSkinSize();
            if (size.cx == 0)
                size.cx = skinSize.cx;
            if (size.cy == 0)
                size.cy = skinSize.cy;
        }
    }
    return size;
}

// Only visible heads before this one take up room. With heads 80 wide, spacing 5, `tabpos` 10 and
// page 1 hidden, head 2 starts at 1 * 85 + 10 = 95 from the control's left edge. A hidden page's
// own index also gets a rectangle, so callers check IsHeadHidden themselves. On a bad index `head`
// is not written.
bool CBkTabCtrl::GetHeadRect(int index, RECT& head) const
{
    if (index < 0 || index >= static_cast<int>(m_pages.size()))
        return false;
    int before = 0;
    for (int i = 0; i < index; ++i) {
        if (!m_pages[i]->IsHeadHidden())
            ++before;
    }
    const SIZE size = GetHeadSize();
    head = {m_rect.left, m_rect.top, m_rect.left + size.cx, m_rect.top + size.cy};
    if (m_align == kAlignLeft)
        ::OffsetRect(&head, 0, before * (m_tabSpacing + size.cy) + m_tabPos);
    else
        ::OffsetRect(&head, before * (m_tabSpacing + size.cx) + m_tabPos, 0);
    return true;
}

// Without margins this is where the frame skin is drawn; with them it is the page area kept in
// m_frame. For a control of 400 by 300 at the origin with heads 24 high on top, `framepos` 2 and
// margins of 4, the frame starts at y = 26 and the page area runs from (4, 30) to (396, 296).
RECT CBkTabCtrl::ComputeFrame(bool withMargins) const
{
    const SIZE head = GetHeadSize();
    RECT frame = m_rect;
    if (m_align == kAlignLeft)
        frame.left += head.cx + m_framePos;
    else
        frame.top += head.cy + m_framePos;
    if (withMargins) {
        const BkStyle& style = GetStyle();
        ::InflateRect(&frame, -style.xMargin, -style.yMargin);
    }
    return frame;
}

void CBkTabCtrl::PlacePage(CBkTab& page)
{
    WINDOWPOS pos = {};
    pos.x = m_frame.left;
    pos.y = m_frame.top;
    // A control smaller than its heads and margins gives an inverted m_frame; the page then gets
    // size 0 rather than a negative one.
    pos.cx = std::max<LONG>(0, m_frame.right - m_frame.left);
    pos.cy = std::max<LONG>(0, m_frame.bottom - m_frame.top);
    SendElementMessage(&page, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

void CBkTabCtrl::OnWindowPosChangedTabs(const WINDOWPOS* pos)
{
    // The base goes first, because the frame and the heads are computed from m_rect.
    OnWindowPosChanged(pos);
    RepositionChildren();
}

void CBkTabCtrl::RepositionChildren()
{
    // m_frame has to be renewed before the loop, since PlacePage reads it. Pages that are not
    // shown are placed as well.
    m_frame = ComputeFrame(true);
    for (auto& page : m_pages)
        PlacePage(*page);
    PlaceHeads();
}

void CBkTabCtrl::PlaceHeads()
{
    for (size_t i = 0; i < m_heads.size(); ++i) {
        RECT head = {0, 0, 0, 0};
        // Heads can outnumber pages while DestroyPages runs, as the pages are taken out first.
        // Such a head gets an empty rectangle.
        if (!GetHeadRect(static_cast<int>(i), head))
            head = RECT{0, 0, 0, 0};
        m_heads[i]->Place(head);
    }
}

// The heads come first, then the selected page: with three pages, 0 to 2 are heads and 3 is the
// page. Without a selection there is nothing after the heads.
CBkWindow* CBkTabCtrl::GetAccessibleChild(size_t index)
{
    if (index < m_heads.size()) {
        // Head geometry follows the titles and skins; placed afresh for the reader.
        PlaceHeads();
        return m_heads[index].get();
    }
    return m_curSel >= 0 ? GetPage(static_cast<size_t>(m_curSel)) : nullptr;
}

// A child that is not one of the pages is ignored.
void CBkTabCtrl::RepositionChild(CBkWindow* child)
{
    for (auto& page : m_pages) {
        if (page.get() == child)
            PlacePage(*page);
    }
}

// All pages are compared before any of them is searched, so a page's own id wins over the same id
// on a control inside an earlier page.
CBkWindow* CBkTabCtrl::FindChildById(int id)
{
    for (auto& page : m_pages) {
        if (page->GetCmdID() == id)
            return page.get();
    }
    for (auto& page : m_pages) {
        if (CBkWindow* found = page->FindChildById(id))
            return found;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// tabctrl: selection and pointer

void CBkTabCtrl::InvalidateHead(int index)
{
    RECT head;
    // An index of -1 has no rectangle, so callers may pass "no head" without testing for it.
    if (GetHeadRect(index, head))
        NotifyInvalidate(head);
}

// Asks the owner first, then switches pages. True means the page is selected at the end, also when
// it was before; false means that the owner refused, the control is gone, or there is no such
// page.
bool CBkTabCtrl::SetCurSel(int index)
{
    // The owner may change the tree in its handler (reload the layout, remove
    // this control): after each notification the control looks itself up.
    const UINT self = m_handle;
    // Sent before the index is checked, so the owner also hears of requests for the current page
    // or for one that does not exist.
    const bool refused = BkSendValueChange(*this, BKNM_TAB_SELCHANGING, index, m_curSel);
    if (FindElement(self) != this || refused)
        return false;
    if (index == m_curSel)
        return true;
    // Counted after the notification, since the handler may have changed the pages.
    const int count = static_cast<int>(m_pages.size());
    if (index < 0 || index >= count)
        return false;
    // Both heads change their look, and both lie outside m_frame, which is repainted further down.
    InvalidateHead(m_curSel);
    InvalidateHead(index);
    if (m_curSel >= 0 && m_curSel < count)
        SendElementMessage(m_pages[m_curSel].get(), WM_SHOWWINDOW, FALSE);
    m_curSel = index;
    // Kept aside so the hover notification can wait until the new page is in place.
    const int oldHover = m_hover;
    if (m_hover == index)
        m_hover = -1;  // the selected head is never the hovered one
    SendElementMessage(m_pages[index].get(), WM_SHOWWINDOW, TRUE);
    PlacePage(*m_pages[index]);
    NotifyInvalidate(m_frame);
    // Last: nothing of the control is touched after it.
    if (oldHover != m_hover)
        BkSendValueChange(*this, BKNM_TAB_HOVERCHANGED, -1, oldHover);
    return true;
}

// The selected head is left out, so it can be neither hovered nor pressed. Where heads overlap
// because of a negative spacing, the lower index wins. Gaps and splitters give -1.
int CBkTabCtrl::HeadAt(POINT point) const
{
    for (int i = 0; i < static_cast<int>(m_pages.size()); ++i) {
        RECT head;
        if (i == m_curSel || m_pages[i]->IsHeadHidden() || !GetHeadRect(i, head))
            continue;
        if (::PtInRect(&head, point))
            return i;
    }
    return -1;
}

void CBkTabCtrl::OnLButtonDown(UINT /*keys*/, POINT point)
{
    const int index = HeadAt(point);
    // SetCurSel may lead to the control's removal, so nothing follows it.
    if (index >= 0)
        SetCurSel(index);
}

void CBkTabCtrl::OnMouseMove(UINT /*keys*/, POINT point)
{
    const int index = HeadAt(point);
    // Most moves stay on one head; they cause neither a repaint nor a notification.
    if (index == m_hover)
        return;
    const int old = m_hover;
    InvalidateHead(index);
    InvalidateHead(old);
    // Stored before the notification, so a handler that asks sees the new state and nothing of the
    // control is touched afterwards.
    m_hover = index;
    BkSendValueChange(*this, BKNM_TAB_HOVERCHANGED, index, old);
}

void CBkTabCtrl::OnMouseLeave()
{
    // Without a hovered head the owner is told nothing, so leaving twice sends one notification.
    if (m_hover < 0)
        return;
    const int old = m_hover;
    InvalidateHead(old);
    m_hover = -1;
    BkSendValueChange(*this, BKNM_TAB_HOVERCHANGED, -1, old);
}

void CBkTabCtrl::SetCursor()
{
    ::SetCursor(::LoadCursorW(nullptr, m_hover >= 0 ? IDC_HAND : IDC_ARROW));
}

UINT CBkTabCtrl::HitTest(int x, int y, DWORD flag)
{
    const POINT point = {x, y};
    if (!::PtInRect(&m_rect, point))
        return 0;
    // Heads, the frame and its margins belong to the control itself; only points in the page area
    // are offered to the page.
    if (!::PtInRect(&m_frame, point))
        return m_handle;
    CBkTab* page = GetPage(static_cast<size_t>(m_curSel));
    if (m_curSel < 0 || !page || (page->GetState() & kBkStateHidden))
        return m_handle;
    const UINT hit = page->HitTest(x, y, flag);
    // Empty space on the page falls back to the control, so a point inside it always has a target.
    return hit ? hit : m_handle;
}

// Real windows are not covered by what the control paints, so those on pages that are not selected
// have to be hidden explicitly.
void CBkTabCtrl::ShowRealWindows(bool show)
{
    const bool visible = show && IsVisibleDeep();
    for (const auto& page : m_pages)
        page->ShowRealWindows(visible && !(page->GetState() & kBkStateHidden));
}

void CBkTabCtrl::OnShowTabs(bool show, UINT /*status*/)
{
    SetVisible(show);
    // Only the selected page follows the control. Passing the message to the others would show all
    // pages at once.
    if (CBkTab* page = m_curSel >= 0 ? GetPage(static_cast<size_t>(m_curSel)) : nullptr)
        SendElementMessage(page, WM_SHOWWINDOW, show ? TRUE : FALSE);
}

// ---------------------------------------------------------------------------
// tabctrl: painting

bool CBkTabCtrl::RedrawRegion(HDC dc, HRGN region)
{
    if (!CBkWindow::RedrawRegion(dc, region))
        return false;
    CBkTab* page = m_curSel >= 0 ? GetPage(static_cast<size_t>(m_curSel)) : nullptr;
    // The page comes after the control, so it is painted over the frame.
    if (page && !(page->GetState() & kBkStateHidden))
        page->RedrawRegion(dc, region);
    return true;
}

// Draws the frame, then splitters and unselected heads in page order, and the selected head last.
// The DC's background mode, text colour and font are put back at the end, as others draw with the
// same DC.
void CBkTabCtrl::OnPaintTabs(HDC dc)
{
    const bool dpi = BkSkinDpiFlag(*this);
    if (CBkSkinBase* frame = BkFindSkin(m_frameSkin))
        frame->DrawScaled(dc, ComputeFrame(false), 0, dpi, 255);

    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = ::GetTextColor(dc);
    const BkStyle& style = GetStyle();
    COLORREF titleColor = m_tabText;
    // The first colour that is set wins: `tabtext`, then the control's own text colour, then the
    // one of its style.
    if (!BkIsColorSet(titleColor))
        titleColor = BkIsColorSet(m_crText) ? m_crText : style.crText;
    if (BkIsColorSet(titleColor))
        ::SetTextColor(dc, titleColor);
    // The control's own font for the titles, when it names one.
    HGDIOBJ oldFont = nullptr;
    if (HFONT font = GetFont(true))
        oldFont = ::SelectObject(dc, font);

    // Counts the visible heads, so that the last one gets no splitter even when hidden pages
    // follow it.
    int remaining = 0;
    for (auto& page : m_pages) {
        if (!page->IsHeadHidden())
            ++remaining;
    }
    CBkSkinBase* splitter = BkFindSkin(m_splitterSkin);
    for (int i = 0; i < static_cast<int>(m_pages.size()); ++i) {
        RECT head;
        if (m_pages[i]->IsHeadHidden() || !GetHeadRect(i, head))
            continue;
        // Three visible heads give two splitters: the count falls from 3 to 2 and then to 1, where
        // this test fails.
        if (splitter && remaining > 1) {
            --remaining;
            const SIZE image = splitter->GetSkinSize();
            RECT gap;
            if (m_align == kAlignLeft) {
                gap = {head.left, head.bottom, head.right, head.bottom + m_tabSpacing};
                // A negative spacing makes the heads overlap, and the gap then runs backwards; it
                // is put in order before its middle is taken.
                if (gap.top > gap.bottom)
                    std::swap(gap.top, gap.bottom);
                // The image keeps its own height, centred in the gap: with the head ending at 40,
                // a spacing of 10 and an image 4 high, it runs from 43 to 47.
                gap.top = (gap.top + gap.bottom) / 2 - image.cy / 2;
                gap.bottom = gap.top + image.cy;
            } else {
                gap = {head.right, head.top, head.right + m_tabSpacing, head.bottom};
                if (gap.left > gap.right)
                    std::swap(gap.left, gap.right);
                gap.left = (gap.left + gap.right) / 2 - image.cx / 2;
                gap.right = gap.left + image.cx;
            }
            splitter->DrawScaled(dc, gap, -1, dpi, 255);
        }
        // The selected head is skipped here and drawn after the loop, so that it lies on top where
        // heads overlap.
        if (i != m_curSel)
            PaintHead(dc, i, i == m_hover ? kBkTabHeadHover : kBkTabHeadNormal);
    }

    // The style's hover colour serves as the selected title's colour. Set only now, it does not
    // reach the other heads.
    if (BkIsColorSet(style.crHover))
        ::SetTextColor(dc, style.crHover);
    if (m_curSel >= 0 && m_curSel < static_cast<int>(m_pages.size()) && !m_pages[m_curSel]->IsHeadHidden())
        PaintHead(dc, m_curSel, kBkTabHeadSelected);

    if (oldFont)
        ::SelectObject(dc, oldFont);
    ::SetTextColor(dc, oldColor);
    ::SetBkMode(dc, oldMode);
}

void CBkTabCtrl::PaintHead(HDC dc, int index, int state)
{
    RECT head;
    if (!GetHeadRect(index, head))
        return;
    const bool dpi = BkSkinDpiFlag(*this);
    // A hook that returns true replaces the head's background only; icon and title are still drawn
    // over what it painted.
    const bool hookPainted = m_hook && m_hook->BeforeHead(*this, dc, head, index, state);
    if (!hookPainted) {
        if (CBkSkinBase* skin = BkFindSkin(m_tabSkin))
            skin->DrawScaled(dc, head, state, dpi, 255);
    }
    if (CBkSkinBase* icon = BkFindSkin(m_iconSkin)) {
        const SIZE size = icon->GetSkinSize();
        const RECT iconRect = {head.left + m_iconX, head.top + m_iconY,
                               head.left + m_iconX + ScaleValue(size.cx),
                               head.top + m_iconY + ScaleValue(size.cy)};
        // The page index picks the image, so hidden pages keep their place in the icon skin.
        icon->DrawScaled(dc, iconRect, index, dpi, 255);
    }
    // Called before the title offset is applied, so the hook gets the same rectangle as
    // BeforeHead. The title is drawn over its work.
    if (m_hook)
        m_hook->AfterHead(*this, dc, head, index, state);

    ::OffsetRect(&head, m_textX, m_textY);
    HGDIOBJ oldFont = nullptr;
    // Other heads keep the font that OnPaintTabs selected. The font belongs to the pool, so it is
    // only selected out again and not deleted.
    if (state == kBkTabHeadSelected && m_selFont)
        oldFont = ::SelectObject(dc, BkFontPool::Instance().GetFont(m_selFont, IsDpiAware()));
    DrawTitle(dc, m_pages[index]->GetTitle(), head);
    if (oldFont)
        ::SelectObject(dc, oldFont);
}

void CBkTabCtrl::DrawTitle(HDC dc, const std::wstring& title, RECT rect)
{
    // DrawVerticalTitle relies on this test: it reads the first character without checking that
    // there is one.
    if (title.empty())
        return;
    if (m_vertFont)
        DrawVerticalTitle(dc, title, rect);
    else
        DrawElementText(dc, title, rect, kTitleFormat);
}

void CBkTabCtrl::DrawVerticalTitle(HDC dc, const std::wstring& title, const RECT& rect)
{
    // One box per character (a surrogate pair is one), measured on its own,
    // stacked into a column as wide as the widest character and centred; each
    // character is centred in its box, so none is cut to another's width.
    struct Character {
        std::wstring text;
        SIZE size;
    };
    std::vector<Character> characters;
    LONG widest = 0;
    LONG total = 0;
    for (size_t i = 0; i < title.size();) {
        const size_t length = CharacterLength(title, i);
        Character character = {title.substr(i, length), {0, 0}};
        RECT measured = {0, 0, 0, 0};
        ::DrawTextW(dc, character.text.c_str(), static_cast<int>(length), &measured,
                    DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        character.size = {measured.right - measured.left, measured.bottom - measured.top};
        widest = std::max(widest, character.size.cx);
        total += character.size.cy;
        characters.push_back(std::move(character));
        i += length;
    }
    const LONG count = static_cast<LONG>(characters.size());
    const LONG x = (rect.left + rect.right) / 2 - widest / 2;
    const LONG boxHeight = characters.front().size.cy + 1;
    // Characters are one pixel apart, which adds count - 1 to the column. Three of height 16 make
    // 50 pixels; in a head from 0 to 100 they start at 25, 42 and 59.
    LONG y = (rect.top + rect.bottom) / 2 - (total + count - 1) / 2;
    for (const Character& character : characters) {
        const RECT box = {x, y, x + widest, y + boxHeight};
        DrawElementText(dc, character.text, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        y += character.size.cy + 1;
    }
}

}  // namespace BkWin
