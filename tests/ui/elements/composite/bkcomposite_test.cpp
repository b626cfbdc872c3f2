// The composite containers: the owner-event container and the slider inside
// a real host window under real pointer input, the assembled progress bar
// rendered into a surface.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/elementtree.h"
#include "tests/support/testhost.h"
#include "tests/ui/elements/elementstest.h"
#include "ui/elements/composite/bkcomposite.h"
#include "ui/resources/bkgdiplus.h"

namespace BkWin {
namespace {

// What a listener and an observer heard, as "event id" words.
class Recorder : public CBkOwnerEventDlg::IChildCtrlEventListener, public CBkSliderViewEx::IValueObserver {
public:
    std::vector<std::string> events;
    bool Heard(const std::string& event) const
    {
        return std::find(events.begin(), events.end(), event) != events.end();
    }

    void OnChildLButtonDown(CBkOwnerEventDlg*, CBkWindow* child, POINT) override { Add("down", child); }
    void OnChildClick(CBkOwnerEventDlg*, CBkWindow* child, POINT) override { Add("click", child); }
    void OnChildHover(CBkOwnerEventDlg*, CBkWindow* child) override { Add("hover", child); }
    void OnChildLeave(CBkOwnerEventDlg*, CBkWindow* child) override { Add("leave", child); }
    void OnValueChanged(CBkSliderViewEx*, int value, int reason) override
    {
        events.push_back("value " + std::to_string(value) + " " + std::to_string(reason));
    }
    void OnDragStarted(CBkSliderViewEx*) override { events.push_back("drag start"); }
    void OnDragEnded(CBkSliderViewEx*) override { events.push_back("drag end"); }

private:
    void Add(const char* what, CBkWindow* child) { events.push_back(std::string(what) + " " + std::to_string(child->GetCmdID())); }
};

// Body at (0,0): an owner-event container (10,10)-(210,60) with an enabled
// child 11 at (20,20)-(60,50) and a disabled child 12 at (80,20)-(120,50);
// a slider (10,80)-(230,120) whose track 3 runs 20-220 by 90-110 with a
// 10-pixel thumb 5 and the filled part 4, and its buttons 1 and 2 below.
const char* const kDocument = R"(<layer width="300" height="200">
  <body crbg="FFFFFF">
    <ownereventdlg id="10" pos="10,10,210,60" crbg="DDDDDD">
      <imgbtn id="11" pos="10,10,50,40" skin="t_states" use_pos_size="1"/>
      <imgbtn id="12" pos="70,10,110,40" skin="t_states" use_pos_size="1"/>
    </ownereventdlg>
    <sliderviewex id="20" pos="10,80,230,160" max_value="100" step_value="7">
      <dlg id="3" pos="10,10,210,30" crbg="808080"/>
      <dlg id="4" pos="10,15,10,25" crbg="0000FF"/>
      <dlg id="5" pos="10,5,20,35" crbg="FF0000"/>
      <dlg id="1" pos="10,50,40,70" crbg="00FF00"/>
      <dlg id="2" pos="60,50,90,70" crbg="00FF00"/>
    </sliderviewex>
  </body>
</layer>)";

class CompositeInHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        BkGdiPlusStartup();
        BkTestLoadSkins();
        ASSERT_TRUE(host.LoadLayout(kDocument));
        window = host.Create(nullptr);
        ASSERT_NE(window, nullptr);
        ShowForRealPointer(window);
        owner = dynamic_cast<CBkOwnerEventDlg*>(host.FindElementByCmdId(10));
        slider = dynamic_cast<CBkSliderViewEx*>(host.FindElementByCmdId(20));
        ASSERT_TRUE(owner && slider);
        owner->SetListener(&recorder);
        slider->SetValueObserver(&recorder);
    }
    void TearDown() override
    {
        CloseTestWindow(window);
    }
    POINT Screen(POINT client) { return ScreenOf(window, client); }
    void MoveTo(POINT client) { SendPointer(Screen(client)); }
    DWORD State(int id) { return host.FindElementByCmdId(id)->GetState() & (kBkStateHover | kBkStatePushed); }
    bool Wait(const std::function<bool()>& done) { return PumpUntil(done, 3000); }
    void Wheel(int delta)
    {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.mouseData = static_cast<DWORD>(delta);
        input.mi.dwFlags = MOUSEEVENTF_WHEEL;
        ::SendInput(1, &input, sizeof(input));
    }

    CTestHost host;
    HWND window = nullptr;
    CBkOwnerEventDlg* owner = nullptr;
    CBkSliderViewEx* slider = nullptr;
    Recorder recorder;
};

TEST_F(CompositeInHost, ChildrenOfTheOwnerEventContainerHoverPressAndClick)
{
    EXPECT_EQ(host.FindElementByCmdId(10)->HitTest(40, 35, 0), owner->GetHandle()) << "one element to the host";
    MoveTo({40, 35});
    ASSERT_TRUE(Wait([&] { return State(11) == kBkStateHover; }));
    EXPECT_TRUE(recorder.Heard("hover 11"));
    SendPointer(Screen({40, 35}), MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(Wait([&] { return State(11) == (kBkStateHover | kBkStatePushed); }));
    SendPointer(Screen({40, 35}), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(Wait([&] { return recorder.Heard("click 11"); }));
    EXPECT_EQ(State(11), kBkStateHover);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"hover 11", "down 11", "click 11"}));
}

TEST_F(CompositeInHost, PressReleasedOutsideTheChildIsALeaveAndNoClick)
{
    MoveTo({40, 35});
    ASSERT_TRUE(Wait([&] { return State(11) == kBkStateHover; }));
    SendPointer(Screen({40, 35}), MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(Wait([&] { return recorder.Heard("down 11"); }));
    MoveTo({65, 55});  // inside the container, beside the child
    PumpFor(150);
    SendPointer(Screen({65, 55}), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(Wait([&] { return recorder.Heard("leave 11"); }));
    PumpFor(100);
    EXPECT_FALSE(recorder.Heard("click 11"));
    EXPECT_EQ(State(11), 0u);
    EXPECT_EQ(owner->GetPressedChild(), nullptr);
}

TEST_F(CompositeInHost, DisabledChildGetsNoHoverAndNoPress)
{
    host.FindElementByCmdId(12)->ModifyState(kBkStateDisabled, 0);
    MoveTo({100, 35});
    PumpFor(200);
    SendPointer(Screen({100, 35}), MOUSEEVENTF_LEFTDOWN);
    PumpFor(150);
    SendPointer(Screen({100, 35}), MOUSEEVENTF_LEFTUP);
    PumpFor(150);
    EXPECT_EQ(State(12), 0u);
    EXPECT_FALSE(recorder.Heard("hover 12"));
    EXPECT_FALSE(recorder.Heard("down 12"));
    EXPECT_FALSE(recorder.Heard("click 12"));
    // Leaving the window leaves the child it was over.
    MoveTo({40, 35});
    ASSERT_TRUE(Wait([&] { return State(11) == kBkStateHover; }));
    SendPointer({5, 5});
    EXPECT_TRUE(Wait([&] { return State(11) == 0 && recorder.Heard("leave 11"); }));
}

TEST_F(CompositeInHost, SliderThumbDraggedPastTheTrackEndStopsAtTheMaximum)
{
    const RECT thumb = host.FindElementByCmdId(5)->GetRect();
    EXPECT_EQ(thumb.left, 15) << "centred on the track start at value 0";
    // The thumb is drawn over the track, so its middle, over the track, grips it.
    const POINT grip = {(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
    MoveTo(grip);
    ASSERT_TRUE(Wait([&] { return State(5) == kBkStateHover; }));
    SendPointer(Screen(grip), MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(Wait([&] { return slider->IsDragging(); }));
    for (int x = grip.x + 40; x <= 290; x += 40) {
        MoveTo({x, grip.y});
        PumpFor(40);
    }
    MoveTo({295, grip.y});
    ASSERT_TRUE(Wait([&] { return slider->GetValue() == 100; }));
    SendPointer(Screen({295, grip.y}), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(Wait([&] { return !slider->IsDragging(); }));
    EXPECT_EQ(slider->GetValue(), 100);
    EXPECT_EQ(recorder.events.front(), "drag start");
    EXPECT_EQ(recorder.events.back(), "drag end");
    EXPECT_TRUE(recorder.Heard("value 100 4"));
    const RECT moved = host.FindElementByCmdId(5)->GetRect();
    EXPECT_EQ(moved.left, 215) << "centred on the track end";
    EXPECT_EQ(host.FindElementByCmdId(4)->GetRect().right, 220) << "the filled part reaches it";
}

TEST_F(CompositeInHost, SliderWheelTowardTheUserStepsTowardTheMaximumAndButtonsStep)
{
    MoveTo({120, 100});  // over the track
    ASSERT_TRUE(Wait([&] { return owner->GetHoverChild() == nullptr && slider->GetHoverChild() != nullptr; }));
    Wheel(-WHEEL_DELTA);
    ASSERT_TRUE(Wait([&] { return slider->GetValue() == 7; }));
    EXPECT_TRUE(recorder.Heard("value 7 5"));
    Wheel(WHEEL_DELTA);
    ASSERT_TRUE(Wait([&] { return slider->GetValue() == 0; }));
    Wheel(WHEEL_DELTA);
    PumpFor(150);
    EXPECT_EQ(slider->GetValue(), 0) << "clamped at 0";

    // Press on the track: the value under the pointer (x 120 of 20-220 is half).
    SendPointer(Screen({120, 100}), MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(Wait([&] { return slider->GetValue() == 50; }));
    SendPointer(Screen({120, 100}), MOUSEEVENTF_LEFTUP);
    // The increase button (70-100 by 130-150).
    MoveTo({85, 140});
    PumpFor(100);
    SendPointer(Screen({85, 140}), MOUSEEVENTF_LEFTDOWN);
    PumpFor(50);
    SendPointer(Screen({85, 140}), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(Wait([&] { return slider->GetValue() == 57; }));
    EXPECT_TRUE(recorder.Heard("value 50 1"));
    EXPECT_TRUE(recorder.Heard("value 57 3"));
}

// --- without a window ------------------------------------------------------------

class CompositeLayout : public ::testing::Test {
protected:
    void SetUp() override { BkGdiPlusStartup(); }
    bool Load(const std::string& body) { return m_layout.LoadAndLayout(BkTestDlg(body), 300, 100, &m_creator); }

    CBkControlCreator m_creator;
    BkTestLayout m_layout;
};

TEST_F(CompositeLayout, SliderMaximumStaysAtLeastOne)
{
    ASSERT_TRUE(Load("<sliderviewex id=\"1\" pos=\"0,0,100,20\" max_value=\"0\" current_value=\"5\">"
                     "<dlg id=\"3\" pos=\"0,0,100,20\"/><dlg id=\"5\" pos=\"0,0,10,20\"/></sliderviewex>"
                     "<sliderviewex id=\"2\" pos=\"0,30,100,50\" max_value=\"-7\"/>"));
    auto* slider = dynamic_cast<CBkSliderViewEx*>(m_layout.Root().GetChild(0));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetMaxValue(), 1);
    EXPECT_EQ(slider->GetValue(), 1) << "clamped to the maximum";
    EXPECT_EQ(dynamic_cast<CBkSliderViewEx*>(m_layout.Root().GetChild(1))->GetMaxValue(), 1);
    // Without a track the thumb is hidden.
    ASSERT_TRUE(Load("<sliderviewex pos=\"0,0,100,20\"><dlg id=\"5\" pos=\"0,0,10,20\"/></sliderviewex>"));
    EXPECT_TRUE(m_layout.Find(5)->GetState() & kBkStateHidden);
}

TEST_F(CompositeLayout, SliderPartsFollowTheValueAlongTheTrack)
{
    // Track 10-210; the filled part starts at its own left (30), the thumb
    // keeps its width of 10 and is centred on the value.
    ASSERT_TRUE(Load("<sliderviewex id=\"1\" pos=\"0,0,300,40\" current_value=\"50\">"
                     "<dlg id=\"3\" pos=\"10,10,210,30\"/><dlg id=\"4\" pos=\"30,15,30,25\"/>"
                     "<dlg id=\"5\" pos=\"0,0,10,40\"/></sliderviewex>"));
    auto* slider = dynamic_cast<CBkSliderViewEx*>(m_layout.Root().GetChild(0));
    ASSERT_NE(slider, nullptr);
    struct Case {
        int value;
        RECT filled;
        RECT thumb;
    };
    const Case cases[] = {
        {50, {30, 15, 130, 25}, {105, 0, 115, 40}},
        {100, {30, 15, 230, 25}, {205, 0, 215, 40}},
        {0, {30, 15, 30, 25}, {5, 0, 15, 40}},
    };
    for (const Case& c : cases) {
        slider->SetValue(c.value, CBkSliderViewEx::kReasonSet);
        EXPECT_TRUE(::EqualRect(&m_layout.Find(4)->GetRect(), &c.filled)) << c.value;
        EXPECT_TRUE(::EqualRect(&m_layout.Find(5)->GetRect(), &c.thumb)) << c.value;
    }
    // A progress bar without a track hides its filled part and indicator.
    ASSERT_TRUE(Load("<composeprogress pos=\"0,0,300,40\" value=\"50\"><dlg id=\"2\" pos=\"0,10,0,30\"/>"
                     "<dlg id=\"3\" pos=\"0,5,8,35\"/></composeprogress>"));
    EXPECT_TRUE(m_layout.Find(2)->GetState() & kBkStateHidden);
    EXPECT_TRUE(m_layout.Find(3)->GetState() & kBkStateHidden);
}

TEST_F(CompositeLayout, SliderWithALargeMaximumStaysAtItsEndsPastTheTrack)
{
    struct Case {
        const char* maximum;
        int pointerX;
        int value;
    };
    const Case cases[] = {
        {"1000000000", 290, 1000000000}, {"2000000000", 290, 2000000000}, {"2147483647", 290, 2147483647},
        {"2000000000", -200, 0},         {"2000000000", 60, 1000000000},
    };
    for (const Case& c : cases) {
        // Track 10-110; the thumb stands above it, so it is gripped there.
        ASSERT_TRUE(Load(std::string("<sliderviewex id=\"1\" pos=\"0,0,300,40\" max_value=\"") + c.maximum +
                         "\"><dlg id=\"3\" pos=\"10,10,110,30\"/><dlg id=\"5\" pos=\"5,0,15,40\"/></sliderviewex>"));
        auto* slider = dynamic_cast<CBkSliderViewEx*>(m_layout.Root().GetChild(0));
        ASSERT_NE(slider, nullptr);
        const RECT thumb = m_layout.Find(5)->GetRect();
        SendElementMessage(slider, WM_LBUTTONDOWN, MK_LBUTTON, BkPackPoint((thumb.left + thumb.right) / 2, 3));
        ASSERT_TRUE(slider->IsDragging()) << c.maximum;
        SendElementMessage(slider, WM_MOUSEMOVE, MK_LBUTTON, BkPackPoint(c.pointerX, 3));
        EXPECT_EQ(slider->GetValue(), c.value) << c.maximum << " at " << c.pointerX;
        SendElementMessage(slider, WM_LBUTTONUP, 0, BkPackPoint(c.pointerX, 3));
    }
}

TEST_F(CompositeLayout, ProgressClampsAboveTheMaximumAndShowsMinusOneAsFull)
{
    struct Case {
        const char* value;
        int stored;
        int filledRight;
    };
    const Case cases[] = {{"0", 0, 10}, {"50", 50, 110}, {"150", 100, 210}, {"-1", 100, 210}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(std::string("<composeprogress id=\"9\" pos=\"0,0,300,40\" value=\"") + c.value +
                         "\"><dlg id=\"1\" pos=\"10,10,210,30\" crbg=\"808080\"/>"
                         "<dlg id=\"2\" pos=\"0,10,0,30\" crbg=\"0000FF\"/><dlg id=\"3\" pos=\"0,5,8,35\" crbg=\"FF0000\"/>"
                         "</composeprogress>"));
        auto* progress = dynamic_cast<BkComposeProgress*>(m_layout.Root().GetChild(0));
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->GetValue(), c.stored) << c.value;
        EXPECT_EQ(m_layout.Find(2)->GetRect().left, 10) << c.value;
        EXPECT_EQ(m_layout.Find(2)->GetRect().right, c.filledRight) << c.value;
        EXPECT_EQ(m_layout.Find(3)->GetRect().left, c.filledRight - 4) << c.value;
        EXPECT_EQ(m_layout.HitId(100, 20), 9) << "children are not hit";
    }
    // Drawn clipped to the control: the indicator at the end sticks out.
    ASSERT_TRUE(Load("<composeprogress pos=\"0,0,100,40\" value=\"100\"><dlg id=\"1\" pos=\"0,10,100,30\" crbg=\"808080\"/>"
                     "<dlg id=\"3\" pos=\"0,5,20,35\" crbg=\"FF0000\"/></composeprogress>"));
    EXPECT_EQ(m_layout.Find(3)->GetRect().right, 110);
    BkTestSurface surface(200, 50);
    surface.Render(m_layout.Root());
    EXPECT_EQ(surface.Rgb(95, 20), kRed);
    EXPECT_EQ(surface.Rgb(105, 20), kWhite);
    // Zero and negative maximums and a value set later do not divide by zero.
    auto* progress = dynamic_cast<BkComposeProgress*>(m_layout.Root().GetChild(0));
    progress->SetAttribute("max_value", "0", false);
    progress->SetAttribute("max_value", "-5", false);
    progress->SetAttribute("value", "3", false);
    EXPECT_GE(m_layout.Find(3)->GetRect().left, -10);
}

}  // namespace
}  // namespace BkWin
