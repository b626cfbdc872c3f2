// Real pointer events under Xvfb: the window is put on top and the pointer is
// moved and pressed with SendInput, so the window gets what the X server
// delivers (hover through WM_NCHITTEST and WM_SETCURSOR, the system's drag loop).
#include <gtest/gtest.h>

#include "hostinputtest.h"

namespace BkWin {
namespace {

// Real pointer events: the window is put on top and the pointer is moved and
// pressed with SendInput, so the window gets what the X server delivers.
class HostRealPointer : public HostInput {
protected:
    void OpenOnTop(const char* layerAttributes = "")
    {
        Open(layerAttributes);
        ShowForRealPointer(window);
        host.events.clear();
        CTestRecElement::Log().clear();
    }
    void MoveTo(POINT client) { SendPointer(BkWin::ScreenOf(window, client)); }
    POINT ScreenOf(POINT client) { return BkWin::ScreenOf(window, client); }
    POINT Drag(POINT from, int dx, int dy) { return DragWithRealPointer(window, from, dx, dy); }
    // No element reported a press to the host.
    void ExpectNoButtonDownReported()
    {
        for (const HostEvent& event : host.events)
            EXPECT_NE(event.code, static_cast<UINT>(BKNM_LBUTTONDOWN)) << event;
    }
};

TEST_F(HostRealPointer, PointerOverAnElementHoversItAndShowsItsCursor)
{
    OpenOnTop();
    MoveTo(kOne);
    EXPECT_TRUE(PumpUntil([&] { return State(1) == kBkStateHover; }, 3000));
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_ARROW));
    MoveTo(kTwo);
    EXPECT_TRUE(PumpUntil([&] { return State(2) == kBkStateHover && State(1) == 0; }, 3000));
}

TEST_F(HostRealPointer, RestingOnAnElementWithATipShowsTheTooltip)
{
    OpenOnTop();
    MoveTo({kOne.x - 5, kOne.y});
    PumpFor(100);
    MoveTo(kOne);
    EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(host.GetToolTipWindow()) != FALSE; }, 5000));
    EXPECT_EQ(ToolTipText(), L"first tip");
    // An element without a tip shows none.
    MoveTo(kTwo);
    EXPECT_TRUE(PumpUntil([&] { return State(2) == kBkStateHover; }, 3000));
    PumpFor(1000);
    EXPECT_FALSE(::IsWindowVisible(host.GetToolTipWindow()));
}

TEST_F(HostRealPointer, HeaderPressDragsTheWindow)
{
    OpenOnTop();
    const POINT moved = Drag(kHeaderDlg, 40, 30);
    EXPECT_EQ(moved.x, 40);
    EXPECT_EQ(moved.y, 30);
    ExpectNoButtonDownReported();
}

TEST_F(HostRealPointer, BodyPressDoesNotDrag)
{
    OpenOnTop();
    const POINT moved = Drag(kOne, 40, 30);
    EXPECT_EQ(moved.x, 0);
    EXPECT_EQ(moved.y, 0);
    const Events& events = host.events;
    EXPECT_NE(std::find(events.begin(), events.end(), HostEvent{BKNM_LBUTTONDOWN, 1, ""}), events.end());
}

TEST_F(HostRealPointer, NoMoveKeepsTheWindowInPlace)
{
    OpenOnTop("nomove=\"1\"");
    const POINT moved = Drag(kHeaderDlg, 40, 30);
    EXPECT_EQ(moved.x, 0);
    EXPECT_EQ(moved.y, 0);
    ExpectNoButtonDownReported();
}

TEST_F(HostRealPointer, LeavingTheWindowWithTheButtonHeldEndsThePress)
{
    OpenOnTop();
    MoveTo(kOne);
    ASSERT_TRUE(PumpUntil([&] { return State(1) == kBkStateHover; }, 3000));
    SendPointer(ScreenOf(kOne), MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpUntil([&] { return State(1) == (kBkStateHover | kBkStatePushed); }, 3000));
    SendPointer(ScreenOf({-50, 75}));
    const bool left = PumpUntil([&] { return State(1) == 0; }, 3000);
    SendPointer(ScreenOf({-50, 75}), MOUSEEVENTF_LEFTUP);
    PumpFor(200);
    EXPECT_TRUE(left);
    EXPECT_EQ(host.GetPushedElement(), nullptr);
    const Events& events = host.events;
    EXPECT_NE(std::find(events.begin(), events.end(), HostEvent{BKNM_MOUSELEAVE, 1, ""}), events.end());
    EXPECT_EQ(std::find(events.begin(), events.end(), HostEvent{BKNM_COMMAND, 1, "rec"}), events.end());
}

TEST_F(HostRealPointer, RightEdgeOfAResizableWindowShowsTheSizingCursor)
{
    OpenOnTop("resize=\"1\"");
    MoveTo({298, 120});
    EXPECT_TRUE(PumpUntil([&] { return host.GetHitCode() == HTRIGHT; }, 3000));
    EXPECT_TRUE(PumpUntil([&] { return ::GetCursor() == ::LoadCursorW(nullptr, IDC_SIZEWE); }, 3000));
}

TEST_F(HostRealPointer, PressOnTheRightEdgeSizesTheWindow)
{
    OpenOnTop("resize=\"1\"");
    MoveTo({150, 120});
    PumpFor(100);
    const POINT moved = Drag({298, 120}, 40, 0);
    EXPECT_EQ(moved.x, 0);
    EXPECT_EQ(RectText(ClientRect(window)), "(0,0,340,200)");
    EXPECT_EQ(RectText(host.GetBody().GetRect()), "(0,40,340,200)");
    // The press went to the system's sizing loop, not to an element.
    ExpectNoButtonDownReported();
}

}  // namespace
}  // namespace BkWin
