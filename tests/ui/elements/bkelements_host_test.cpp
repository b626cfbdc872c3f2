// Image and dialog buttons inside a real host window: mouse messages go
// through the window's queue (posted, or real pointer events for the drag),
// and the tests check element states, painted pixels and the notifications
// the owner code saw.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/testhost.h"
#include "tests/ui/elements/elementstest.h"
#include "ui/elements/basic/bkbasic.h"
#include "ui/elements/dlgbtn/bkdlgbtn.h"
#include "ui/resources/bkgdiplus.h"
#include "ui/resources/bkstyle.h"

namespace BkWin {
namespace {

// Header 0-40: a rounded tile at (10,5)-(110,35) beside a plain dlg area.
// Body from 40: a rounded tile (10,50)-(110,110) whose face is an img, a
// dialog button (130,50)-(230,110) with an id-carrying text, two grouped
// image buttons at (10,130) and (40,130), a mirroring button (100,130)-(160,150)
// of two image buttons.
const char* const kDocument = R"(<layer width="300" height="200">
  <header height="40">
    <roundrectdlgbtn id="20" pos="10,5,110,35" rndwidth="5" rndheight="5"/>
    <dlg id="21" pos="150,0,-0,-0"/>
  </header>
  <body>
    <roundrectdlgbtn id="322" pos="10,10,110,70" rndwidth="5" rndheight="5">
      <img id="900" pos="0,0,-0,-0" skin="t_block"/>
    </roundrectdlgbtn>
    <dlgbtn id="31" pos="130,10,230,70"><text id="901" pos="0,0,-0,-0">face</text></dlgbtn>
    <imgbtn id="41" pos="10,90,30,110" skin="t_states" group="host_group"/>
    <imgbtn id="42" pos="40,90,60,110" skin="t_states" group="host_group"/>
    <syncstatusbtn id="50" pos="100,90,160,110">
      <imgbtn id="51" pos="0,0,20,20" skin="t_states"/>
      <imgbtn id="52" pos="30,0,50,20" skin="t_states"/>
    </syncstatusbtn>
  </body>
</layer>)";

using Events = std::vector<HostEvent>;

bool HasId(const Events& events, int id)
{
    return std::any_of(events.begin(), events.end(), [id](const HostEvent& e) { return e.id == id; });
}
bool HasCode(const Events& events, UINT code)
{
    return std::any_of(events.begin(), events.end(), [code](const HostEvent& e) { return e.code == code; });
}

class ElementsInHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        BkGdiPlusStartup();
        BkTestLoadSkins();
        ASSERT_TRUE(host.LoadLayout(kDocument));
        window = host.Create(nullptr);
        ASSERT_NE(window, nullptr);
        ShowForPostedInput(window);
        host.events.clear();
    }
    void TearDown() override
    {
        CloseTestWindow(window);
    }
    void Mouse(UINT message, int x, int y, WPARAM keys = 0) { PostMouse(window, message, x, y, keys); }
    void Click(int x, int y)
    {
        Mouse(WM_MOUSEMOVE, x, y);
        Mouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, x, y);
    }
    CBkWindow& Element(int id)
    {
        CBkWindow* element = host.FindElementByCmdId(id);
        EXPECT_NE(element, nullptr) << id;
        return *element;
    }
    DWORD State(int id, DWORD bits = kBkStateHover | kBkStatePushed) { return Element(id).GetState() & bits; }
    // The painted pixel once the pending repaint has reached the off-screen bitmap.
    bool PaintedBecomes(int x, int y, DWORD rgb)
    {
        return PumpUntil([&] {
            ::UpdateWindow(window);
            return OffscreenRgb(host, x, y) == rgb;
        }, 2000);
    }

    CTestHost host;
    HWND window = nullptr;
};

TEST_F(ElementsInHost, ClickOnTheFaceOfADialogButtonReportsTheButton)
{
    Click(30, 70);  // over the img of tile 322
    EXPECT_EQ(host.events, (Events{{BKNM_MOUSEHOVER, 322, ""}, {BKNM_LBUTTONDOWN, 322, ""},
                                   {BKNM_COMMAND, 322, "roundrectdlgbtn"}}));
    host.events.clear();
    Click(180, 80);  // over the text of the dialog button
    EXPECT_FALSE(HasId(host.events, 901));
    EXPECT_NE(std::find(host.events.begin(), host.events.end(), HostEvent{BKNM_COMMAND, 31, "dlgbtn"}),
              host.events.end());
}

TEST_F(ElementsInHost, TilePaintsItsHoverAndPushedColoursAsTheHostChangesItsState)
{
    BkStyle::ReadDocument(
        "<style><class name=\"t_host_tile\" crbg=\"102030\" crbghover=\"405060\" crbgpush=\"708090\"/></style>");
    Element(322).SetAttribute("class", "t_host_tile", false);
    // The tile's own fill shows around its face image (40 x 30 from its top-left).
    Element(322).NotifyInvalidate();
    EXPECT_TRUE(PaintedBecomes(100, 100, 0x102030));
    EXPECT_EQ(OffscreenRgb(host, 20, 60), kGreen) << "the face image over the fill";
    Mouse(WM_MOUSEMOVE, 100, 100);
    EXPECT_TRUE(PaintedBecomes(100, 100, 0x405060));
    Mouse(WM_LBUTTONDOWN, 100, 100, MK_LBUTTON);
    EXPECT_TRUE(PaintedBecomes(100, 100, 0x708090));
    Mouse(WM_LBUTTONUP, 100, 100);
    EXPECT_TRUE(PaintedBecomes(100, 100, 0x405060));
}

TEST_F(ElementsInHost, GroupedImageButtonReleasedOutsideChangesItsGroupButIsNoClick)
{
    Click(20, 140);
    EXPECT_TRUE(State(41, kBkStateChecked));
    EXPECT_TRUE(HasCode(host.events, BKNM_COMMAND)) << "a release over the button is a click";
    EXPECT_TRUE(PaintedBecomes(20, 140, kBlue)) << "checked shows the pushed image";
    host.events.clear();

    Mouse(WM_MOUSEMOVE, 50, 140);
    Mouse(WM_LBUTTONDOWN, 50, 140, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 250, 180, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 250, 180);
    EXPECT_TRUE(State(42, kBkStateChecked));
    EXPECT_FALSE(State(41, kBkStateChecked));
    EXPECT_FALSE(HasCode(host.events, BKNM_COMMAND));
    EXPECT_NE(std::find(host.events.begin(), host.events.end(), HostEvent{BKNM_MOUSELEAVE, 42, ""}),
              host.events.end());
    // The member that lost the check asked for its repaint.
    EXPECT_TRUE(PaintedBecomes(20, 140, kRed));
    EXPECT_TRUE(PaintedBecomes(50, 140, kBlue));
}

TEST_F(ElementsInHost, MirroringButtonChildrenHoverAndLeaveTogether)
{
    Mouse(WM_MOUSEMOVE, 155, 140);  // over the button, beside both children
    EXPECT_EQ(State(50), kBkStateHover);
    EXPECT_EQ(State(51), kBkStateHover);
    EXPECT_EQ(State(52), kBkStateHover);
    EXPECT_TRUE(PaintedBecomes(110, 140, kGreen));
    EXPECT_EQ(OffscreenRgb(host, 140, 140), kGreen);

    Mouse(WM_MOUSEMOVE, 250, 180);
    EXPECT_EQ(State(50), 0u);
    EXPECT_EQ(State(51), 0u);
    EXPECT_EQ(State(52), 0u);
    EXPECT_TRUE(PaintedBecomes(110, 140, kRed));
    EXPECT_EQ(OffscreenRgb(host, 140, 140), kRed);
}

// Real pointer events: the system runs the window drag only for a real press.
class ElementsInHostRealPointer : public ElementsInHost {
protected:
    void SetUp() override
    {
        ElementsInHost::SetUp();
        ::SetWindowPos(window, HWND_TOPMOST, 200, 150, 0, 0, SWP_NOSIZE);
        ::SetForegroundWindow(window);
        PumpMessages();
        host.events.clear();
    }
    // Press at a client point, move by (30, 20), release; how far the window moved.
    POINT Drag(POINT from) { return DragWithRealPointer(window, from, 30, 20); }
};

TEST_F(ElementsInHostRealPointer, PressOnARoundTileInTheHeaderDoesNotDragTheWindow)
{
    const POINT moved = Drag(POINT{60, 20});
    EXPECT_EQ(moved.x, 0);
    EXPECT_EQ(moved.y, 0);
    EXPECT_NE(std::find(host.events.begin(), host.events.end(), HostEvent{BKNM_LBUTTONDOWN, 20, ""}),
              host.events.end());

    // The plain header area beside it does drag.
    const POINT dragged = Drag(POINT{200, 20});
    EXPECT_EQ(dragged.x, 30);
    EXPECT_EQ(dragged.y, 20);
}

}  // namespace
}  // namespace BkWin
