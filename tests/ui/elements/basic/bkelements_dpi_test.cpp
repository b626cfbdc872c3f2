// Element sizes and drawing at a display scale of 1.5. The program lives in a
// directory of its own whose data\dpiconfig.ini forces 144 DPI, so no other
// test sees the scale.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/elementtree.h"
#include "tests/ui/elements/elementstest.h"
#include "ui/core/bkcontrolcreator.h"
#include "ui/elements/basic/bkbasic.h"
#include "ui/resources/bkdpiconfig.h"
#include "ui/resources/bkgdiplus.h"

namespace BkWin {
namespace {

// Each test lays a body out in 300 x 200 under a root marked DPI aware, then reads element
// rectangles or rendered pixels. The markup holds unscaled numbers, so an expected value is the
// written one times 1.5 wherever the element scales.
class ElementsAtScale : public ::testing::Test {
protected:
    void SetUp() override
    {
        BkGdiPlusStartup();
        BkTestLoadSkins();
        // A fatal failure in SetUp keeps the test body from running, so a run without the forced
        // 144 DPI stops here instead of failing on every size.
        ASSERT_TRUE(BkDpiConfig::Instance().IsScalingOn());
        ASSERT_FLOAT_EQ(BkDpiConfig::Instance().GetScale(), 1.5f);
        m_layout.Root().SetDpiAware(1);
    }
    bool Load(const std::string& body)
    {
        return m_layout.LoadAndLayout(BkTestDlg(body), 300, 200, &m_creator);
    }
    SIZE SizeOf(int id)
    {
        const RECT& rect = m_layout.Find(id)->GetRect();
        return SIZE{rect.right - rect.left, rect.bottom - rect.top};
    }

    CBkControlCreator m_creator;
    BkTestLayout m_layout;
};

TEST_F(ElementsAtScale, ImageTakesTheScaledSkinSizeWhileTheOthersTakeItUnscaled)
{
    // t_block is 40 x 30.
    ASSERT_TRUE(Load("<img id=\"1\" pos=\"0,0\" skin=\"t_block\"/>"
                     "<skinbtn id=\"2\" pos=\"0,0\" skin=\"t_block\"/>"
                     "<imgex id=\"3\" pos=\"0,0\" skin=\"t_block\"/>"
                     "<imgrotale id=\"4\" pos=\"0,0\" skin=\"t_block\"/>"
                     "<imggray id=\"5\" pos=\"0,0\" skin=\"t_block\"/>"
                     "<imgbtnsized id=\"6\" pos=\"0,0\" skin=\"t_block\"/>"
                     "<img id=\"7\" pos=\"0,0,20,20\" skin=\"t_block\" use_pos_size=\"1\"/>"));
    struct Case {
        int id;
        LONG cx, cy;
    };
    // 40 x 30 times 1.5 is 60 x 45 for ids 1 and 2, while ids 3 to 6 keep the skin's own size. Id
    // 7 takes its size from pos, 20 x 20, which becomes 30 x 30.
    const Case cases[] = {{1, 60, 45}, {2, 60, 45}, {3, 40, 30}, {4, 40, 30}, {5, 40, 30}, {6, 40, 30}, {7, 30, 30}};
    for (const Case& c : cases) {
        EXPECT_EQ(SizeOf(c.id).cx, c.cx) << c.id;
        EXPECT_EQ(SizeOf(c.id).cy, c.cy) << c.id;
    }
}

TEST_F(ElementsAtScale, ScaledImageFillsItsScaledRectangle)
{
    ASSERT_TRUE(Load("<img id=\"1\" pos=\"10,10\" skin=\"t_block\"/>"));
    BkTestSurface surface(300, 200);
    surface.Render(m_layout.Root());
    // pos 10,10 is scaled to 15,15; the 40 x 30 block to 60 x 45.
    EXPECT_TRUE(surface.AllRgb(RECT{16, 16, 74, 59}, kGreen));
    // The image covers columns 15 to 74, so 14 and 76 lie just outside it on either side.
    EXPECT_EQ(surface.Rgb(14, 30), kWhite);
    EXPECT_EQ(surface.Rgb(76, 30), kWhite);
}

}  // namespace
}  // namespace BkWin
