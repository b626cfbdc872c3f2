// The attached native window of realwndex: it follows its element and the
// position notices of a scrolling parent, is cut to the parent's view, and in a
// host that draws with per-pixel alpha is a top-level window placed on the
// screen and destroyed with the element.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/elementtree.h"
#include "tests/ui/elements/elementstest.h"
#include "ui/elements/bkelementtags.h"
#include "ui/elements/common/bkelementnotify.h"
#include "ui/elements/composite/bkcomposite.h"
#include "ui/host/bkhostnotify.h"

namespace BkWin {
namespace {

class AttachedRealWindow : public ::testing::Test, public BkTestScene {
protected:
    void SetUp() override
    {
        BkInstallElementTags();
        SetSceneHost(m_host.Get());
        ::SetWindowPos(m_host.Get(), nullptr, 50, 60, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    HWND MakeChild()
    {
        return ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, m_host.Get(), nullptr,
                                 nullptr, nullptr);
    }
    // The window's rectangle in the host's client area.
    RECT Placed(HWND window)
    {
        RECT placed;
        ::GetWindowRect(window, &placed);
        ::MapWindowPoints(nullptr, m_host.Get(), reinterpret_cast<POINT*>(&placed), 2);
        return placed;
    }
    static RECT Region(HWND window)
    {
        RECT box = {-1, -1, -1, -1};
        CBkRgn region(::CreateRectRgn(0, 0, 0, 0));
        if (::GetWindowRgn(window, region.get()) == ERROR)
            return box;
        ::GetRgnBox(region.get(), &box);
        return box;
    }
    static bool IsEmpty(const RECT& r) { return ::IsRectEmpty(&r) != 0; }
    static bool Same(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != 0; }

    BkTestNativeHost m_host;
};

TEST_F(AttachedRealWindow, FollowsItsElementAndTheParentsOffsetCutToTheView)
{
    ASSERT_TRUE(Load("<dlg id=\"1\" pos=\"0,0,-0,-0\"><realwndex id=\"60\" pos=\"10,20,110,40\"/></dlg>", 300, 200));
    auto* real = Get<CBkRealWndEx>(60);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->GetRealWindow(), nullptr) << "nothing until the application attaches one";
    SendElementMessage(real, WM_SHOWWINDOW, FALSE);
    real->OnBroadcast(kBkNoticeMoveTo, 5, 5);  // nothing to move: no crash

    HWND edit = MakeChild();
    ASSERT_NE(edit, nullptr);
    real->AttachRealWindow(edit);
    SendElementMessage(real, WM_SHOWWINDOW, TRUE);
    EXPECT_EQ(real->GetRealWindow(), edit);
    EXPECT_TRUE(Same(Placed(edit), RECT{10, 20, 110, 40}));
    ASSERT_FALSE(m_host.Records().empty());
    EXPECT_EQ(m_host.Records().back().code, static_cast<UINT>(BKNM_REALWND_MOVED));
    EXPECT_EQ(m_host.Records().back().id, 60);
    EXPECT_EQ(Region(edit).left, -1) << "not cut outside a scrolling parent";

    // The parent scrolled its content up by 10 and shows it in 0,0-200,25:
    // the window moves with the content and only its top 15 rows show.
    const BkPositionNotice scrolled = {{5, -10}, {0, 0, 200, 25}};
    Layout().Root().OnBroadcast(kBkNoticePosition, 0, reinterpret_cast<LPARAM>(&scrolled));
    EXPECT_TRUE(Same(Placed(edit), RECT{15, 10, 115, 30}));
    EXPECT_TRUE(Same(Region(edit), RECT{0, 0, 100, 15}));

    // A move of the element keeps the offset; out of the view nothing shows.
    real->SetAttribute("pos", "10,60,110,80", false);
    EXPECT_TRUE(Same(Placed(edit), RECT{15, 50, 115, 70}));
    EXPECT_TRUE(IsEmpty(Region(edit)));
    // Back fully inside: the cut goes.
    const BkPositionNotice home = {{0, 0}, {0, 0, 300, 200}};
    Layout().Root().OnBroadcast(kBkNoticePosition, 0, reinterpret_cast<LPARAM>(&home));
    EXPECT_TRUE(Same(Placed(edit), RECT{10, 60, 110, 80}));
    EXPECT_EQ(Region(edit).left, -1);

    Layout().Root().OnBroadcast(kBkNoticeShow, FALSE, 0);
    EXPECT_FALSE(::GetWindowLongW(edit, GWL_STYLE) & WS_VISIBLE);
    Layout().Root().OnBroadcast(kBkNoticeShow, TRUE, 0);
    EXPECT_TRUE(::GetWindowLongW(edit, GWL_STYLE) & WS_VISIBLE);
    Layout().Root().OnBroadcast(kBkNoticeMoveTo, 3, 4);
    EXPECT_TRUE(Same(Placed(edit), RECT{3, 4, 103, 24})) << "moved, its size kept";

    SendElementMessage(&Layout().Root(), WM_DESTROY);
    EXPECT_FALSE(::GetWindowLongW(edit, GWL_STYLE) & WS_VISIBLE) << "hidden with its element";
    EXPECT_TRUE(::IsWindow(edit)) << "a child window stays the application's";
    ::DestroyWindow(edit);
}

TEST_F(AttachedRealWindow, InAnAlphaHostIsPlacedOnTheScreenAndDestroyedWithTheElement)
{
    m_host.alpha = true;
    ASSERT_TRUE(Load("<realwndex id=\"60\" pos=\"10,20,110,40\"/>", 300, 200));
    auto* real = Get<CBkRealWndEx>(60);
    HWND popup = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"EDIT", L"", WS_POPUP, 0, 0, 5, 5, m_host.Get(), nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    m_host.Records().clear();
    real->AttachRealWindow(popup);
    RECT screen;
    ::GetWindowRect(popup, &screen);
    POINT origin = {0, 0};
    ::ClientToScreen(m_host.Get(), &origin);
    EXPECT_EQ(screen.left, origin.x + 10);
    EXPECT_EQ(screen.top, origin.y + 20);
    EXPECT_EQ(screen.right - screen.left, 100);
    ASSERT_FALSE(m_host.Records().empty());
    const auto& record = m_host.Records().back();
    EXPECT_EQ(record.code, static_cast<UINT>(BKNM_REALWND_MOVED));
    EXPECT_EQ(record.idFrom, kBkHostNotifyId);
    EXPECT_EQ(record.hwndFrom, m_host.Get());
    EXPECT_EQ(record.id, 60);

    SendElementMessage(real, WM_SHOWWINDOW, TRUE);
    EXPECT_TRUE(::GetWindowLongW(popup, GWL_STYLE) & WS_VISIBLE);
    SendElementMessage(real, WM_DESTROY);
    EXPECT_FALSE(::IsWindow(popup));
}

}  // namespace
}  // namespace BkWin
