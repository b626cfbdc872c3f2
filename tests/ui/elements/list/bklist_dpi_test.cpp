// A list of a dpi-aware document at a display scale of 2.0 (the settings
// file next to this program turns scaling on for it alone): the list, its
// items and their children double; the bar keeps its pixel width.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/ui/elements/list/listhost.h"
#include "ui/elements/list/bklist.h"
#include "ui/resources/bkdpiconfig.h"

namespace BkWin {
namespace {

TEST(ListAtScaleTwo, ItemsAndTheirChildrenDoubleAndFollowTheBar)
{
    ASSERT_TRUE(BkDpiConfig::Instance().IsScalingOn());
    ASSERT_FLOAT_EQ(BkDpiConfig::Instance().GetScale(), 2.0f);
    CListTestHost host;
    ASSERT_TRUE(host.LoadLayout("<layer width=\"300\" height=\"200\" dpiaware=\"1\"><body crbg=\"FFFFFF\">"
                                "<listwnd id=\"100\" pos=\"10,10,210,110\" externline=\"0\"/></body></layer>"));
    HWND window = host.Create(nullptr);
    ASSERT_NE(window, nullptr);
    auto* list = dynamic_cast<CBkListWnd*>(host.FindElementByCmdId(100));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetRect().right - list->GetRect().left, 400);
    CBkListItemTemplate tpl;
    ASSERT_TRUE(tpl.Parse("<listitem height=\"20\"><dlg id=\"8\" pos=\"10,2,-4,18\"/></listitem>"));
    list->AddItems(tpl, 3, nullptr);
    CBkListItem* first = list->GetItem(0);
    EXPECT_EQ(list->GetItem(2)->GetRect().top, 80);
    EXPECT_TRUE(list->GetScrollBar()->IsOff());
    const RECT& child = first->FindChildById(8)->GetRect();
    EXPECT_EQ(child.left, 20);
    EXPECT_EQ(child.top, 4);
    EXPECT_EQ(child.right, 400 - 8);
    EXPECT_EQ(child.bottom, 36);
    // Ten more items overflow the 200-pixel view: the bar narrows the content.
    list->AddItems(tpl, 10, nullptr);
    ASSERT_FALSE(list->GetScrollBar()->IsOff());
    EXPECT_EQ(list->GetScrollBar()->GetMaximum(), 13 * 40 - 200);
    EXPECT_EQ(first->GetRect().right, 400 - 11);
    EXPECT_EQ(first->FindChildById(8)->GetRect().right, 400 - 11 - 8);
    CloseTestWindow(window);
}

}  // namespace
}  // namespace BkWin
