// The tool box window in process: what it sets up when it opens, how its
// title-bar buttons and the system's close command end or minimise it, and
// that a window created again is cut to its rounded shape again.
#include "app/mainwnd.h"

#include <gtest/gtest.h>

#include "ui/host/bkhostnotify.h"
#include "ui/resources/bkres.h"

namespace {

class MainWindow : public testing::Test {
protected:
    static void SetUpTestSuite() { BkWin::BkUiBootstrap(); }

    void SetUp() override
    {
        ASSERT_NE(m_dialog.Create(nullptr), nullptr);
        ::ShowWindow(m_dialog.GetHwnd(), SW_SHOWNOACTIVATE);
        ::UpdateWindow(m_dialog.GetHwnd());
    }
    void TearDown() override
    {
        if (m_dialog.IsWindow())
            m_dialog.DestroyWindow();
    }

    // What the host sends when an element with this id is clicked.
    void Click(int id, const char* tag)
    {
        BkWin::BKNMCOMMAND command = {};
        command.hdr.hwndFrom = m_dialog.GetHwnd();
        command.hdr.idFrom = BkWin::kBkHostNotifyId;
        command.hdr.code = BkWin::BKNM_COMMAND;
        command.uItemID = id;
        command.szItemClass = tag;
        ::SendMessageW(m_dialog.GetHwnd(), WM_NOTIFY, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&command));
    }

    static bool RegionContains(HWND window, int x, int y)
    {
        HRGN region = ::CreateRectRgn(0, 0, 0, 0);
        const int kind = ::GetWindowRgn(window, region);
        const bool inside = kind != ERROR && ::PtInRegion(region, x, y);
        ::DeleteObject(region);
        return inside;
    }

    CMainDlg m_dialog;
};

TEST_F(MainWindow, OpensWithIconsShadowAndRoundedCorners)
{
    HWND window = m_dialog.GetHwnd();
    EXPECT_NE(::SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(::SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);

    EXPECT_EQ(m_dialog.GetShadowWnd().GetSize(), 12);
    ASSERT_NE(m_dialog.GetShadowDrawable(), nullptr);
    const RECT margins = m_dialog.GetShadowDrawable()->GetMargins();
    EXPECT_EQ(margins.left, 32);
    EXPECT_EQ(margins.right, 31);

    // The corner pixel is cut away, the edges next to it stay.
    EXPECT_FALSE(RegionContains(window, 0, 0));
    EXPECT_FALSE(RegionContains(window, 849, 579));
    EXPECT_TRUE(RegionContains(window, 425, 0));
    EXPECT_TRUE(RegionContains(window, 0, 290));
    EXPECT_TRUE(RegionContains(window, 849, 290));
}

TEST_F(MainWindow, WindowCreatedAgainIsRoundedAgain)
{
    m_dialog.DestroyWindow();
    ASSERT_NE(m_dialog.Create(nullptr), nullptr);
    EXPECT_FALSE(RegionContains(m_dialog.GetHwnd(), 0, 0));
    EXPECT_TRUE(RegionContains(m_dialog.GetHwnd(), 425, 290));
}

TEST_F(MainWindow, CloseButtonHidesAndEndsTheRun)
{
    Click(CMainDlg::kCloseButtonId, "imgbtn");
    EXPECT_FALSE(::IsWindowVisible(m_dialog.GetHwnd()));
    EXPECT_EQ(m_dialog.GetModalResult(), CMainDlg::kCloseResult);
}

TEST_F(MainWindow, MinimiseButtonMinimisesAndKeepsRunning)
{
    Click(CMainDlg::kMinimiseButtonId, "imgbtn");
    EXPECT_TRUE(::IsIconic(m_dialog.GetHwnd()));
    EXPECT_EQ(m_dialog.GetModalResult(), 0);
}

TEST_F(MainWindow, OtherElementIdsAreIgnored)
{
    for (int id : {0, 100, 103, 320, 321, 332})
        Click(id, "dlg");
    EXPECT_TRUE(::IsWindowVisible(m_dialog.GetHwnd()));
    EXPECT_FALSE(::IsIconic(m_dialog.GetHwnd()));
    EXPECT_EQ(m_dialog.GetModalResult(), 0);
}

TEST_F(MainWindow, SystemCloseEndsTheRunWithoutDestroyingTheWindow)
{
    // The low bits of the command carry how it was chosen (0xF063 from the keyboard).
    ::SendMessageW(m_dialog.GetHwnd(), WM_SYSCOMMAND, SC_CLOSE | 3, 0);
    EXPECT_TRUE(m_dialog.IsWindow());
    EXPECT_EQ(m_dialog.GetModalResult(), CMainDlg::kCloseResult);
}

TEST_F(MainWindow, SystemCloseDoesNothingWhileDisabled)
{
    ::EnableWindow(m_dialog.GetHwnd(), FALSE);
    ::SendMessageW(m_dialog.GetHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(m_dialog.IsWindow());
    EXPECT_EQ(m_dialog.GetModalResult(), 0);
}

TEST_F(MainWindow, OtherSystemCommandsReachTheSystem)
{
    ::SendMessageW(m_dialog.GetHwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(::IsIconic(m_dialog.GetHwnd()));
    EXPECT_EQ(m_dialog.GetModalResult(), 0);
}

}  // namespace
