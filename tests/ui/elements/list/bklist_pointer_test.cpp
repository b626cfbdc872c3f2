// Lists under the real pointer: the window is put on top and the pointer is
// moved, pressed and its wheel turned with SendInput, so the list gets what
// the system delivers (hover by real motion, capture while pressed, wheel
// messages with the given delta).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ui/elements/list/listhost.h"
#include "ui/elements/list/bklist.h"

namespace BkWin {
namespace {

// The lists share one window without overlapping: client y 10 to 110 reaches list 100 and y 120 to
// 190 reaches list 200. Only the second one scrolls by dragging its content, so presses on the
// first remain plain presses.
const char* const kDocument =
    "<layer width=\"300\" height=\"200\"><body crbg=\"FFFFFF\">"
    "<listwnd id=\"100\" pos=\"10,10,210,110\"/>"
    "<listwnd id=\"200\" pos=\"10,120,210,190\" scrollbymousedragmove=\"1\"/>"
    "</body></layer>";
// In both lists the child covers client x 20 to 70, so a test picks child or bare item by x alone.
const char* const kItemTemplate =
    "<listitem height=\"20\"><dlg id=\"7\" pos=\"10,2,60,18\"/></listitem>";

class ListRealPointer : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests may use the window and
    // both lists unchecked.
    void SetUp() override
    {
        ASSERT_TRUE(host.LoadLayout(kDocument));
        window = host.Create(nullptr);
        ASSERT_NE(window, nullptr);
        ShowForRealPointer(window);
        ASSERT_TRUE(tpl.Parse(kItemTemplate));
        for (int id : {100, 200}) {
            auto* list = dynamic_cast<CBkListWnd*>(host.FindElementByCmdId(id));
            ASSERT_NE(list, nullptr);
            // 5000 items of 20 pixels make 100000 pixels of content, and the ids let a record be
            // traced back to its index.
            list->AddItems(tpl, 5000, [](CBkListItem& item, size_t index) {
                item.SetCmdID(1000 + static_cast<int>(index));
            });
        }
        PumpMessages();
        // Records made while the window opened and filled are dropped, so each test counts only
        // what its own input caused.
        host.listEvents.clear();
    }
    void TearDown() override { CloseTestWindow(window); }
    CBkListWnd& List(int id) { return *dynamic_cast<CBkListWnd*>(host.FindElementByCmdId(id)); }
    // The button flags travel with the motion, so a press or release happens at the given client
    // point. Pumping afterwards lets the list handle one step before the next is sent.
    void MoveTo(POINT client, DWORD buttons = 0)
    {
        SendPointer(ScreenOf(window, client), buttons);
        PumpFor(60);
    }
    void TurnWheel(int delta)
    {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = MOUSEEVENTF_WHEEL;
        // The field is unsigned, so a negative delta goes in as two's complement: -40 becomes
        // 0xFFFFFFD8.
        input.mi.mouseData = static_cast<DWORD>(delta);
        ::SendInput(1, &input, sizeof(input));
        PumpFor(100);
    }
    // Real input arrives asynchronously, so tests wait for the hover before they press or turn the
    // wheel.
    bool Hovering(int listId)
    {
        return PumpUntil([&] { return host.GetHoverElement() == &List(listId); }, 3000);
    }
    int Count(int event)
    {
        return static_cast<int>(std::count_if(host.listEvents.begin(), host.listEvents.end(),
                                              [event](const ListEvent& e) { return e.event == event; }));
    }

    CListTestHost host;
    HWND window = nullptr;
    CBkListItemTemplate tpl;
};

TEST_F(ListRealPointer, ThreeWheelTurnsOfFortyScrollSixtyFiveOnTheThird)
{
    MoveTo({100, 50});
    ASSERT_TRUE(Hovering(100));
    TurnWheel(-40);
    EXPECT_EQ(List(100).GetScrollPos(), 0);
    TurnWheel(-40);
    EXPECT_EQ(List(100).GetScrollPos(), 0);
    TurnWheel(-40);
    // The deltas add up to -120, one full notch, and only then does the list move.
    EXPECT_TRUE(PumpUntil([&] { return List(100).GetScrollPos() == 65; }, 2000)) << List(100).GetScrollPos();
    TurnWheel(120);
    EXPECT_TRUE(PumpUntil([&] { return List(100).GetScrollPos() == 0; }, 2000));
}

TEST_F(ListRealPointer, ClickOnAChildReportsItemAndChildEventsInOrder)
{
    MoveTo({30, 40});  // the child of item 1
    ASSERT_TRUE(Hovering(100));
    MoveTo({30, 40}, MOUSEEVENTF_LEFTDOWN);
    MoveTo({30, 40}, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return Count(kBkListItemClick) == 1; }, 3000));
    std::vector<int> events = EventNumbers(host.listEvents);
    // Records with event number 0 are taken out first; the order below holds for the rest.
    events.erase(std::remove(events.begin(), events.end(), 0), events.end());
    EXPECT_EQ(events, (std::vector<int>{kBkListChildMouseEnter, kBkListItemMouseEnter, kBkListChildLButtonDown,
                                        kBkListItemLButtonDown, kBkListChildClick, kBkListItemClick}));
    // Index 1 carries id 1000 + 1, and an item's own record has 0 in the child field.
    EXPECT_EQ(host.listEvents.back(), (ListEvent{100, kBkListItemClick, 1, 1001, 0}));
}

TEST_F(ListRealPointer, PressOnOneItemAndReleaseOnAnotherReportsLeave)
{
    MoveTo({150, 15});
    ASSERT_TRUE(Hovering(100));
    // The press is on item 0 (list y 5); the moves cross item 1 (y 25) and end on item 2 (y 45).
    MoveTo({150, 15}, MOUSEEVENTF_LEFTDOWN);
    MoveTo({150, 35});
    MoveTo({150, 55});
    MoveTo({150, 55}, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return Count(kBkListItemMouseLeave) >= 1; }, 3000));
    // The extra pumping gives a late click the chance to arrive before its absence is checked.
    PumpFor(100);
    EXPECT_EQ(Count(kBkListItemClick), 0);
    const auto leave = std::find_if(host.listEvents.begin(), host.listEvents.end(),
                                    [](const ListEvent& e) { return e.event == kBkListItemMouseLeave; });
    ASSERT_NE(leave, host.listEvents.end());
    EXPECT_EQ(leave->itemIndex, 0);
}

TEST_F(ListRealPointer, DraggingTheContentByThirtyScrollsThirtyAndIsNoClick)
{
    MoveTo({100, 180});
    ASSERT_TRUE(Hovering(200));
    // Three moves of 10 upwards stay inside list 200, and the release repeats the last point, so
    // it adds no distance.
    MoveTo({100, 180}, MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step <= 3; ++step)
        MoveTo({100, 180 - 10 * step});
    MoveTo({100, 150}, MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(PumpUntil([&] { return List(200).GetScrollPos() == 30; }, 2000)) << List(200).GetScrollPos();
    PumpFor(100);
    EXPECT_EQ(Count(kBkListItemClick), 0);
    EXPECT_EQ(Count(kBkListChildClick), 0);
}

TEST_F(ListRealPointer, DraggingTheThumbScrollsInProportion)
{
    // 100000 in 100: thumb 20 long, 80 pixels of travel for 99900.
    MoveTo({205, 15});
    ASSERT_TRUE(Hovering(100));
    MoveTo({205, 15}, MOUSEEVENTF_LEFTDOWN);
    // One motion of 20: positions and pixels convert without a remainder.
    MoveTo({205, 35});
    MoveTo({205, 35}, MOUSEEVENTF_LEFTUP);
    // 20 pixels of 80 are a quarter of the way: 20 * 99900 / 80 = 24975.
    EXPECT_TRUE(PumpUntil([&] { return List(100).GetScrollPos() == 24975; }, 2000)) << List(100).GetScrollPos();
    EXPECT_EQ(List(100).GetScrollBar()->GetThumbRect().top, 20);
}

}  // namespace
}  // namespace BkWin
