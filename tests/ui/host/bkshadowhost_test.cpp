// The drop shadow of real host windows: created with a top-level host, sized
// and placed around it, following it, and absent for child hosts.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/host/bktimer_testsupport.h"
#include "ui/host/bkdialogview.h"
#include "ui/host/bkshadowhelper.h"
#include "ui/resources/bkres.h"

namespace {

using BkWin::Grown;
using BkWin::PumpFor;
using BkWin::PumpUntil;
using BkWin::WindowRect;

// A host with the program's shadow, initialised the way the tool box does it.
class CShadowHost : public BkWin::BkDialogViewExtend<CShadowHost>, public BkWin::WndShadowHelper<CShadowHost> {
public:
    // The tests never call Init themselves; they rely on the host running this hook. It sets the
    // shadow size to 12 and registers the painter.
    void OnInitHook() override { Init(); }
};

bool SameRect(const RECT& a, const RECT& b)
{
    return ::EqualRect(&a, &b) != FALSE;
}

::testing::AssertionResult ShadowAround(CShadowHost& host)
{
    BkWin::CShadowWnd& shadow = host.GetShadowWnd();
    if (!shadow.IsVisible())
        return ::testing::AssertionFailure() << "shadow hidden";
    // The rectangle grows by 12 on each side: a host at 120,110 with 850 x 580 spans to 970,690,
    // so the shadow must be at 108,98,982,702.
    const RECT expected = Grown(WindowRect(host.GetHwnd()), 12);
    const RECT actual = WindowRect(shadow.GetHwnd());
    if (!SameRect(expected, actual))
        return ::testing::AssertionFailure() << "shadow at " << actual.left << "," << actual.top << ","
                                             << actual.right << "," << actual.bottom;
    return ::testing::AssertionSuccess();
}

class ShadowHostTest : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { BkWin::BkUiBootstrap(); }
};

// The tool box's window, plain and layered.
TEST_P(ShadowHostTest, TopLevelHostCarriesA874By604ShadowThatFollowsIt)
{
    CShadowHost host;
    // The parameter is pasted in as an extra attribute of the layer tag. The empty string leaves a
    // plain window, and the other value makes it layered.
    const std::string layout = std::string("<layer title=\"viru\" width=\"850\" height=\"580\" appwin=\"1\" ") +
                               GetParam() + "><body/></layer>";
    // The layout has to be loaded before Create, since it supplies the size and the kind of
    // window.
    ASSERT_TRUE(host.LoadLayout(layout));
    HWND window = host.Create(nullptr);
    ASSERT_TRUE(window);
    BkWin::CShadowWnd& shadow = host.GetShadowWnd();
    ASSERT_TRUE(shadow.GetHwnd());
    EXPECT_EQ(shadow.GetOwner(), window);
    EXPECT_FALSE(shadow.IsVisible());  // not before the host shows

    ::SetWindowPos(window, HWND_TOP, 120, 110, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    ::PostMessageW(window, WM_PAINT, 0, 0);  // as the modal run does for layered windows
    // The show and the posted paint need the message loop to run before the shadow appears. The
    // rest of the test depends on a visible shadow, so a timeout ends it here.
    ASSERT_TRUE(PumpUntil([&] { return shadow.IsVisible(); }, 3000));
    PumpFor(30);
    EXPECT_TRUE(ShadowAround(host));
    const RECT rect = WindowRect(shadow.GetHwnd());
    EXPECT_EQ(rect.right - rect.left, 874);
    EXPECT_EQ(rect.bottom - rect.top, 604);

    ::SetWindowPos(window, nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // No messages are pumped in between. SetWindowPos sends its position messages before it
    // returns, so the shadow must already be in its new place.
    EXPECT_TRUE(ShadowAround(host));

    ::ShowWindow(window, SW_MINIMIZE);
    PumpFor(50);
    EXPECT_FALSE(shadow.IsVisible());
    ::ShowWindow(window, SW_RESTORE);
    // The result is not checked, because a timeout shows up in the next line as "shadow hidden".
    PumpUntil([&] { return shadow.IsVisible(); }, 3000);
    EXPECT_TRUE(ShadowAround(host));

    // The handle is saved first: once the host is destroyed the shadow object returns null, and
    // the dead window could no longer be tested.
    HWND shadowWindow = shadow.GetHwnd();
    ::DestroyWindow(window);
    EXPECT_FALSE(::IsWindow(shadowWindow));
    EXPECT_EQ(shadow.GetHwnd(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Host, ShadowHostTest, ::testing::Values("", "layered=\"1\""),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names must be unique and may not hold quotes or equals signs,
                             // so the index picks the name. A third parameter would get "Layered"
                             // again and needs a name of its own.
                             return std::string(info.index == 0 ? "Plain" : "Layered");
                         });

TEST(ShadowHostChildTest, ChildHostGetsNoShadow)
{
    BkWin::CTimerTestWindow parent;
    ::SetWindowPos(parent.Hwnd(), nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CShadowHost host;
    ASSERT_TRUE(host.LoadLayout("<layer width=\"300\" height=\"200\" child=\"1\"><body/></layer>"));
    HWND window = host.Create(parent.Hwnd());
    ASSERT_TRUE(window);
    // The child attribute has to yield a real WS_CHILD window, or the missing shadow would prove
    // nothing about child hosts.
    EXPECT_TRUE(::GetWindowLongW(window, GWL_STYLE) & WS_CHILD);
    EXPECT_EQ(host.GetShadowWnd().GetHwnd(), nullptr);
    ::ShowWindow(parent.Hwnd(), SW_SHOWNA);
    ::ShowWindow(window, SW_SHOWNA);
    PumpFor(50);
    EXPECT_EQ(host.GetShadowWnd().GetHwnd(), nullptr);
    // Searches the top-level windows by class, so it would also find a shadow that was created but
    // is not recorded in this host.
    EXPECT_EQ(::FindWindowW(BkWin::CShadowWnd::kClassName, nullptr), nullptr);
}

TEST(ShadowHostChildTest, DisabledShadowIsNeverCreated)
{
    CShadowHost host;
    // Has to come before Create, because the shadow is created along with the host window.
    host.SetShadowEnabled(false);
    ASSERT_TRUE(host.LoadLayout("<layer width=\"300\" height=\"200\"><body/></layer>"));
    HWND window = host.Create(nullptr);
    ASSERT_TRUE(window);
    ::ShowWindow(window, SW_SHOWNA);
    // Gives the queued show and paint messages time to run, so a shadow created late would be
    // noticed too.
    PumpFor(50);
    EXPECT_EQ(host.GetShadowWnd().GetHwnd(), nullptr);
    ::DestroyWindow(window);
}

}  // namespace
