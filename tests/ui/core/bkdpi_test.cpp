// Element lengths at a forced display scale of 1.5 (the settings file next to
// this program turns scaling on for it alone): positions, sizes and layout
// parameters of DPI-aware trees are scaled once, truncated toward zero.
#include <gtest/gtest.h>

#include "tests/support/elementtree.h"
#include "ui/resources/bkdpiconfig.h"

namespace BkWin {
namespace {

TEST(ElementDpi, AwareTreesScaleTheirLengths)
{
    ASSERT_TRUE(BkDpiConfig::Instance().IsScalingOn());
    ASSERT_FLOAT_EQ(BkDpiConfig::Instance().GetScale(), 1.5f);

    BkTestLayout layout;
    layout.Root().SetDpiAware(1);
    ASSERT_TRUE(layout.LoadAndLayout(
        BkTestDlg("<dlg id=\"1\" pos=\"10,10,w100,h20\"/>"
                  "<dlg id=\"2\" pos=\"-7,-7,-0,-0\"/>"
                  "<dlg id=\"3\" width=\"30\" height=\"7\" layout_margin_left=\"4\" layout_width=\"-2\"/>"
                  "<dlg id=\"4\"><dlg id=\"5\" pos=\"1,1,3,3\"/></dlg>"),
        400, 300));
    const RECT& first = layout.Find(1)->GetRect();
    EXPECT_EQ(first.left, 15);
    EXPECT_EQ(first.top, 15);
    EXPECT_EQ(first.right, 165);  // (10 + 100) * 1.5: "w" adds before scaling
    EXPECT_EQ(first.bottom, 45);
    const RECT& second = layout.Find(2)->GetRect();
    EXPECT_EQ(second.left, 390);  // 7 * 1.5 = 10.5, truncated
    EXPECT_EQ(second.right, 400);
    CBkWindow* sized = layout.Find(3);
    EXPECT_EQ(sized->GetRect().right - sized->GetRect().left, 45);
    EXPECT_EQ(sized->GetRect().bottom - sized->GetRect().top, 10);
    EXPECT_EQ(sized->GetLayoutParam().GetMarginLeft(), 6);
    EXPECT_EQ(sized->GetLayoutParam().GetWidth(), -2);  // special values stay unscaled
    // The flag is inherited down the tree.
    EXPECT_TRUE(layout.Find(5)->IsDpiAware());
    EXPECT_EQ(layout.Find(5)->GetRect().right - layout.Find(5)->GetRect().left, 3);
    EXPECT_EQ(layout.Find(1)->ScaleValue(7), 10);
    EXPECT_EQ(layout.Find(1)->UnscaleValue(10), 6);
}

TEST(ElementDpi, UnawareTreesKeepTheirLengths)
{
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(
        BkTestDlg("<dlg id=\"1\" pos=\"10,10,w100,h20\" layout_margin_left=\"4\"/>"), 400, 300));
    const RECT& rect = layout.Find(1)->GetRect();
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.right, 110);
    EXPECT_EQ(layout.Find(1)->GetLayoutParam().GetMarginLeft(), 4);
    EXPECT_EQ(layout.Find(1)->ScaleValue(7), 7);
}

}  // namespace
}  // namespace BkWin
