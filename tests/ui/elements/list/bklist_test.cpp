// Lists inside a real host window, driven by posted mouse messages and by the
// list's own operations: layout and scrolling figures, lazy child layout,
// event records and their order, filling from data, and bad input.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "tests/ui/elements/list/listhost.h"
#include "ui/elements/list/bklist.h"

namespace BkWin {
namespace {

// A 200 x 100 list (id 100) at (10, 10) of the body; items are 20 high, with
// a child block (id 7) at (10, 2)-(60, 18) of each item.
constexpr int kListX = 10;
// Mouse and paint points are client coordinates, while item and bar rectangles count from the
// list's corner. Client (100, 50) is therefore (90, 40) in the list, which is item 2 when
// unscrolled.
constexpr int kListY = 10;
// Item and child have different colours, and the fixture turns odd items red, so a single painted
// pixel tells which element is there.
const char* const kItemTemplate =
    "<listitem height=\"20\" crbg=\"0000FF\"><dlg id=\"7\" pos=\"10,2,60,18\" crbg=\"00FF00\"/></listitem>";

// An item whose child (id 8) keeps 4 pixels from the item's right edge.
const char* const kStretchTemplate = "<listitem height=\"20\"><dlg id=\"8\" pos=\"10,2,-4,18\"/></listitem>";

// The attributes go unchanged into the listwnd tag and the items become its children, so both must
// be valid markup.
std::string Document(const std::string& listAttributes, const std::string& items = "",
                     const std::string& listPos = "10,10,210,110")
{
    return "<layer width=\"300\" height=\"200\"><body crbg=\"FFFFFF\">"
           "<listwnd id=\"100\" pos=\"" + listPos + "\" " + listAttributes + ">" + items +
           "</listwnd></body></layer>";
}

// Each test calls Open itself instead of relying on a SetUp, because item count, list attributes
// and inline items differ from test to test.
class ListInHost : public ::testing::Test {
protected:
    // Opens the document and fills its list with `count` template items
    // whose ids are 1000 + index; odd items are red.
    void Open(size_t count, const std::string& listAttributes = "", const std::string& items = "")
    {
        ASSERT_TRUE(host.LoadLayout(Document(listAttributes, items, listPos)));
        window = host.Create(nullptr);
        ASSERT_NE(window, nullptr);
        ShowForPostedInput(window);
        list = dynamic_cast<CBkListWnd*>(host.FindElementByCmdId(100));
        ASSERT_NE(list, nullptr);
        // The template is parsed even when no items are asked for, since some tests add items from
        // it later.
        ASSERT_TRUE(tpl.Parse(kItemTemplate));
        // With a count of 0 the list keeps just the items written in the document, or none.
        if (count) {
            list->AddItems(tpl, count, [](CBkListItem& item, size_t index) {
                item.SetCmdID(1000 + static_cast<int>(index));
                if (index % 2)
                    item.SetAttribute("crbg", "FF0000", false);
            });
        }
        ::UpdateWindow(window);
        // Painting and pending messages are finished before the records are cleared, so a test
        // starts with an empty record list.
        PumpMessages();
        host.listEvents.clear();
    }
    void TearDown() override { CloseTestWindow(window); }
    // Moves that belong to a drag must pass MK_LBUTTON in keys, as the system would while the
    // button is down.
    void Mouse(UINT message, int x, int y, WPARAM keys = 0) { PostMouse(window, message, x, y, keys); }
    // Posts a wheel message over the list (the host sends it to the hovered element).
    void Wheel(int delta)
    {
        ::PostMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
                       MAKELPARAM(100, 100));
        // The message is only posted, so it is pumped here; tests read the position straight after
        // the call. They also need a mouse move over the list first, or there is no hovered
        // element to receive it.
        PumpMessages();
    }
    int Pos() const { return list->GetScrollPos(); }
    // Polls for up to 2000 and forces painting on each try, because a change may reach the bitmap
    // later than the call that caused it. The point is in client coordinates and the colour is
    // 0xRRGGBB.
    bool PaintedBecomes(int x, int y, DWORD rgb)
    {
        return PumpUntil([&] {
            ::UpdateWindow(window);
            return OffscreenRgb(host, x, y) == rgb;
        }, 2000);
    }
    std::vector<int> Events() const { return EventNumbers(host.listEvents); }

    // Adds `count` items of the stretching template, ids 2000 + index.
    void AddStretchItems(size_t count)
    {
        CBkListItemTemplate stretch;
        ASSERT_TRUE(stretch.Parse(kStretchTemplate));
        // The index handed to the callback counts from the start of the list, not of this call.
        // With 3 items present the first new one gets index 3, and 3 - 3 gives id 2000 again.
        const size_t base = list->GetItemCount();
        list->AddItems(stretch, count,
                       [base](CBkListItem& item, size_t index) { item.SetCmdID(2000 + static_cast<int>(index - base)); });
    }
    // The result is relative to the item, not to the list, so scrolling does not change it. Item
    // and child must exist, as neither pointer is checked.
    LONG ChildRight(size_t index, int childId) { return list->GetItem(index)->FindChildById(childId)->GetRect().right; }
    std::vector<int> ItemIds() const
    {
        std::vector<int> ids;
        for (size_t i = 0; i < list->GetItemCount(); ++i)
            ids.push_back(list->GetItem(i)->GetCmdID());
        return ids;
    }
    // A press at a client point, one move by (dx, dy) and the release there.
    void PressMoveRelease(int x, int y, int dx, int dy)
    {
        // The move comes first so that the item is hovered when the press arrives. The release
        // repeats the end point and so adds no distance.
        Mouse(WM_MOUSEMOVE, x, y);
        Mouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, x + dx, y + dy, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, x + dx, y + dy);
    }
    int Count(int event) const
    {
        const std::vector<int> events = Events();
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    // Read by Open when it builds the document, so a test that wants another size must set it
    // before that call.
    std::string listPos = "10,10,210,110";
    CListTestHost host;
    HWND window = nullptr;
    // Points into the element tree held by the host; it is null until Open has found the list.
    CBkListWnd* list = nullptr;
    CBkListItemTemplate tpl;
};

TEST_F(ListInHost, WheelDeltasBelowANotchAddUpBeforeTheListScrolls)
{
    Open(5000);
    Mouse(WM_MOUSEMOVE, 100, 50);
    Wheel(-40);
    EXPECT_EQ(Pos(), 0);
    Wheel(-40);
    EXPECT_EQ(Pos(), 0);
    // The third -40 completes -120: the list moves 65 pixels at once and nothing is left over for
    // the next turn.
    Wheel(-40);
    EXPECT_EQ(Pos(), 65);
    EXPECT_EQ(list->GetWheelRemainder(), 0);
    // Item 3 (60-80, red) is now at the view's top; painted through the list's bitmap.
    EXPECT_TRUE(PaintedBecomes(kListX + 100, kListY + 2, 0xFF0000));
    // Row 16 of the view is content row 65 + 16 = 81, which belongs to item 4 (80-100), an even
    // and therefore blue item.
    EXPECT_TRUE(PaintedBecomes(kListX + 100, kListY + 16, 0x0000FF));
    Wheel(120);
    EXPECT_EQ(Pos(), 0);
    // Up at the top scrolls nothing and keeps the position.
    Wheel(120);
    EXPECT_EQ(Pos(), 0);
}

TEST_F(ListInHost, FixedWheelStepAndWheelOff)
{
    Open(50, "wheelmove=\"7\"");
    Mouse(WM_MOUSEMOVE, 100, 50);
    // With a fixed step the size of the delta does not matter: -1 moves 7 pixels and so does the
    // -120 below, giving 14.
    Wheel(-1);
    EXPECT_EQ(Pos(), 7);
    EXPECT_EQ(SendElementMessage(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), 1);
    EXPECT_EQ(Pos(), 14);
    list->SetAttribute("scrollbymousewhell", "0", false);
    // With the wheel switched off the message still counts as handled (1), but the position stays
    // at 14.
    EXPECT_EQ(SendElementMessage(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), 1);
    EXPECT_EQ(Pos(), 14);
}

TEST_F(ListInHost, TheEndPositionMeetsTheViewsBottomExactly)
{
    Open(5000);
    // ScrollTo limits a distance that is too large, so INT_MAX ends at the last valid position,
    // 100000 - 100 = 99900.
    list->ScrollTo(INT_MAX, true);
    EXPECT_EQ(Pos(), 5000 * 20 - 100);
    EXPECT_EQ(list->GetItem(4999)->GetRect().bottom, 100);
    EXPECT_EQ(list->GetLastVisible(), 4999);
    // Past the end and past the start.
    Mouse(WM_MOUSEMOVE, 100, 50);
    Wheel(-120);
    EXPECT_EQ(Pos(), 5000 * 20 - 100);
    // ScrollBy has the sign of a wheel delta: negative goes towards the end, where the list
    // already is, and positive goes back to the start. Both extremes stop at the limits.
    list->ScrollBy(-1000000);
    EXPECT_EQ(Pos(), 5000 * 20 - 100);
    list->ScrollBy(INT_MAX);
    EXPECT_EQ(Pos(), 0);
    EXPECT_EQ(list->GetItem(0)->GetRect().top, 0);
    // Unlike ScrollTo, SetScrollPos refuses a position out of range instead of limiting it. The
    // next line tries 99901, one past the maximum.
    EXPECT_FALSE(list->SetScrollPos(-1, true));
    EXPECT_FALSE(list->SetScrollPos(5000 * 20 - 99, true));
    EXPECT_TRUE(list->SetScrollPos(40, true));
    EXPECT_EQ(list->GetItem(2)->GetRect().top, 0);
    // Item 10 starts at 200, outside the view of 40 to 140, and is brought to the view's top.
    list->EnsureItemVisible(10);
    EXPECT_EQ(list->GetItem(10)->GetRect().top, 0);
    EXPECT_EQ(Pos(), 200);
}

TEST_F(ListInHost, ThumbOfAThousandPixelsInAHundredIsTwentyLongAndStaysInTheTrack)
{
    Open(50);
    CBkWindowScollBar* bar = list->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->IsOff());
    // In proportion the thumb would be 100 * 100 / 1000 = 10 pixels; a minimum of 20 applies
    // instead.
    EXPECT_EQ(bar->GetThumbLength(), 20);
    EXPECT_EQ(bar->GetThumbRect().top, 0);
    EXPECT_EQ(bar->GetRect().left, 200 - 11);
    list->ScrollTo(INT_MAX, true);
    EXPECT_EQ(bar->GetThumbRect().bottom, 100);
    // A 20-pixel thumb in a bar of 100 leaves 80 pixels of travel, so its top is at 80 when the
    // list is at its end.
    EXPECT_EQ(bar->GetThumbRect().top, 80);
}

TEST_F(ListInHost, ItemsOutOfViewNeverLayOutTheirChildren)
{
    Open(5000);
    EXPECT_EQ(list->GetFirstVisible(), 0);
    // Items 0 to 4 fill the 100 pixels exactly, yet item 5, which starts right at the bottom edge,
    // counts as visible too.
    EXPECT_EQ(list->GetLastVisible(), 5);
    CBkListItem* last = list->GetItem(4999);
    EXPECT_FALSE(last->IsViewVisible());
    // An item that was never in view has had no child layout, so its child still has an empty
    // rectangle. This keeps filling thousands of items cheap.
    EXPECT_EQ(last->GetChildLayoutCount(), 0);
    EXPECT_TRUE(::IsRectEmpty(&last->FindChildById(7)->GetRect()));
    EXPECT_EQ(list->GetItem(0)->GetChildLayoutCount(), 1);
    // The child's rectangle is relative to its item and matches the template's pos.
    const RECT first = list->GetItem(0)->FindChildById(7)->GetRect();
    EXPECT_EQ(first.left, 10);
    EXPECT_EQ(first.top, 2);
    Mouse(WM_MOUSEMOVE, 100, 50);
    for (int i = 0; i < 5; ++i)
        Wheel(-120);
    // Five notches reach only 5 * 65 = 325, far from the last item at 99980.
    EXPECT_EQ(last->GetChildLayoutCount(), 0);
    list->EnsureItemVisible(4999);
    EXPECT_TRUE(last->IsViewVisible());
    // Coming into view lays out the children exactly once; the small scroll below must not do it
    // again.
    EXPECT_EQ(last->GetChildLayoutCount(), 1);
    EXPECT_FALSE(list->GetItem(0)->IsViewVisible());
    // Scrolling moves items but leaves their children where they are.
    list->ScrollBy(20);
    EXPECT_EQ(last->GetChildLayoutCount(), 1);
}

TEST_F(ListInHost, ItemAndChildEventsComeInOrderWithTheirFields)
{
    Open(5000);
    // The child block of item 1 is at client (20..70, 32..48).
    Mouse(WM_MOUSEMOVE, 30, 40);
    // The child's record comes before its item's, and the press and the click below keep that
    // order. Code that handles a child event can count on the item event still to come.
    EXPECT_EQ(host.listEvents, (std::vector<ListEvent>{{100, kBkListChildMouseEnter, 1, 1001, 7},
                                                       {100, kBkListItemMouseEnter, 1, 1001, 0}}));
    EXPECT_EQ(host.lastListClass, "listwnd");
    EXPECT_EQ(host.lastItemClass, "listitem");
    host.listEvents.clear();
    Mouse(WM_LBUTTONDOWN, 30, 40, MK_LBUTTON);
    EXPECT_EQ(host.listEvents, (std::vector<ListEvent>{{100, kBkListChildLButtonDown, 1, 1001, 7},
                                                       {100, kBkListItemLButtonDown, 1, 1001, 0}}));
    EXPECT_EQ(host.lastSender, window);
    host.listEvents.clear();
    Mouse(WM_LBUTTONUP, 30, 40);
    EXPECT_EQ(host.listEvents, (std::vector<ListEvent>{{100, kBkListChildClick, 1, 1001, 7},
                                                       {100, kBkListItemClick, 1, 1001, 0}}));
    host.listEvents.clear();
    // Off the child, then to the next item.
    Mouse(WM_MOUSEMOVE, 150, 40);
    // The pointer is still on item 1, so leaving the child reports neither a leave nor a new enter
    // for the item.
    EXPECT_EQ(Events(), (std::vector<int>{kBkListChildMouseLeave}));
    host.listEvents.clear();
    Mouse(WM_MOUSEMOVE, 150, 55);
    // Between items the old one's leave comes before the new one's enter.
    EXPECT_EQ(Events(), (std::vector<int>{kBkListItemMouseLeave, kBkListItemMouseEnter}));
    EXPECT_EQ(host.listEvents.back().itemIndex, 2);
    host.listEvents.clear();
    // x 150 lies off the child, so these three messages produce item records only.
    Mouse(WM_RBUTTONDOWN, 150, 55);
    Mouse(WM_RBUTTONUP, 150, 55);
    Mouse(WM_LBUTTONDBLCLK, 150, 55);
    EXPECT_EQ(Events(), (std::vector<int>{kBkListItemRButtonDown, kBkListItemRButtonUp, kBkListItemDblClk}));
}

TEST_F(ListInHost, ItemRecordsCarryTheStateAndUniqueIdOfACheckBox)
{
    // The check box covers client (20..110, 15..35) and the plain child (130..160, 15..35), which
    // is where the points below aim.
    Open(0, "", "<listitem id=\"1\" height=\"30\"><check id=\"8\" pos=\"10,5,100,25\" unique_id=\"77\">c</check>"
                "<dlg id=\"9\" pos=\"120,5,150,25\"/></listitem>");
    Mouse(WM_MOUSEMOVE, 30, 25);
    Mouse(WM_LBUTTONDOWN, 30, 25, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 30, 25);
    const auto click = std::find_if(host.listEvents.begin(), host.listEvents.end(),
                                    [](const ListEvent& e) { return e.event == kBkListChildClick; });
    ASSERT_NE(click, host.listEvents.end());
    // The record comparison covers list, event, index, item id and child id; the check state and
    // unique id are tested separately.
    EXPECT_EQ(*click, (ListEvent{100, kBkListChildClick, 0, 1, 8}));
    EXPECT_EQ(click->checked, 1) << "the release toggled the box before the record";
    EXPECT_EQ(click->uniqueId, 77);
    host.listEvents.clear();
    Mouse(WM_MOUSEMOVE, 140, 25);  // onto the plain child: no check fields
    ASSERT_FALSE(host.listEvents.empty());
    // The leave record still describes the check box being left, including its state. The enter
    // record for child 9 comes last and has both extra fields at 0.
    EXPECT_EQ(host.listEvents.front(), (ListEvent{100, kBkListChildMouseLeave, 0, 1, 8}));
    EXPECT_EQ(host.listEvents.front().checked, 1);
    EXPECT_EQ(host.listEvents.back().childId, 9);
    EXPECT_EQ(host.listEvents.back().checked, 0);
    EXPECT_EQ(host.listEvents.back().uniqueId, 0);
}

TEST_F(ListInHost, ReleaseOverAnotherItemReportsLeaveNotClick)
{
    Open(5000);
    Mouse(WM_MOUSEMOVE, 150, 15);
    Mouse(WM_LBUTTONDOWN, 150, 15, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 150, 55, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 150, 55);
    const std::vector<int> events = Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), kBkListItemClick), 0);
    ASSERT_FALSE(host.listEvents.empty());
    // The leave names item 0, where the press began, and is the last record, so item 2 under the
    // pointer reports nothing after it.
    EXPECT_EQ(host.listEvents.back(), (ListEvent{100, kBkListItemMouseLeave, 0, 1000, 0}));
    // The release ends the press even though it happened over another item.
    EXPECT_EQ(list->GetPressedElement(), nullptr);
}

TEST_F(ListInHost, DraggingTheContentScrollsByTheDistanceAndIsNoClick)
{
    Open(5000, "scrollbymousedragmove=\"1\"");
    Mouse(WM_MOUSEMOVE, 100, 80);
    Mouse(WM_LBUTTONDOWN, 100, 80, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 100, 65, MK_LBUTTON);
    // Two moves of 15 upwards add up to exactly 30, so the distance is the same however many moves
    // the drag is split into.
    Mouse(WM_MOUSEMOVE, 100, 50, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 100, 50);
    EXPECT_EQ(Pos(), 30);
    const std::vector<int> events = Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), kBkListItemClick), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), kBkListChildClick), 0);
    // Dragging back past the start stops at 0.
    Mouse(WM_LBUTTONDOWN, 100, 20, MK_LBUTTON);
    // The pointer goes down 70 pixels but the list is only 30 from its start, so it stops there.
    Mouse(WM_MOUSEMOVE, 100, 90, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 100, 90);
    EXPECT_EQ(Pos(), 0);
}

TEST_F(ListInHost, ThumbAndTrackDragging)
{
    Open(50);  // 1000 in 100: maximum 900, thumb 20, 80 pixels of travel
    CBkWindowScollBar* bar = list->GetScrollBar();
    const int barX = kListX + 200 - 5;
    Mouse(WM_MOUSEMOVE, barX, kListY + 10);
    Mouse(WM_LBUTTONDOWN, barX, kListY + 10, MK_LBUTTON);
    // List y 10 is inside the thumb (0 to 20), which gives state 1; a press on the track outside
    // it gives state 2 further down.
    EXPECT_EQ(bar->GetDragState(), 1);
    Mouse(WM_MOUSEMOVE, barX, kListY + 30, MK_LBUTTON);
    EXPECT_EQ(Pos(), 225);  // 20 * 900 / 80
    EXPECT_EQ(bar->GetThumbRect().top, 20);
    // Item 11 starts at 11 * 20 = 220, so at position 225 its first 5 pixels are above the view.
    EXPECT_EQ(list->GetItem(11)->GetRect().top, 220 - 225);
    // Far beyond the end: the thumb stops at the bar's end.
    Mouse(WM_MOUSEMOVE, barX, kListY + 300, MK_LBUTTON);
    // The motion asks for 290 pixels of thumb movement but only 80 exist, so the position ends at
    // 900 rather than beyond it.
    EXPECT_EQ(Pos(), 900);
    EXPECT_EQ(bar->GetThumbRect().bottom, 100);
    Mouse(WM_LBUTTONUP, barX, kListY + 300);
    EXPECT_EQ(bar->GetDragState(), 0);
    // A press on the track above the thumb jumps there.
    Mouse(WM_MOUSEMOVE, barX, kListY + 30);
    Mouse(WM_LBUTTONDOWN, barX, kListY + 30, MK_LBUTTON);
    EXPECT_EQ(bar->GetDragState(), 2);
    // The thumb was at 80 to 100. Its top edge goes to the pressed row, 30; the thumb is not
    // centred on the pointer.
    EXPECT_EQ(bar->GetThumbRect().top, 30);
    Mouse(WM_LBUTTONUP, barX, kListY + 30);
    EXPECT_EQ(Events().back(), kBkListBarClick);
}

TEST_F(ListInHost, HorizontalListsStackLeftToRight)
{
    Open(0, "layout=\"1\"",
         "<listitem id=\"1\" width=\"150\"/><listitem id=\"2\" width=\"150\"/><listitem id=\"3\" width=\"150\"/>");
    EXPECT_EQ(list->GetItem(1)->GetRect().left, 150);
    // Items take the full height of 100, although the bar covers the lowest 11 pixels of the view.
    EXPECT_EQ(list->GetItem(1)->GetRect().bottom, 100);
    CBkWindowScollBar* bar = list->GetScrollBar();
    EXPECT_TRUE(bar->IsHorizontal());
    EXPECT_EQ(bar->GetRect().top, 100 - 11);
    // View length times bar length over content length: 40000 / 450 gives 88, well above the
    // minimum, so the proportion decides.
    EXPECT_EQ(bar->GetThumbLength(), 200 * 200 / 450);
    list->EnsureItemVisible(1);
    // Item 1 (150 to 300) was partly in view already; it is still moved so that its start meets
    // the view's edge.
    EXPECT_EQ(list->GetItem(1)->GetRect().left, 0);
}

TEST_F(ListInHost, LoadingKeepsOnlyItemsAndFillingBuildsFromTheTemplate)
{
    Open(0, "", "<listitem id=\"1\" height=\"30\"/><text id=\"5\">not an item</text><listitem id=\"2\" height=\"30\"/>");
    // The text element between the items is not kept, so the second item has index 1 and starts
    // right below the first.
    ASSERT_EQ(list->GetItemCount(), 2u);
    EXPECT_EQ(list->GetItem(1)->GetRect().top, 30);
    EXPECT_TRUE(list->GetScrollBar()->IsOff()) << "content shorter than the view";
    // A list with nothing to scroll returns 0, so the wheel message counts as unhandled.
    EXPECT_EQ(SendElementMessage(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), 0);

    CBkListItem* added = list->InsertItem(0, tpl);
    ASSERT_NE(added, nullptr);
    added->SetCmdID(9);
    // The new item is 20 high and pushes the former first item down by that much.
    EXPECT_EQ(list->GetItem(1)->GetRect().top, 20);
    // Each entry is the old index of the item that goes there: ids 9, 1, 2 become 2, 9, 1.
    list->ReorderItems({2, 0, 1});
    EXPECT_EQ(list->GetItem(0)->GetCmdID(), 2);
    EXPECT_EQ(list->GetItem(1)->GetCmdID(), 9);
    EXPECT_FALSE(list->ReorderItems({0, 1}));  // not one index per item: nothing changes
    EXPECT_EQ(list->GetItem(0)->GetCmdID(), 2);
    EXPECT_TRUE(list->RemoveItem(1));
    EXPECT_FALSE(list->RemoveItem(5));
    // With id 9 gone, id 1 follows directly after id 2, which is 30 high.
    EXPECT_EQ(list->GetItem(1)->GetRect().top, 30);
    list->GetItem(0)->SetAttribute("height", "50", false);
    // Changing an item's height moves the items below it at once, without a message being pumped.
    EXPECT_EQ(list->GetItem(1)->GetRect().top, 50);
    list->ClearItems();
    EXPECT_EQ(list->GetItemCount(), 0u);
    // A failed parse also discards the template parsed earlier, so adding an item from it gives
    // null.
    EXPECT_FALSE(tpl.Parse("<listitem"));
    EXPECT_EQ(list->AddItem(tpl), nullptr);
}

TEST_F(ListInHost, EmptyListsAndTallItemsScrollSafely)
{
    Open(0);
    CBkWindowScollBar* bar = list->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsOff());
    EXPECT_EQ(bar->GetMaximum(), 0);
    // Without items there is no visible range, and both ends are -1 rather than 0.
    EXPECT_EQ(list->GetFirstVisible(), -1);
    EXPECT_EQ(list->GetLastVisible(), -1);
    // Nothing to scroll: the wheel reports it unhandled, the pointer finds nothing.
    EXPECT_EQ(SendElementMessage(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), 0);
    Mouse(WM_MOUSEMOVE, 100, 50);
    // The host hovers the list itself, while the list has no hovered or pressed element of its
    // own.
    EXPECT_EQ(host.GetHoverElement(), list);
    Wheel(-120);
    Mouse(WM_LBUTTONDOWN, 100, 50, MK_LBUTTON);
    EXPECT_EQ(list->GetPressedElement(), nullptr);
    Mouse(WM_LBUTTONUP, 100, 50);
    EXPECT_EQ(list->GetHoveredElement(), nullptr);
    EXPECT_TRUE(host.listEvents.empty());
    // Every way of scrolling leaves the position and the content at 0.
    list->EnsureItemVisible(3);
    list->EnsureItemVisible(-1);
    list->ScrollBy(100);
    list->ScrollBy(-100);
    list->ScrollTo(INT_MAX, true);
    list->ScrollTo(INT_MIN, false);
    // The maximum is 0 here, so 1 is already out of range and 0 is the only position accepted.
    EXPECT_FALSE(list->SetScrollPos(1, true));
    EXPECT_TRUE(list->SetScrollPos(0, false));
    EXPECT_EQ(Pos(), 0);
    EXPECT_EQ(list->GetContentRect().top, 0);
    EXPECT_EQ(list->GetContentExtent().cy, 0);
    EXPECT_TRUE(bar->IsOff());
    // The empty view shows the body behind it, without a thumb.
    EXPECT_TRUE(PaintedBecomes(kListX + 195, kListY + 5, 0xFFFFFF));
    EXPECT_TRUE(PaintedBecomes(kListX + 100, kListY + 50, 0xFFFFFF));

    CBkListItem* tall = list->AddItem(tpl);
    // The height is set after adding, so the bar must follow a size change of an item it already
    // counts: 500 - 100 = 400.
    tall->SetAttribute("height", "500", false);
    EXPECT_EQ(bar->GetMaximum(), 400);
    EXPECT_EQ(bar->GetThumbLength(), 20);
    list->ScrollTo(INT_MAX, true);
    // One item higher than the view scrolls by pixels, until its bottom meets the view's bottom.
    EXPECT_EQ(Pos(), 400);
    EXPECT_EQ(tall->GetRect().bottom, 100);
    EXPECT_LE(bar->GetThumbRect().bottom, bar->GetRect().bottom);
}

TEST_F(ListInHost, AHundredThousandItemsScrollToBothEnds)
{
    Open(100000);
    CBkWindowScollBar* bar = list->GetScrollBar();
    // In proportion the thumb would be less than one pixel (100 * 100 / 2000000), so the minimum
    // keeps it usable.
    EXPECT_EQ(bar->GetThumbLength(), 20);
    list->ScrollTo(INT_MAX, true);
    EXPECT_EQ(Pos(), 100000 * 20 - 100);
    EXPECT_EQ(bar->GetThumbRect().bottom, 100);
    Mouse(WM_MOUSEMOVE, 100, 50);
    Wheel(-120);
    EXPECT_EQ(Pos(), 100000 * 20 - 100);
    list->ScrollTo(-INT_MAX, true);
    EXPECT_EQ(Pos(), 0);
    // Both ends are checked with a very long content, where the conversion between position and
    // thumb pixels is coarsest.
    EXPECT_GE(bar->GetThumbRect().top, bar->GetRect().top);
}

TEST_F(ListInHost, RemovingTheHoveredOrPressedItemUnderThePointer)
{
    Open(100);
    Mouse(WM_MOUSEMOVE, 30, 20);  // over item 0's child
    ASSERT_NE(list->GetHoveredElement(), nullptr);
    list->RemoveItem(0);
    // The list forgets a removed item at once, not at the next mouse message, so it holds no
    // pointer to an element that is gone.
    EXPECT_EQ(list->GetHoveredElement(), nullptr);
    host.listEvents.clear();
    Mouse(WM_MOUSEMOVE, 31, 20);
    // The former item 1 has moved up under the pointer: index 0 but id 1001. Its item record
    // follows the one of its child.
    EXPECT_EQ(host.listEvents.back(), (ListEvent{100, kBkListItemMouseEnter, 0, 1001, 0}));

    // Removed from inside the press notification of its own child.
    host.onEvent = [this](const ListEvent& event) {
        // The handler removes the item while the list is still reporting the press on it. The list
        // must not touch the item or its child after the notification returns.
        if (event.event == kBkListChildLButtonDown)
            list->RemoveItem(0);
    };
    host.listEvents.clear();
    Mouse(WM_LBUTTONDOWN, 31, 20, MK_LBUTTON);
    // The handler is taken off before more input is sent, so it removes one item only; id 1002 is
    // then the first.
    host.onEvent = nullptr;
    EXPECT_EQ(list->GetItem(0)->GetCmdID(), 1002);
    EXPECT_EQ(list->GetPressedElement(), nullptr);
    Mouse(WM_MOUSEMOVE, 35, 20, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 35, 20);
    const std::vector<int> events = Events();
    // The pressed item no longer exists, so the release must not count as a click on the item that
    // took its place.
    EXPECT_EQ(std::count(events.begin(), events.end(), kBkListItemClick), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), kBkListChildClick), 0);
    // The list clears its items while the pointer rests on one.
    list->ClearItems();
    Mouse(WM_MOUSEMOVE, 36, 20);
    // Move and leave arrive with no items left, and neither may bring back a hovered element.
    Mouse(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(list->GetHoveredElement(), nullptr);
}

TEST_F(ListInHost, ItemsWhoseWidthChangesWithTheBarLayOutTheirChildrenAgain)
{
    // The bar narrows the content while it is shown: items and their
    // children follow it when it appears and when it goes.
    Open(0, "externline=\"0\"");
    // Three items need 60 of the 100 pixels, so there is no bar and they get the full width of
    // 200.
    AddStretchItems(3);
    CBkWindowScollBar* bar = list->GetScrollBar();
    EXPECT_TRUE(bar->IsOff());
    EXPECT_EQ(list->GetItem(0)->GetRect().right, 200);
    // The child keeps 4 pixels from its item's right edge: 200 - 4 = 196, and 189 - 4 = 185 once
    // the bar takes its 11 pixels.
    EXPECT_EQ(ChildRight(0, 8), 196);
    // 13 items need 260 pixels, so the bar appears and the three older items have to shrink as
    // well.
    AddStretchItems(10);
    ASSERT_FALSE(bar->IsOff());
    EXPECT_EQ(list->GetItem(0)->GetRect().right, 189);
    EXPECT_EQ(ChildRight(0, 8), 185);
    // An item out of view catches up when it scrolls in.
    list->EnsureItemVisible(12);
    EXPECT_EQ(ChildRight(12, 8), 185);
    // Removing from the end leaves items 0 to 2 in place; the bar goes as soon as the rest fits.
    while (list->GetItemCount() > 3)
        list->RemoveItem(list->GetItemCount() - 1);
    EXPECT_TRUE(bar->IsOff());
    EXPECT_EQ(ChildRight(0, 8), 196);
    EXPECT_EQ(ChildRight(2, 8), 196);
}

TEST_F(ListInHost, ABarShorterThanTheMinimumThumbKeepsItInsideAndDragsInProportion)
{
    listPos = "10,10,210,25";  // a view (and a bar) 15 pixels high
    Open(50);
    CBkWindowScollBar* bar = list->GetScrollBar();
    ASSERT_FALSE(bar->IsOff());
    ASSERT_EQ(bar->GetMaximum(), 1000 - 15);
    // The exact length is left open; the test only asks that the thumb is shorter than the bar,
    // since a thumb of 20 would not fit in 15 pixels.
    const int length = bar->GetThumbLength();
    EXPECT_GT(length, 0);
    EXPECT_LT(length, 15) << "the thumb leaves room to move";
    EXPECT_EQ(bar->GetThumbRect().top, 0);
    EXPECT_EQ(bar->GetThumbRect().bottom, length);
    // A 3-pixel drag of the thumb moves 3 / travel of the way, not to the end.
    const int barX = kListX + 200 - 5;
    PressMoveRelease(barX, kListY + 1, 0, 3);
    const int travel = 15 - length;
    // The expected position depends on the room left. With a thumb of 10, for example, travel
    // would be 5 and the position 3 * 985 / 5 = 591. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(Pos(), 3 * 985 / travel, 1);
    EXPECT_LT(Pos(), 985);
    EXPECT_GE(bar->GetThumbRect().top, 3);
    list->ScrollTo(INT_MAX, true);
    EXPECT_EQ(bar->GetThumbRect().bottom, 15);
    EXPECT_EQ(bar->GetThumbRect().top, 15 - length);
}

TEST_F(ListInHost, ContentDraggingStartsPastTheDragRectangleAndOnlyWhenTheListCanScroll)
{
    Open(50, "scrollbymousedragmove=\"1\"");
    // With a drag height of 4 the slack is 2: moving 2 pixels is still a click, while moving 3
    // scrolls.
    const int slack = ::GetSystemMetrics(SM_CYDRAG) / 2;  // the drag rectangle is centred on the press
    // Item 0 spans client y 10..30; every press starts at y 25 of it.
    struct Case {
        const char* what;
        int dx, dy;
        bool click;
        // Once a drag starts, the whole distance from the press counts, not just the part beyond
        // the rectangle.
        int pos;
    };
    const Case cases[] = {
        {"a 1-pixel jitter", 0, -1, true, 0},
        {"inside the drag rectangle", 0, -slack, true, 0},
        {"across the axis only", 10, 0, true, 0},
        {"past the drag rectangle", 0, -(slack + 1), false, slack + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The position is reset before each case, so every press meets item 0 and the expected
        // position counts from 0.
        ASSERT_TRUE(list->SetScrollPos(0, true));
        host.listEvents.clear();
        // The press is at row 15 of item 0 and x 100 is off the child, so only the item can report
        // a click.
        PressMoveRelease(100, 25, c.dx, c.dy);
        EXPECT_EQ(Count(kBkListItemClick), c.click ? 1 : 0);
        EXPECT_EQ(Pos(), c.pos);
    }
    // Three items fit in the view: a press that moves 10 pixels is a click.
    list->ClearItems();
    PumpMessages();
    // Three items take 60 of 100 pixels. There is nothing to scroll, so the movement does not
    // become a drag, and the release at row 5 is still on item 0.
    list->AddItems(tpl, 3, [](CBkListItem& item, size_t index) { item.SetCmdID(1000 + static_cast<int>(index)); });
    host.listEvents.clear();
    PressMoveRelease(100, 25, 0, -10);
    EXPECT_EQ(Count(kBkListItemClick), 1);
    EXPECT_EQ(Pos(), 0);
}

TEST_F(ListInHost, PositionAndContentMoveTogetherWithoutARelayout)
{
    Open(5000);
    struct Case {
        const char* what;
        // Both ways of scrolling go through the same checks and must leave position and content in
        // the same state.
        std::function<void()> scroll;
    };
    const Case cases[] = {
        {"SetScrollPos", [this] { EXPECT_TRUE(list->SetScrollPos(100, false)); }},
        {"ScrollTo", [this] { list->ScrollTo(100, false); }},
    };
    // One move is enough for both cases; it makes the list the hovered element that the wheel
    // needs.
    Mouse(WM_MOUSEMOVE, 100, 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(list->SetScrollPos(0, true));
        c.scroll();
        EXPECT_EQ(Pos(), 100);
        // The content's top is always the negative of the position here, which puts item 5 (at
        // 100) on the view's top edge.
        EXPECT_EQ(list->GetContentRect().top, -100);
        EXPECT_EQ(list->GetItem(5)->GetRect().top, 0);
        // Later steps start from where the content really is.
        Wheel(-120);
        // The notch adds its 65 to the 100 just set. Content left behind at 0 would show up in the
        // item check that follows.
        EXPECT_EQ(Pos(), 165);
        EXPECT_EQ(list->GetItem(0)->GetRect().top, -165);
        list->ScrollTo(0, false);  // relative to the view: no change
        EXPECT_EQ(Pos(), 165);
        EXPECT_EQ(list->GetContentRect().top, -165);
    }
}

TEST_F(ListInHost, ReorderingRefusesAnythingButAPermutationOfTheItems)
{
    Open(3);
    const std::vector<int> unchanged = {1000, 1001, 1002};
    // These are a repeated index, one past the end, a negative one, too few, too many and none at
    // all.
    const std::vector<std::vector<int>> refused = {
        {0, 0, 1}, {2, 2, 2}, {0, 1, 3}, {-1, 0, 1}, {0, 1}, {0, 1, 2, 0}, {},
    };
    for (const std::vector<int>& indices : refused) {
        SCOPED_TRACE(::testing::PrintToString(indices));
        EXPECT_FALSE(list->ReorderItems(indices));
        // Pumping first makes sure a refused call has not left a later change behind, in the order
        // or in the layout.
        PumpMessages();
        ASSERT_EQ(ItemIds(), unchanged);
        EXPECT_EQ(list->GetItem(2)->GetRect().top, 40);
    }
    EXPECT_TRUE(list->ReorderItems({2, 0, 1}));
    // The same indices as a real permutation are accepted: old items 2, 0 and 1 now follow each
    // other from the top.
    EXPECT_EQ(ItemIds(), (std::vector<int>{1002, 1000, 1001}));
    EXPECT_EQ(list->GetItem(0)->GetRect().top, 0);
}

TEST_F(ListInHost, ShowingAndHidingTheBarAtRunTimeLaysOutAndRepaints)
{
    Open(50, "externline=\"0\"");
    const int barX = kListX + 200 - 5;
    ASSERT_EQ(list->GetItem(0)->GetRect().right, 189);
    // The point is 10 pixels down the bar, inside the thumb, whose colour differs from the blue
    // item beneath it.
    ASSERT_TRUE(PaintedBecomes(barX, kListY + 10, 0xCDCDCD)) << std::hex << OffscreenRgb(host, barX, kListY + 10);
    list->SetAttribute("showscrollbar", "0", false);
    // Hiding the bar returns its 11 pixels to the items, so item 0 reaches the right edge and its
    // blue replaces the thumb.
    EXPECT_EQ(list->GetItem(0)->GetRect().right, 200);
    EXPECT_TRUE(PaintedBecomes(barX, kListY + 10, 0x0000FF));
    list->SetAttribute("showscrollbar", "1", false);
    // Showing it again must restore both the narrower layout and the painted thumb, without
    // opening the window anew.
    EXPECT_EQ(list->GetItem(0)->GetRect().right, 189);
    EXPECT_TRUE(PaintedBecomes(barX, kListY + 10, 0xCDCDCD));
}

}  // namespace
}  // namespace BkWin
