// Rich text objects at a display scale of 1.5 (the program's own settings
// file forces 144 DPI): `adjust` scales with the element's DPI flag.
#include <gtest/gtest.h>

#include "tests/support/elementtree.h"
#include "ui/core/bkcontrolcreator.h"
#include "ui/elements/richtext/bkrichtext.h"
#include "ui/elements/richtext/bkrichtext2.h"
#include "ui/resources/bkdpiconfig.h"
#include "ui/resources/bkgdiplus.h"

namespace BkWin {
namespace {

float PieceTop(BkTestLayout& layout, int id)
{
    auto* element = dynamic_cast<CBkRichText2Wnd*>(layout.Find(id));
    EXPECT_NE(element, nullptr);
    if (!element || element->GetObjects().empty())
        return -1;
    auto* text = dynamic_cast<CBkRichtextObj*>(element->GetObjects()[0].get());
    if (!text || text->GetPieces().empty())
        return -1;
    return text->GetPieces()[0]->GetRect().top;
}

TEST(RichTextAtScale, AdjustMovesPiecesByTheScaledAmountTruncated)
{
    BkGdiPlusStartup();
    ASSERT_TRUE(BkDpiConfig::Instance().IsScalingOn());
    ASSERT_FLOAT_EQ(BkDpiConfig::Instance().GetScale(), 1.5f);
    for (const int aware : {1, 0}) {
        CBkControlCreator creator;
        BkTestLayout layout;
        layout.Root().SetDpiAware(aware);
        ASSERT_TRUE(layout.LoadAndLayout(BkTestDlg(R"(<richtext2 id="1" pos="0,0,100,100"><text>A</text></richtext2>)"
                                                   R"(<richtext2 id="2" pos="0,0,100,100"><text adjust="3">A</text></richtext2>)"),
                                         300, 200, &creator));
        BkTestSurface surface(300, 200);
        surface.Render(layout.Root());
        // 3 x 1.5 = 4.5, truncated; without the flag the plain 3.
        EXPECT_FLOAT_EQ(PieceTop(layout, 2) - PieceTop(layout, 1), aware ? 4.0f : 3.0f) << aware;
    }
}

TEST(RichTextAtScale, LinesOfEveryKindAreTheScaledLineSpacingApart)
{
    // One character a line (the elements are narrower than one), a break,
    // then a link: wrapped lines and the break advance alike, 20 x 1.5 each.
    BkGdiPlusStartup();
    for (const char* tag : {"richtext", "richtextex"}) {
        CBkControlCreator creator;
        BkTestLayout layout;
        layout.Root().SetDpiAware(1);
        const std::string element = std::string("<") + tag + R"( id="1" pos="0,0,3,300">ABC<br/><a id="2">L</a></)" +
                                    tag + ">";
        ASSERT_TRUE(layout.LoadAndLayout(BkTestDlg(element), 300, 300, &creator));
        BkTestSurface surface(300, 300);
        surface.Render(layout.Root());
        float top = -1;
        if (auto* ex = dynamic_cast<CBkRichTextEx*>(layout.Find(1))) {
            ASSERT_EQ(ex->GetLinksF().size(), 1u);
            top = ex->GetLinksF()[0].rect.Y;
        } else {
            auto* rich = dynamic_cast<CBkRichText*>(layout.Find(1));
            ASSERT_NE(rich, nullptr);
            ASSERT_EQ(rich->GetLinks().size(), 1u);
            top = static_cast<float>(rich->GetLinks()[0].rect.top);
        }
        EXPECT_FLOAT_EQ(top, 3 * 30.0f) << tag;
    }
}

}  // namespace
}  // namespace BkWin
