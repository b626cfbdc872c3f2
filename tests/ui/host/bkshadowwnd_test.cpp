// The shadow window around a plain owner window: its shape, placement, and how
// it follows the owner's moves, sizes and visibility.
#include "ui/host/bkshadowwnd.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>

#include "tests/ui/host/bkshadow_testsupport.h"

namespace {

using BkWin::CShadowOwnerWindow;
using BkWin::Grown;
using BkWin::PumpFor;
using BkWin::PumpUntil;
using BkWin::WindowRect;
using BkWin::CShadowWnd;

// Right and bottom are exclusive: 950 - 100 = 850 and 700 - 120 = 580.
constexpr RECT kToolBoxRect = {100, 120, 950, 700};  // 850 x 580

bool SameRect(const RECT& a, const RECT& b)
{
    return ::EqualRect(&a, &b) != FALSE;
}

::testing::AssertionResult ShadowAround(const CShadowOwnerWindow& owner)
{
    const CShadowWnd& shadow = owner.shadow;
    if (!shadow.IsVisible())
        return ::testing::AssertionFailure() << "shadow hidden";
    // The margin is read from the shadow, so the check works for each size tested. With 12, the
    // tool box rectangle becomes 88,108,962,712.
    const RECT expected = Grown(WindowRect(owner.Hwnd()), shadow.GetSize());
    const RECT actual = WindowRect(shadow.GetHwnd());
    if (!SameRect(expected, actual))
        return ::testing::AssertionFailure()
               << "shadow at " << actual.left << "," << actual.top << "," << actual.right << "," << actual.bottom
               << " instead of " << expected.left << "," << expected.top << "," << expected.right << ","
               << expected.bottom;
    return ::testing::AssertionSuccess();
}

// UpdateWindow paints the owner at once, and its WM_PAINT branch then tells the shadow. The wait
// allows up to two seconds for the shadow to appear, and the last 30 ms let follow-up messages
// through. A timeout is not reported, so callers must check the shadow themselves.
void ShowAndSettle(const CShadowOwnerWindow& owner)
{
    ::ShowWindow(owner.Hwnd(), SW_SHOW);
    ::UpdateWindow(owner.Hwnd());
    PumpUntil([&] { return owner.shadow.IsVisible(); }, 2000);
    PumpFor(30);
}

TEST(ShadowWndTest, IsAHiddenClickThroughPopupOwnedByTheHost)
{
    // The constructor creates the owner's window, and its WM_CREATE creates the shadow. The shadow
    // handle thus exists although the owner has not been shown yet.
    CShadowOwnerWindow owner(kToolBoxRect);
    HWND shadow = owner.shadow.GetHwnd();
    ASSERT_TRUE(shadow);
    wchar_t className[64] = {};
    ::GetClassNameW(shadow, className, 64);
    EXPECT_STREQ(className, L"BkShadowWndClass");
    EXPECT_EQ(::GetClassLongW(shadow, GCL_STYLE), static_cast<DWORD>(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS));
    // One comparison covers three styles: WS_POPUP must be set while WS_CHILD and both WS_CAPTION
    // bits are clear.
    EXPECT_EQ(static_cast<DWORD>(::GetWindowLongW(shadow, GWL_STYLE)) & (WS_POPUP | WS_CHILD | WS_CAPTION),
              static_cast<DWORD>(WS_POPUP));
    const DWORD exStyle = ::GetWindowLongW(shadow, GWL_EXSTYLE);
    // Comparing with the full mask demands all four bits; a plain truth test would pass with just
    // one of them. Further extended styles are allowed.
    EXPECT_EQ(exStyle & 0x080800A0u, 0x080800A0u);  // no-activate, layered, tool window, transparent
    EXPECT_EQ(::GetWindow(shadow, GW_OWNER), owner.Hwnd());
    EXPECT_EQ(owner.shadow.GetOwner(), owner.Hwnd());
    EXPECT_FALSE(::IsWindowVisible(shadow));
    EXPECT_EQ(::GetWindowTextLengthW(shadow), 0);
    // The flag holds from creation until the shadow first appears; the test of its appearance
    // expects it to be false.
    EXPECT_TRUE(owner.shadow.IsFirstShowPending());
    // The mouse goes through and the shadow is never activated.
    EXPECT_EQ(::SendMessageW(shadow, WM_NCHITTEST, 0, MAKELPARAM(kToolBoxRect.left - 2, kToolBoxRect.top)),
              HTTRANSPARENT);
    EXPECT_EQ(::SendMessageW(shadow, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(owner.Hwnd()),
                             MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATE);
}

TEST(ShadowWndTest, CreateReusesTheWindowOfTheSameOwnerOnly)
{
    CShadowOwnerWindow first(kToolBoxRect);
    // The last argument suppresses this window's own shadow, so it serves purely as a different
    // owner.
    CShadowOwnerWindow second(kToolBoxRect, 12, nullptr, false);
    HWND original = first.shadow.GetHwnd();
    // Create for the current owner succeeds and keeps the existing window, so calling it twice is
    // harmless.
    ASSERT_TRUE(first.shadow.Create(first.Hwnd()));
    EXPECT_EQ(first.shadow.GetHwnd(), original);

    // A new owner means a new window: the old one is destroyed and the object takes the new
    // handle. From here the shadow belongs to second, which is declared later and so destroyed
    // first, taking the shadow window with it.
    ASSERT_TRUE(first.shadow.Create(second.Hwnd()));
    EXPECT_NE(first.shadow.GetHwnd(), original);
    EXPECT_FALSE(::IsWindow(original));
    EXPECT_EQ(::GetWindow(first.shadow.GetHwnd(), GW_OWNER), second.Hwnd());
    EXPECT_FALSE(first.shadow.Create(nullptr));
}

TEST(ShadowWndTest, AppearsWithTheOwnerGrownByItsSizeOnEverySide)
{
    struct Case {
        int size;
        LONG width, height;
    };
    // Each case adds twice the size to 850 x 580. The second expects 858 x 588, which pins
    // kDefaultSize at 4.
    for (const Case& c : {Case{12, 874, 604}, Case{CShadowWnd::kDefaultSize, 858, 588}}) {
        CShadowOwnerWindow owner(kToolBoxRect, c.size);
        ShowAndSettle(owner);
        EXPECT_TRUE(ShadowAround(owner)) << "size " << c.size;
        const RECT shadow = WindowRect(owner.shadow.GetHwnd());
        EXPECT_EQ(shadow.right - shadow.left, c.width);
        EXPECT_EQ(shadow.bottom - shadow.top, c.height);
        EXPECT_FALSE(owner.shadow.IsFirstShowPending());
        // Shown without taking the activation from anyone.
        EXPECT_NE(::GetActiveWindow(), owner.shadow.GetHwnd());
        // The active window belongs to the calling thread and the foreground window to the whole
        // desktop, so both are asked.
        EXPECT_NE(::GetForegroundWindow(), owner.shadow.GetHwnd());
    }
}

TEST(ShadowWndTest, FollowsMovesAndSizeChanges)
{
    CShadowOwnerWindow owner(kToolBoxRect);
    ShowAndSettle(owner);
    ::SetWindowPos(owner.Hwnd(), nullptr, 300, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(ShadowAround(owner));  // at once, not only after a message round
    // Repeated small moves, as in a drag, ending at 335,265. Nothing is pumped between them, so
    // the shadow must be right after each single call.
    for (int step = 1; step <= 5; ++step) {
        ::SetWindowPos(owner.Hwnd(), nullptr, 300 + 7 * step, 250 + 3 * step, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_TRUE(ShadowAround(owner)) << "step " << step;
    }
    ::SetWindowPos(owner.Hwnd(), nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(ShadowAround(owner));
    PumpFor(30);
    RECT client = {};
    ::GetClientRect(owner.shadow.GetHwnd(), &client);
    // 500 + 2 * 12 = 524 and 400 + 2 * 12 = 424. The shadow has no frame, so its client area is as
    // large as the window.
    EXPECT_EQ(client.right, 524);
    EXPECT_EQ(client.bottom, 424);
}

TEST(ShadowWndTest, HidesWhenMinimisedAndComesBackInPlaceOnRestore)
{
    CShadowOwnerWindow owner(kToolBoxRect);
    ShowAndSettle(owner);
    ::ShowWindow(owner.Hwnd(), SW_MINIMIZE);
    PumpFor(50);
    EXPECT_FALSE(owner.shadow.IsVisible());

    ::ShowWindow(owner.Hwnd(), SW_RESTORE);
    PumpUntil([&] { return owner.shadow.IsVisible(); }, 2000);
    // Proves first that the owner is back at its old place; the next check is relative to the
    // owner and would pass anywhere.
    EXPECT_TRUE(SameRect(WindowRect(owner.Hwnd()), kToolBoxRect));
    EXPECT_TRUE(ShadowAround(owner));
}

TEST(ShadowWndTest, FollowsVisibilityAndGoesAwayWithTheOwner)
{
    auto owner = std::make_unique<CShadowOwnerWindow>(kToolBoxRect);
    ShowAndSettle(*owner);
    ::ShowWindow(owner->Hwnd(), SW_HIDE);
    PumpFor(50);
    EXPECT_FALSE(owner->shadow.IsVisible());
    ::ShowWindow(owner->Hwnd(), SW_SHOWNA);
    PumpUntil([&] { return owner->shadow.IsVisible(); }, 2000);
    EXPECT_TRUE(ShadowAround(*owner));

    // Saved beforehand, because the object gives up its handle when the owner's destruction takes
    // the shadow window along.
    HWND shadow = owner->shadow.GetHwnd();
    ::DestroyWindow(owner->Hwnd());
    EXPECT_FALSE(::IsWindow(shadow));
    EXPECT_EQ(owner->shadow.GetHwnd(), nullptr);
    // Every operation checks for a window first.
    owner->shadow.Update();
    // Such calls do occur: an owner built without a shadow still relays its messages and reports
    // each paint to a shadow object that has no window.
    owner->shadow.OnOwnerMessage(WM_MOVE, 0, 0);
    owner->shadow.OnOwnerPainted();
    EXPECT_FALSE(owner->shadow.IsVisible());
}

// SetWindowPos hides and shows without WM_SHOWWINDOW; the shadow follows all the same.
TEST(ShadowWndTest, FollowsHidesAndShowsMadeWithSetWindowPos)
{
    CShadowOwnerWindow owner(kToolBoxRect);
    ShowAndSettle(owner);
    // With these flags SetWindowPos ignores the zero position and size, so visibility is all that
    // changes.
    constexpr UINT kQuiet = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    ::SetWindowPos(owner.Hwnd(), nullptr, 0, 0, 0, 0, kQuiet | SWP_HIDEWINDOW);
    PumpFor(50);
    EXPECT_FALSE(owner.shadow.IsVisible());
    ::SetWindowPos(owner.Hwnd(), nullptr, 0, 0, 0, 0, kQuiet | SWP_SHOWWINDOW);
    PumpUntil([&] { return owner.shadow.IsVisible(); }, 1000);
    EXPECT_TRUE(ShadowAround(owner));
    // Also when the show moves the owner.
    ::SetWindowPos(owner.Hwnd(), nullptr, 0, 0, 0, 0, kQuiet | SWP_HIDEWINDOW);
    PumpFor(50);
    ::SetWindowPos(owner.Hwnd(), nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Show and move arrive in one call, so the shadow must not return at its old place: the owner
    // at 200,150 puts it at 188,138.
    PumpUntil([&] { return owner.shadow.IsVisible(); }, 1000);
    EXPECT_TRUE(ShadowAround(owner));
}

// Records what the shadow asks its painter.
class CRecordingHook : public BkWin::IShadowPaintHook {
public:
    bool Paint(HDC dc, const RECT& client) override
    {
        ++calls;
        lastClient = client;
        lastBitmap = ::GetCurrentObject(dc, OBJ_BITMAP);
        hadBitmap = lastBitmap != nullptr;
        return false;
    }
    int calls = 0;
    RECT lastClient = {};
    bool hadBitmap = false;
    HGDIOBJ lastBitmap = nullptr;
};

TEST(ShadowWndTest, PaintsThroughItsHookAtItsClientSize)
{
    // Declared before the owner so that it is destroyed after it; the shadow inside the owner
    // keeps a pointer to this hook.
    CRecordingHook hook;
    CShadowOwnerWindow owner(kToolBoxRect, 12, &hook);
    ShowAndSettle(owner);
    // The number of paints depends on how many messages Windows sends, so just the lower bound is
    // fixed.
    ASSERT_GE(hook.calls, 1);
    EXPECT_TRUE(SameRect(hook.lastClient, RECT{0, 0, 874, 604}));
    EXPECT_TRUE(hook.hadBitmap);

    ::SetWindowPos(owner.Hwnd(), nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Waits for a paint at the new width, 400 + 24. Until then lastClient still holds 874 from the
    // first paint.
    PumpUntil([&] { return hook.lastClient.right == 424; }, 2000);
    EXPECT_TRUE(SameRect(hook.lastClient, RECT{0, 0, 424, 324}));
}

// The layered window keeps what it was given: between paints the shadow holds
// no pixels of its own, and the next paint gets a fresh, clear surface.
TEST(ShadowWndTest, KeepsNoPixelsBetweenPaints)
{
    CRecordingHook hook;
    CShadowOwnerWindow owner(kToolBoxRect, 12, &hook);
    ShowAndSettle(owner);
    ASSERT_GE(hook.calls, 1);
    ASSERT_TRUE(hook.hadBitmap);
    EXPECT_EQ(::GetObjectType(hook.lastBitmap), 0u);

    const int calls = hook.calls;
    ::SetWindowPos(owner.Hwnd(), nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpUntil([&] { return hook.calls > calls && hook.lastClient.right == 524; }, 2000);
    ASSERT_GT(hook.calls, calls);
    EXPECT_TRUE(hook.hadBitmap);
    EXPECT_EQ(::GetObjectType(hook.lastBitmap), 0u);
    EXPECT_TRUE(ShadowAround(owner));
}

// A real click through the X server, as a user's would arrive (Wine starts
// Unix programs given by their Unix path).
bool ClickAt(int x, int y)
{
    // CreateProcessW may write into its command line, so this must be a modifiable buffer and not
    // a literal.
    wchar_t command[128];
    swprintf(command, 128, L"/usr/bin/xdotool mousemove %d %d click 1", x, y);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessW(L"/usr/bin/xdotool", command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process))
        return false;
    // Such a process's handle never signals under Wine: callers wait for the click itself.
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // True means that the program was started, not that the click has arrived.
    return true;
}

TEST(ShadowWndTest, ClicksOnTheShadowReachTheWindowBelow)
{
    // A corner of the screen that other tests' windows (centred, or at the
    // top left) stay out of, since tests run side by side on one display.
    CShadowOwnerWindow below({1020, 830, 1270, 1010}, 0, nullptr, false);
    ::ShowWindow(below.Hwnd(), SW_SHOW);
    // Created and shown after the window below, so it lies on top. Its shadow covers 1048,848 to
    // 1252,992, which is fully inside that window.
    CShadowOwnerWindow owner({1060, 860, 1240, 980});
    ShowAndSettle(owner);
    ASSERT_TRUE(ShadowAround(owner));

    // Six pixels left of the owner: inside the shadow, over the window below.
    ASSERT_TRUE(ClickAt(1054, 920)) << ::GetLastError();
    PumpUntil([&] { return below.Clicks() > 0; }, 3000);
    // A further round of messages, so that a second, unwanted click would be counted before the
    // checks.
    PumpFor(50);
    EXPECT_EQ(below.Clicks(), 1);
    EXPECT_EQ(owner.Clicks(), 0);
    EXPECT_NE(::GetForegroundWindow(), owner.shadow.GetHwnd());
    EXPECT_NE(::GetActiveWindow(), owner.shadow.GetHwnd());
}

}  // namespace
