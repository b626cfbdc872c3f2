// The list window family: CBkListWnd (tag "listwnd") stacks CBkListItem
// elements (tag "listitem") in a column or a row inside its own coordinate
// space, scrolls them with the wheel, its CBkWindowScollBar (tag
// "listscrollbar") and optionally by dragging the content, routes the mouse
// to the items and to their children itself and reports to the host with
// notification code 14. Items and the bar are hosted by a hidden message
// window of the list, which forwards their notifications and turns their
// repaint requests into the list's.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/core/bkdialog.h"
#include "ui/core/bkmsgmap.h"
#include "ui/elements/list/bklistextents.h"
#include "ui/elements/list/bklistmouse.h"
#include "ui/host/bkmsgwnd.h"
#include "ui/resources/bkbitmap.h"

class TiXmlElement;

namespace BkWin {

// Notification code of list and item events (WM_NOTIFY, wParam -1).
enum : UINT {
    BKNM_LIST_EVENT = 14,
};

// Events of BKNMLISTWND::event. The scroll bar and an item each have their
// own number for the same thing the list saw.
enum : int {
    kBkListBarClick = 1,
    kBkListBarLButtonDown = 2,
    kBkListBarRButtonUp = 3,
    kBkListBarRButtonDown = 4,
    kBkListBarMouseEnter = 5,
    kBkListBarMouseLeave = 6,
    kBkListBarDblClk = 7,
    kBkListItemMouseEnter = 21,
    kBkListItemLButtonDown = 22,
    kBkListItemClick = 23,
    kBkListItemRButtonDown = 24,
    kBkListItemRButtonUp = 25,
    kBkListItemMouseLeave = 26,
    kBkListItemDblClk = 27,
    kBkListChildMouseEnter = 101,
    kBkListChildLButtonDown = 102,
    kBkListChildClick = 103,
    kBkListChildRButtonDown = 104,
    kBkListChildRButtonUp = 105,
    kBkListChildMouseLeave = 106,
    kBkListChildDblClk = 107,
};

// Private messages of the family (values fixed).
enum : UINT {
    WM_BK_LIST_SCROLLCHANGED = 0x81F6,  // bar -> list: wParam the position change (new - old)
    WM_BK_LIST_ITEMINDEX = 0x81FA,      // item -> list: wParam an item handle; result its index or -1
    WM_BK_LIST_BARBUTTON = 0x81FB,      // bar -> list: wParam WM_LBUTTONDOWN or WM_LBUTTONUP
};

// Record of an event the list sends: header {host window, -1, 14}.
struct BKNMLISTWND {
    NMHDR hdr;
    int listId;
    int event;
    int itemIndex;          // -1 when the item is not in the list
    const char* listClass;  // "listwnd"
    int itemId;
    const char* itemClass;
};

// Record of an event an item sends about one of its children.
struct BKNMLISTITEM {
    BKNMLISTWND list;
    int childId;
    const char* childClass;
    int checked;   // 1 for a checked "check" element
    int uniqueId;  // that check element's unique id, else 0
};

// The list's side of its message window.
class IProcessMsgBack {
public:
    virtual bool ProcessMsgBack(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;

protected:
    ~IProcessMsgBack() = default;
};

class CBkListWnd;

// One of the three registered element mouse-tracking messages.
bool BkIsElementMouseMessage(UINT msg);

class CBkWindowScollBar : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("listscrollbar")

public:
    // Thumbs are never shorter than this, unless the bar itself is not
    // longer: then the thumb is half the bar.
    static constexpr int kMinThumb = 20;

    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    // CBkWindow:
    UINT HitTest(int x, int y, DWORD flag) override;
    bool RedrawRegion(HDC dc, HRGN region) override;
    // Out of the tree while there is nothing to scroll.
    DWORD GetAccessibleRole() override { return IsOff() ? 0 : ROLE_SYSTEM_SCROLLBAR; }
    std::wstring GetAccessibleValue() override { return std::to_wstring(m_position); }
    // In its list's space.
    RECT GetAccessibleRect() override;

    BK_ELEMENT_BEGIN_MSG_MAP(CBkWindowScollBar, CBkWindow)
        BK_MSG_ELEMENT_NCCALCSIZE(OnMeasure)
        BK_MSG_WM_WINDOWPOSCHANGED(Place)
        BK_MSG_WM_LBUTTONDOWN(OnLButtonDown)
        BK_MSG_WM_MOUSEMOVE(OnMouseMove)
        BK_MSG_WM_LBUTTONUP(OnLButtonUp)
        BK_MSG_WM_MOUSELEAVE(OnMouseLeave)
    BK_ELEMENT_END_MSG_MAP()

    // CBkWindowScollBar (slots 20 to 28):
    // maximum = total - page, the position clamped into it; shows the bar and
    // recalculates the thumb when something is left to scroll, else hides it.
    virtual void SetScrollInfo(int page, int total);
    // Moves the thumb by `pixels` (kept inside the bar) and the position with
    // it, and tells the list the change of position.
    virtual void ScrollByPixels(int pixels);
    virtual void RecalcThumb();
    virtual int PixelsToPos(int pixels) const;
    virtual int PosToPixels(int pos) const;

    // Sets the position when it lies within 0 to maximum; false otherwise.
    bool SetScrollPos(int pos);
    int GetScrollPos() const noexcept { return m_position; }
    int GetMaximum() const noexcept { return m_maximum; }
    int GetPage() const noexcept { return m_page; }
    int GetTotal() const noexcept { return m_total; }
    int GetThumbLength() const noexcept { return m_thumbLength; }
    const RECT& GetThumbRect() const noexcept { return m_thumb; }
    const RECT& GetTrackRect() const noexcept { return m_track; }
    int GetBarWidth() const noexcept { return m_barWidth; }
    int GetBarHeight() const noexcept { return m_barHeight; }
    int GetDragState() const noexcept { return m_dragState; }
    bool IsHorizontal() const noexcept { return m_horizontal; }
    void SetHorizontal(bool horizontal) noexcept { m_horizontal = horizontal; }
    bool IsPermanentHidden() const noexcept { return m_permanentHide != 0; }
    void SetPermanentHide(bool hide) noexcept { m_permanentHide = hide ? 1 : 0; }
    // Hidden (no scrolling left) or permanently hidden.
    bool IsOff() const noexcept { return (m_state & kBkStateHidden) || m_permanentHide; }

private:
    int BarLength() const;
    // The thumb's near and far edge along the axis.
    LONG& ThumbStart() { return m_horizontal ? m_thumb.left : m_thumb.top; }
    LONG& ThumbEnd() { return m_horizontal ? m_thumb.right : m_thumb.bottom; }
    int Along(POINT point) const { return m_horizontal ? point.x : point.y; }
    // (`barwidth`, `barheight`) whatever is offered.
    LRESULT OnMeasure(bool calcValidRects, SIZE* size);
    // The bar, its track 2 pixels wider and its thumb 2 pixels narrower
    // across the axis.
    void Place(WINDOWPOS* pos);
    void OnLButtonDown(UINT keys, POINT point);
    void OnMouseMove(UINT keys, POINT point);
    void OnLButtonUp(UINT keys, POINT point);
    void OnMouseLeave();
    void TellList(UINT msg, WPARAM wParam);
    void Paint(HDC dc);

    int m_maximum = 0;
    int m_position = 0;
    int m_page = 0;
    int m_total = 0;
    int m_thumbLength = 0;
    int m_dragState = 0;  // 0 none, 1 dragging the thumb, 2 pressed on the track
    int m_rectangleBar = 0;
    int m_barWidth = 11;
    int m_barHeight = 11;
    POINT m_lastPoint = {0, 0};
    RECT m_track = {0, 0, 0, 0};
    RECT m_thumb = {0, 0, 0, 0};
    std::string m_barSkin = "bk_scroll_bar";
    std::string m_backgroundSkin = "bk_scroll_bg";
    int m_permanentHide = 0;
    bool m_horizontal = false;
    DWORD m_colorBar = 0x32000000;
    DWORD m_colorBarHover = 0x64000000;
    DWORD m_colorBarBorder = 0;
};

class CBkListItem : public CBkDialog, private IBkListMouseOwner {
    BKOBJ_DECLARE_CLASS_NAME("listitem")

public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    // CBkWindow:
    // Its own handle inside its rectangle: the list routes to the children.
    UINT HitTest(int x, int y, DWORD flag) override;
    bool RedrawRegion(HDC dc, HRGN region) override;
    void SetCursor() override;
    DWORD GetAccessibleRole() override { return ROLE_SYSTEM_LISTITEM; }
    // Its own texts, without the children that are objects of their own
    // (its buttons), which a reader reaches and presses as its children.
    std::wstring GetAccessibleName() override;
    bool IsAccessibleLeaf() override { return false; }
    // In its list's space; empty (and off screen) while out of view.
    RECT GetAccessibleRect() override;
    LONG GetAccessibleState() override;
    // Children live in item space.
    void MapChildRect(const CBkWindow& child, RECT& rect) const override;
    // The press and the click record a mouse click on the child makes.
    bool ActivateAccessibleChild(CBkWindow& child) override;

    // Points arrive in list space; children get them in item space. An item
    // whose place the list has not brought up to date takes it first.
    BK_ELEMENT_BEGIN_MSG_MAP(CBkListItem, CBkDialog)
        if (uMsg != WM_WINDOWPOSCHANGED && uMsg != WM_NCCALCSIZE)
            TakePendingPlace();
        BK_MSG_ENTRY(BkIsElementMouseMessage(uMsg), lResult = OnElementMouse(uMsg, wParam, lParam))
        BK_MSG_ELEMENT_NCCALCSIZE(OnMeasure)
        BK_MSG_WM_WINDOWPOSCHANGED(OnPlaced)
        BK_MSG_ENTRY(CBkListMouseRouter::Routes(uMsg), lResult = OnRoutedMouse(uMsg, wParam, lParam))
        BK_MESSAGE_HANDLER(WM_MOUSEWHEEL, OnMouseWheel)
    BK_ELEMENT_END_MSG_MAP()

    // CBkContainerWnd: children live in item space, (0, 0) at the item's corner.
    void RepositionChildren() override;
    void RepositionChild(CBkWindow* child) override;

    // CBkListItem (slot 29): the child under an item-space point, else 0.
    virtual UINT HitTestChildren(int x, int y, DWORD flag);

    int GetItemWidth() const noexcept { return m_width; }
    int GetItemHeight() const noexcept { return m_height; }
    bool IsViewVisible() const noexcept { return m_viewVisible != 0; }
    // Set by the list while it places the item.
    void SetViewVisible(bool visible) noexcept { m_viewVisible = visible ? 1 : 0; }
    bool AreChildrenDirty() const noexcept { return m_childrenDirty; }
    // Counts the times the children were positioned (for checks of lazy layout).
    int GetChildLayoutCount() const noexcept { return m_childLayouts; }
    CBkWindow* GetHoveredChild() const;
    CBkWindow* GetPressedChild() const;

private:
    friend class CBkListWnd;

    // IBkListMouseOwner: children in item space; events only for children
    // with an id; a click on a child with `href` opens it instead.
    UINT MouseHitTest(POINT point) override;
    void MouseNotify(BkListMouseEvent event, CBkWindow& child) override;
    void MouseStateChanged(CBkWindow& child) override;
    HWND MouseHostWindow() const override { return m_hostWnd; }

    CBkListWnd* GetList() const;
    // Lists place the items out of view only when something asks for them.
    void TakePendingPlace();
    // The item's `width` by `height`.
    LRESULT OnMeasure(bool calcValidRects, SIZE* size);
    // Takes the record's rectangle; with a new size or without
    // kBkWindowPosExact the children must be laid out again, which happens
    // only while the item is in view.
    void OnPlaced(WINDOWPOS* pos);
    POINT ToItem(POINT listPoint) const { return {listPoint.x - m_rect.left, listPoint.y - m_rect.top}; }
    void Notify(int event, CBkWindow& child);
    // The mouse among the children, in item space.
    LRESULT OnRoutedMouse(UINT msg, WPARAM wParam, LPARAM lParam);
    // Wheel turns over an item scroll its list.
    LRESULT OnMouseWheel(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnElementMouse(UINT msg, WPARAM wParam, LPARAM lParam);

    int m_height = 0;
    int m_width = 0;
    int m_viewVisible = 0;
    bool m_childrenDirty = true;
    int m_childLayouts = 0;
    CBkListMouseRouter m_mouse{*this};
    // Kept by the list: the item's index in it, and the layout its
    // rectangle is from (0: none yet).
    size_t m_listIndex = 0;
    uint64_t m_placedLayout = 0;
};

// A parsed item document that lists copy their items from: parse the XML
// once, then add as many items as the data has and fill each one by id.
class CBkListItemTemplate {
public:
    CBkListItemTemplate();
    ~CBkListItemTemplate();
    CBkListItemTemplate(const CBkListItemTemplate&) = delete;
    CBkListItemTemplate& operator=(const CBkListItemTemplate&) = delete;

    // A document whose root is the item, e.g.
    // <listitem height="24"><text id="1" pos="4,0,-4,-0"/></listitem>;
    // false when it does not parse.
    bool Parse(const std::string& xml);
    const TiXmlElement* Root() const;

private:
    struct Document;
    std::unique_ptr<Document> m_document;
};

class CBkListWnd : public CBkDialog, public IProcessMsgBack, private IBkMsgWndHandler, private IBkListMouseOwner {
    BKOBJ_DECLARE_CLASS_NAME("listwnd")

public:
    CBkListWnd();
    ~CBkListWnd() override;

    // CBkObject:
    // The dialog's loading (items only), then the scroll bar of `scrollclass`.
    bool Load(const TiXmlElement* xml) override;
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    // CBkWindow:
    // The host sees the list as one element; the list routes inside.
    UINT HitTest(int x, int y, DWORD flag) override;
    bool RedrawRegion(HDC dc, HRGN region) override;
    DWORD GetAccessibleRole() override { return ROLE_SYSTEM_LIST; }
    // Every item, resolved when asked for (a list may hold thousands), then the bar.
    size_t GetAccessibleChildCount() override { return GetItemCount() + 1; }
    CBkWindow* GetAccessibleChild(size_t index) override;
    // An item that is not whole in view scrolls to the list's near edge.
    void RevealChildRect(const CBkWindow& child, const RECT& rect) override;
    // Items are in the list's view space.
    void MapChildRect(const CBkWindow& child, RECT& rect) const override;

    // Points arrive in host coordinates; items and the bar get list space.
    BK_ELEMENT_BEGIN_MSG_MAP(CBkListWnd, CBkDialog)
        BK_MSG_ENTRY(BkIsElementMouseMessage(uMsg), lResult = OnElementMouse(uMsg, wParam, lParam))
        BK_MSG_WM_WINDOWPOSCHANGED(OnPositioned)
        BK_MESSAGE_HANDLER(WM_MOUSEWHEEL, OnMouseWheel)
        BK_MSG_ENTRY(CBkListMouseRouter::Routes(uMsg), lResult = OnRoutedMouse(uMsg, wParam, lParam))
        BK_MESSAGE_HANDLER(WM_BK_LIST_SCROLLCHANGED, OnScrollChanged)
        BK_MESSAGE_HANDLER(WM_BK_LIST_ITEMINDEX, OnItemIndex)
        BK_MESSAGE_HANDLER(WM_BK_LIST_BARBUTTON, OnBarButton)
    BK_ELEMENT_END_MSG_MAP()

    // Only the list itself: items and the bar keep the message window.
    void SetHostWindow(HWND wnd) override;
    void SetCursor() override;

    // CBkContainerWnd:
    void RepositionChildren() override;
    void RepositionChild(CBkWindow* child) override;
    void OnChildAttributeChanged(CBkWindow* child, const char* name) override;

    // CBkDialog: keeps only the list items among the children.
    bool LoadChildren(const TiXmlElement* first) override;

    // IProcessMsgBack: the message window's messages.
    bool ProcessMsgBack(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // CBkListWnd (slots 26 to 37):
    virtual void ForwardWheel(UINT msg, WPARAM wParam, LPARAM lParam);
    // Given each item's index exactly once: the items in that order, true.
    // Anything else (a repeated, missing or foreign index) changes nothing:
    // false.
    virtual bool ReorderItems(const std::vector<int>& indices);
    virtual bool SetScrollPos(int pos, bool relayout);
    virtual void EnsureItemVisible(int index);
    // position = offset - the content's near edge, clamped.
    virtual void ScrollTo(int offset, bool relayout);
    virtual void ScrollBy(int delta);
    virtual void RelayoutItems(bool sizeChanged);
    virtual std::unique_ptr<CBkWindow> CreateItem(const char* tag);
    // Sum of the items' widths and of their heights.
    virtual SIZE MeasureItems();
    // The bar, then the items from the last to the first, at a list-space point.
    virtual UINT HitTestLocal(int x, int y, DWORD flag);

    // Filling from data: items copied from a template, no XML text per item.
    // `fill` (may be empty) sets up each new item, e.g. the texts of its
    // children by id, before the list lays out once.
    // Adding at the end lays out only what the new item changes.
    CBkListItem* AddItem(const CBkListItemTemplate& tpl);
    CBkListItem* InsertItem(size_t index, const CBkListItemTemplate& tpl);
    size_t AddItems(const CBkListItemTemplate& tpl, size_t count,
                    const std::function<void(CBkListItem& item, size_t index)>& fill);
    // Removes and destroys the item; false for an index that names none.
    bool RemoveItem(size_t index);
    void ClearItems();

    // Bulk edits: while suspended (calls nest) the list neither measures nor
    // places its items; the last ResumeLayout lays out once if anything
    // asked for it meanwhile. Items keep their old places until then.
    void SuspendLayout() noexcept { ++m_suspended; }
    void ResumeLayout();
    bool IsLayoutSuspended() const noexcept { return m_suspended > 0; }

    size_t GetItemCount() const noexcept { return m_children.size(); }
    // The item, in its place of the last layout (an item out of view takes
    // it now: logically the list's state does not change).
    CBkListItem* GetItem(size_t index) const;
    // The index of the item with this handle, else -1.
    int GetItemIndex(UINT handle) const;
    CBkWindowScollBar* GetScrollBar() const noexcept { return m_scrollBar.get(); }
    HWND GetMessageWindow() const noexcept { return m_msgWnd.GetHwnd(); }
    int GetScrollPos() const noexcept;
    const RECT& GetContentRect() const noexcept { return m_content; }
    SIZE GetContentExtent() const noexcept { return m_extent; }
    int GetFirstVisible() const noexcept { return m_firstVisible; }
    int GetLastVisible() const noexcept { return m_lastVisible; }
    bool IsHorizontal() const noexcept { return m_layout == 1; }
    int GetWheelRemainder() const noexcept { return m_wheelRemainder; }
    CBkWindow* GetHoveredElement() const;
    CBkWindow* GetPressedElement() const;

    // Sends the record of an event about one of this list's items (or its bar).
    void NotifyItemEvent(int event, CBkWindow* element);
    // The list's host-client rectangle of a list-space one (clipped to the list).
    RECT ToHost(const RECT& listRect) const;

private:
    // IBkMsgWndHandler:
    LRESULT OnMsgWndMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    // IBkListMouseOwner: the bar and the items in list space.
    UINT MouseHitTest(POINT point) override { return HitTestLocal(point.x, point.y, 1); }
    void MouseNotify(BkListMouseEvent event, CBkWindow& element) override;
    void MouseStateChanged(CBkWindow& element) override;
    HWND MouseHostWindow() const override { return m_hostWnd; }

    friend class CBkListItem;

    void CreateScrollBar();
    // The list becomes the item's parent and host; `index` is where it goes.
    void TakeItem(CBkListItem& item, size_t index);
    // Gives the items from `first` on their indices again.
    void Reindex(size_t first);
    // The item at `index` when it is this list's, else null.
    CBkListItem* ItemAt(size_t index) const;
    CBkListItem* ItemOf(const CBkWindow* element) const;
    // Leaves the item out of measuring and layout (hidden, with
    // `poschild_while_hide` 0).
    bool IsSkipped(const CBkWindow& item) const;
    // The item's measured length along the axis and across it.
    void MeasureInto(size_t index);
    // Measures every item again.
    void RebuildExtents();
    // RelayoutItems from the measured extents: the bar, the content
    // rectangle and the items' places.
    void LayoutFromExtents(bool sizeChanged);
    // An item's measure changed (or it was shown or hidden): the layout
    // from that item's new extents alone.
    void RelayoutAfterItemChange(CBkWindow* child);
    // Places the items that meet the view now or did at the last layout;
    // the rest take their places when asked for. Then a repaint request.
    void PlaceItems(UINT flags);
    // The item's record of the current layout (it starts `start` pixels
    // into the content).
    void PlaceItem(CBkListItem& item, int64_t start, UINT flags);
    // An item out of view takes its place of the current layout.
    void TakePendingPlace(CBkListItem& item);
    // Every item takes its place (before hit tests outside the view).
    void PlaceAllPending();
    // A repaint request for the whole list, unless one is still unpainted.
    void RequestRepaint();
    // Moves the content by `move` pixels along the axis, clamped to both
    // ends; returns the move made.
    int MoveContent(int move);
    // After the bar's position changed from `oldPos`: the content follows;
    // a full relayout when asked for, else the items are placed again.
    void FollowScrollPos(int oldPos, bool relayout);
    int ViewLength() const;
    POINT ToList(POINT hostPoint) const { return {hostPoint.x - m_rect.left, hostPoint.y - m_rect.top}; }
    int Along(POINT point) const { return IsHorizontal() ? point.x : point.y; }
    LRESULT OnMouseWheel(UINT msg, WPARAM wParam, LPARAM lParam);
    // The mouse among the bar and the items, in list space; content
    // dragging takes the left button and the moves first.
    LRESULT OnRoutedMouse(UINT msg, WPARAM wParam, LPARAM lParam);
    // A move while the content is dragged; false when no drag is on (yet).
    bool DragMove(POINT point);
    // Something lies beyond the view.
    bool CanScroll() const noexcept { return m_scrollBar && m_scrollBar->GetMaximum() > 0; }
    LRESULT OnElementMouse(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnScrollChanged(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnItemIndex(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnBarButton(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnPositioned(WINDOWPOS* pos);
    void Paint(HDC dc, HRGN region);
    // Removed items may still be running one of their handlers (a removal
    // from inside an event): they are destroyed from the message loop.
    void RetireItem(std::unique_ptr<CBkWindow> item);

    CBkMsgWnd m_msgWnd;
    std::unique_ptr<CBkWindowScollBar> m_scrollBar;
    std::string m_scrollClass = "listscrollbar";
    int m_externLine = 1;
    int m_showScrollBar = 1;
    int m_scrollByWheel = 1;
    int m_scrollByDrag = 0;
    int m_wheelMove = 0;
    int m_layout = 0;
    int m_posChildWhileHide = 1;
    RECT m_content = {0, 0, 0, 0};
    SIZE m_extent = {0, 0};
    int m_firstVisible = -1;
    int m_lastVisible = -1;
    CBkListMouseRouter m_mouse{*this};
    int m_wheelRemainder = 0;
    bool m_dragPressed = false;
    bool m_dragMoved = false;
    POINT m_dragPoint = {0, 0};
    std::vector<std::unique_ptr<CBkWindow>> m_retired;
    CBkBitmap m_surface;
    // The items' lengths, by index, as last measured.
    CBkListExtents m_extents;
    // Layouts are numbered; an item whose number is older is placed when
    // asked for. Items placed before m_dirtyLayoutNumber must lay out their
    // children again (a layout changed their size or asked for it).
    uint64_t m_layoutNumber = 0;
    uint64_t m_dirtyLayoutNumber = 0;
    int m_placedCross = -1;  // the content's extent across the axis at the last layout
    bool m_allPlaced = true;
    // The items the last layout found in view (handles).
    std::vector<UINT> m_inView;
    bool m_repaintRequested = false;
    RECT m_requestedRect = {0, 0, 0, 0};
    int m_suspended = 0;
    bool m_relayoutPending = false;
    bool m_pendingSizeChanged = false;
};

}  // namespace BkWin
