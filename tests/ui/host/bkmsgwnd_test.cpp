// The hidden message window: its shape, and every message going to the handler
// first.
#include "ui/host/bkmsgwnd.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/host/bktimer_testsupport.h"

namespace {

using BkWin::CBkMsgWnd;

// The value lies in the WM_APP range, so no system message shares it and default processing
// answers it with 0. A reply of wParam + 1 can therefore come only from the handler.
constexpr UINT kProbe = WM_APP + 17;

// Answers kProbe with wParam + 1 and WM_GETTEXTLENGTH with 99 when asked to;
// everything else goes on to default processing.
class CProbeHandler : public BkWin::IBkMsgWndHandler {
public:
    LRESULT OnMsgWndMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/, bool& handled) override
    {
        // Messages are recorded before any decision, so declined ones are listed too. The check
        // that creation reached the handler relies on this.
        seen.push_back(message);
        if (message == kProbe)
            return static_cast<LRESULT>(wParam + 1);
        if (message == WM_GETTEXTLENGTH && takeTextLength)
            return 99;
        // Clearing the flag declines the message. The two returns above leave it as the caller
        // passed it, so it has to be true on entry for their answers to count.
        handled = false;
        return 0;
    }
    std::vector<UINT> seen;
    bool takeTextLength = false;
};

TEST(BkMsgWndTest, IsAHiddenOwnedWindowOfItsOwnClass)
{
    BkWin::CTimerTestWindow owner;
    CProbeHandler handler;
    CBkMsgWnd msgWnd;
    HWND window = msgWnd.Create(owner.Hwnd(), &handler);
    ASSERT_TRUE(window);
    EXPECT_EQ(msgWnd.GetHwnd(), window);
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_EQ(::GetWindow(window, GW_OWNER), owner.Hwnd());
    // The mask drops the low word, which holds class-specific style bits. Comparing for equality
    // also proves that the other high bits are clear, WS_VISIBLE among them.
    EXPECT_EQ(static_cast<DWORD>(::GetWindowLongW(window, GWL_STYLE)) & 0xFFFF0000u, 0x06CF0000u);
    EXPECT_TRUE(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_EQ(::GetClassLongW(window, GCL_STYLE), static_cast<DWORD>(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS));
    wchar_t title[32] = {};
    ::GetWindowTextW(window, title, 32);
    EXPECT_STREQ(title, L"bkmsgwnd");
    // Creation itself went through the handler.
    EXPECT_FALSE(handler.seen.empty());
}

TEST(BkMsgWndTest, HandlerAnswersOrPassesToDefaultProcessing)
{
    BkWin::CTimerTestWindow owner;
    CProbeHandler handler;
    CBkMsgWnd msgWnd;
    HWND window = msgWnd.Create(owner.Hwnd(), &handler);
    ASSERT_TRUE(window);

    EXPECT_EQ(::SendMessageW(window, kProbe, 41, 0), 42);
    // "bkmsgwnd" has eight characters. The handler clears its flag while takeTextLength is false,
    // so default processing supplies the length.
    EXPECT_EQ(::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0), 8);  // declined: the real title
    handler.takeTextLength = true;
    EXPECT_EQ(::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0), 99);

    // Without a handler the window still works: the probe falls to 0, and the length is 8 again
    // although takeTextLength is still true.
    msgWnd.SetHandler(nullptr);
    EXPECT_EQ(::SendMessageW(window, kProbe, 41, 0), 0);
    EXPECT_EQ(::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0), 8);
}

TEST(BkMsgWndTest, GoesAwayWithItsOwnerAndCanBeCreatedAgain)
{
    CProbeHandler handler;
    CBkMsgWnd msgWnd;
    {
        // The owner lives in an inner scope while msgWnd outlives it. Windows destroys owned
        // windows with their owner, and the object has to drop its handle when that happens.
        BkWin::CTimerTestWindow owner;
        ASSERT_TRUE(msgWnd.Create(owner.Hwnd(), &handler));
    }
    EXPECT_EQ(msgWnd.GetHwnd(), nullptr);

    BkWin::CTimerTestWindow owner;
    HWND first = msgWnd.Create(owner.Hwnd(), &handler);
    ASSERT_TRUE(first);
    // Create on an object that still has a window replaces it: the first handle is dead
    // afterwards, so one object never holds two windows.
    HWND second = msgWnd.Create(owner.Hwnd(), &handler);
    ASSERT_TRUE(second);
    EXPECT_FALSE(::IsWindow(first));
    msgWnd.Destroy();
    EXPECT_FALSE(::IsWindow(second));
    EXPECT_EQ(msgWnd.GetHwnd(), nullptr);
}

}  // namespace
