// Text, image and button elements rendered into a 32-bit surface.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/elementtree.h"
#include "tests/support/rlebitmap.h"
#include "tests/ui/elements/elementstest.h"
#include "ui/core/bkcontrolcreator.h"
#include "ui/core/bkelementregistry.h"
#include "ui/elements/basic/bkbasic.h"
#include "ui/resources/bkgdiplus.h"

namespace BkWin {
namespace {

// Joins GoogleTest's fixture with the scene helper whose Load, Render, Layout and Get the tests
// call. A typical test loads markup, fetches an element by its id, changes its state or sends it a
// message, then reads pixels from a freshly rendered surface.
class ElementsBasic : public ::testing::Test, public BkTestScene {
protected:
    // GoogleTest calls this before every test, so GDI+ startup and skin loading run many times in
    // one process and have to tolerate repetition.
    void SetUp() override
    {
        BkGdiPlusStartup();
        BkTestLoadSkins();
    }
    // Points are in surface coordinates, not relative to the element: a click on the button at
    // (30,0) is sent as (35,5), not (5,5). MAKELPARAM keeps 16 bits of each value.
    static LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }
};

// --- imgbtn -----------------------------------------------------------------

TEST_F(ElementsBasic, ImageButtonShowsTheStateImageOfHoverPushedAndDisabled)
{
    struct Case {
        DWORD state;
        DWORD colour;
    };
    // The combined rows pin the priority: disabled beats pushed, and pushed beats hover. Pushed
    // with hover is blue and not green, and disabled with both others is still yellow.
    const Case cases[] = {
        {0, kRed},
        {kBkStateHover, kGreen},
        {kBkStatePushed, kBlue},
        {kBkStatePushed | kBkStateHover, kBlue},
        {kBkStateDisabled, kYellow},
        {kBkStateDisabled | kBkStatePushed | kBkStateHover, kYellow},
    };
    ASSERT_TRUE(Load("<imgbtn id=\"1\" pos=\"10,10,30,30\" skin=\"t_states\"/>"));
    auto* button = Get<CBkImageBtnWnd>(1);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->NeedRedrawOnStateChange());
    for (const Case& c : cases) {
        // The first argument sets bits and the second clears them. Passing the complement clears
        // everything the case does not name, so one button can run through all the cases without
        // state left over from the previous one.
        button->ModifyState(c.state, ~c.state);
        auto surface = Render();
        EXPECT_EQ(surface->Rgb(20, 20), c.colour) << "state " << c.state;
        EXPECT_TRUE(surface->AllRgb(RECT{10, 10, 30, 30}, c.colour)) << "state " << c.state;
        // Pixel (9,9) lies just outside the corner at (10,10), so this catches an image drawn
        // beyond the button's rectangle.
        EXPECT_EQ(surface->Rgb(9, 9), kWhite);
    }
}

// A group changes two things at once: which member is checked, and how all members pick their
// image. The third button is never clicked. It is disabled and serves as the probe: yellow means
// the standard index is in use, red means the group rule is.
TEST_F(ElementsBasic, ImageButtonGroupChecksOneMemberAndSwitchesEveryMemberToTheGroupRule)
{
    BkTestHostWindow host;
    ASSERT_TRUE(Load("<imgbtn id=\"1\" pos=\"0,0,20,20\" skin=\"t_states\" group=\"g_rule\"/>"
                     "<imgbtn id=\"2\" pos=\"30,0,50,20\" skin=\"t_states\" group=\"g_rule\"/>"
                     "<imgbtn id=\"3\" pos=\"60,0,80,20\" skin=\"t_states\" group=\"g_rule\"/>"));
    // Must come before the clicks, because the repaint request asserted further down is read from
    // this host's records.
    Layout().Root().SetHostWindow(host.Get());
    auto* first = Get<CBkImageBtnWnd>(1);
    auto* second = Get<CBkImageBtnWnd>(2);
    auto* third = Get<CBkImageBtnWnd>(3);
    // Stops the test here if a lookup failed, since the pointers are dereferenced from the next
    // line on.
    ASSERT_TRUE(first && second && third);
    third->ModifyState(kBkStateDisabled, 0);

    // No member checked: the standard index, so the disabled look shows.
    EXPECT_FALSE(BkElementRegistry::IsAnyChecked("g_rule"));
    EXPECT_EQ(Render()->Rgb(70, 10), kYellow);

    // The release checks the first member; every member now follows the group rule.
    SendElementMessage(first, WM_LBUTTONUP, 0, Point(5, 5));
    // From here one member is checked, which is what moves the whole group to the other image
    // rule, including members that were not touched.
    EXPECT_TRUE(first->GetState() & kBkStateChecked);
    EXPECT_TRUE(host.Records().empty()) << "the clicked member itself is repainted by the host";
    // Hover is set on a member that is not checked, so the next render shows three different
    // results of the group rule side by side: checked, hovered and disabled.
    second->ModifyState(kBkStateHover, 0);
    {
        auto surface = Render();
        EXPECT_EQ(surface->Rgb(10, 10), kBlue) << "checked shows state 2";
        EXPECT_EQ(surface->Rgb(40, 10), kGreen) << "hover shows state 1";
        EXPECT_EQ(surface->Rgb(70, 10), kRed) << "no disabled look under the group rule";
    }

    // Checking the second unchecks the first, which alone gets a repaint request.
    SendElementMessage(second, WM_LBUTTONUP, 0, Point(35, 5));
    EXPECT_TRUE(second->GetState() & kBkStateChecked);
    EXPECT_FALSE(first->GetState() & kBkStateChecked);
    // The records cover everything since the host was attached. A size of one therefore also shows
    // that setting hover on the second button and checking it sent no request of their own.
    ASSERT_EQ(host.Records().size(), 1u);
    EXPECT_EQ(host.Records()[0].code, kBkNotifyRepaintRequest);
    EXPECT_EQ(host.Records()[0].element, first->GetHandle());

    // Releasing the checked member unchecks it: nobody is checked any more.
    SendElementMessage(second, WM_LBUTTONUP, 0, Point(35, 5));
    // A click on the checked member toggles it off, unlike a radio button, so a group may end with
    // nobody checked. The third button then goes back to its yellow disabled look.
    EXPECT_FALSE(second->GetState() & kBkStateChecked);
    EXPECT_FALSE(BkElementRegistry::IsAnyChecked("g_rule"));
    EXPECT_EQ(Render()->Rgb(70, 10), kYellow);
}

TEST_F(ElementsBasic, ImageButtonReleaseOutsideStillTogglesItsGroup)
{
    // The registry is queried through static calls by group name, so each test uses a name of its
    // own to keep its members apart from those of other tests.
    ASSERT_TRUE(Load("<imgbtn id=\"1\" pos=\"0,0,20,20\" skin=\"t_states\" group=\"g_outside\"/>"));
    auto* button = Get<CBkImageBtnWnd>(1);
    ASSERT_NE(button, nullptr);
    // The message goes straight to the element, with (150,90) far outside its 20 x 20 rectangle.
    // The check must still toggle, so the release handler may not depend on the point being
    // inside.
    SendElementMessage(button, WM_LBUTTONUP, 0, Point(150, 90));
    EXPECT_TRUE(button->GetState() & kBkStateChecked);
}

// The counterpart of the group tests: the same release on a button with no group attribute must
// leave the checked bit clear.
TEST_F(ElementsBasic, ImageButtonWithoutGroupNeverChecks)
{
    ASSERT_TRUE(Load("<imgbtn id=\"1\" pos=\"0,0,20,20\" skin=\"t_states\"/>"));
    auto* button = Get<CBkImageBtnWnd>(1);
    SendElementMessage(button, WM_LBUTTONUP, 0, Point(5, 5));
    EXPECT_FALSE(button->GetState() & kBkStateChecked);
}

TEST_F(ElementsBasic, DestroyedGroupMemberLeavesItsGroup)
{
    ASSERT_TRUE(Load("<imgbtn id=\"1\" pos=\"0,0,20,20\" skin=\"t_states\" group=\"g_leave\"/>"));
    // The member is checked first so that the group has something to lose. Without this step the
    // final "nobody is checked" would hold even if destruction left the member registered.
    SendElementMessage(Get<CBkImageBtnWnd>(1), WM_LBUTTONUP, 0, Point(5, 5));
    EXPECT_TRUE(BkElementRegistry::IsAnyChecked("g_leave"));
    // Destroys the button itself, so a pointer obtained from Get before this call must not be used
    // after it.
    Layout().Root().DestroyChildren();
    EXPECT_FALSE(BkElementRegistry::IsAnyChecked("g_leave"));
}

TEST_F(ElementsBasic, ImageButtonIconIsCentredOrPlacedAtIcoTop)
{
    struct Case {
        const char* icoTop;
        int top;  // expected icon top in a 40 x 40 button at (0, 0); the icon is 8 x 6
    };
    // Centring gives left (40 - 8) / 2 = 16 and top (40 - 6) / 2 = 17. Both -1 and 0 mean
    // "centred"; 1 is the smallest value here that is taken as a literal top.
    const Case cases[] = {{"-1", 17}, {"0", 17}, {"1", 1}, {"5", 5}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Load("<imgbtn id=\"1\" pos=\"0,0,40,40\" use_pos_size=\"1\" crbg=\"FFFFFF\" ico=\"t_icon\" ico_top=\"" +
                         std::string(c.icoTop) + "\"/>"));
        auto surface = Render();
        const RECT icon = {16, c.top, 24, c.top + 6};
        EXPECT_TRUE(surface->AllRgb(icon, kCyan)) << "ico_top " << c.icoTop;
        // The previous check proves the icon's rectangle is filled; this one proves nothing else
        // is cyan. 8 x 6 = 48 pixels is exactly one icon, so a second or shifted copy would fail.
        EXPECT_EQ(surface->CountRgb(RECT{0, 0, 40, 40}, kCyan), 48) << "ico_top " << c.icoTop;
    }
}

TEST_F(ElementsBasic, ImageButtonMaskCoversACalmIconOnly)
{
    // The three buttons separate the conditions: icon with mask, icon alone, mask alone. The mask
    // is expected only on the first, and only while that button is neither hovered nor checked.
    ASSERT_TRUE(Load("<imgbtn id=\"1\" pos=\"0,0,40,40\" use_pos_size=\"1\" ico=\"t_icon\" mask=\"t_mask\"/>"
                     "<imgbtn id=\"2\" pos=\"50,0,90,40\" use_pos_size=\"1\" ico=\"t_icon\"/>"
                     "<imgbtn id=\"3\" pos=\"100,0,140,40\" use_pos_size=\"1\" mask=\"t_mask\"/>"));
    {
        auto surface = Render();
        EXPECT_TRUE(surface->AllRgb(RECT{0, 0, 40, 40}, kMagenta)) << "the mask covers the whole button";
        EXPECT_EQ(surface->Rgb(70, 20), kCyan) << "no mask, no overlay";
        EXPECT_EQ(surface->CountRgb(RECT{100, 0, 140, 40}, kMagenta), 0) << "no icon, no mask";
    }
    // Each state is tried by itself, as the complement clears the other one. Either is enough to
    // remove the mask and uncover the icon.
    for (DWORD state : {kBkStateHover, kBkStateChecked}) {
        Get<CBkImageBtnWnd>(1)->ModifyState(state, ~state);
        auto surface = Render();
        EXPECT_EQ(surface->Rgb(20, 20), kCyan) << "state " << state;
        EXPECT_EQ(surface->CountRgb(RECT{0, 0, 40, 40}, kMagenta), 0) << "state " << state;
    }
}

TEST_F(ElementsBasic, ImageButtonCaptionWiderThanTheButtonOverhangsBothSidesEqually)
{
    // The button is only 20 pixels wide and sits in the middle of a 200 pixel surface, which
    // leaves 90 pixels on each side where an overhanging caption can be seen and measured.
    ASSERT_TRUE(Load("<imgbtn id=\"1\" pos=\"90,10,110,50\" use_pos_size=\"1\" crtext=\"000000\" caption_top=\"10\""
                     " caption=\"WWWWWWWWWW\"/>",
                     200, 100));
    auto surface = Render();
    // The bounds start at the opposite extremes so that the first non-white pixel replaces them.
    // If nothing is drawn, maxX stays -1, which the assertion after the loop uses to tell "no
    // caption" from "wrong position".
    int minX = 200, maxX = -1, minY = 100;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (surface->Rgb(x, y) != kWhite) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
            }
    ASSERT_GE(maxX, 0) << "no caption drawn";
    EXPECT_LT(minX, 90);
    // The right edge 110 is exclusive, so pixel 110 is already outside, while on the left 90 is
    // still inside. That is why maxX gets 1 added below: ink from 60 to 139 overhangs by 90 - 60 =
    // 30 and 140 - 110 = 30.
    EXPECT_GE(maxX, 110);
    // Equal overhang on both sides, within the glyphs' side bearings.
    EXPECT_NEAR(90 - minX, maxX + 1 - 110, 3);
    EXPECT_GE(minY, 0);
}

// --- img and its family -----------------------------------------------------

TEST_F(ElementsBasic, ImageMeasuresItsSkinUnlessUsePosSize)
{
    // Element 1 asks for 10 x 10 through its four coordinates but takes the skin's size. Element 2
    // keeps the 10 x 10 because of use_pos_size, and element 3 because its skin does not exist.
    // The rest give two coordinates and rely on the measured size.
    ASSERT_TRUE(Load("<img id=\"1\" pos=\"5,5,15,15\" skin=\"t_block\"/>"
                     "<img id=\"2\" pos=\"5,5,15,15\" skin=\"t_block\" use_pos_size=\"1\"/>"
                     "<img id=\"3\" pos=\"5,5,15,15\" skin=\"no_such_skin\"/>"
                     "<imgex id=\"4\" pos=\"5,5\" skin=\"t_block\"/>"
                     "<imgrotale id=\"5\" pos=\"5,5\" skin=\"t_block\"/>"
                     "<imggray id=\"6\" pos=\"5,5\" skin=\"t_block\"/>"
                     "<imgbtnsized id=\"7\" pos=\"5,5\" skin=\"t_block\"/>"
                     "<skinbtn id=\"8\" pos=\"5,5\" skin=\"t_block\"/>"));
    struct Case {
        int id;
        RECT rect;
    };
    // The skin measures 40 x 30, so from (5,5) the rectangle ends at (45,35); where the
    // coordinates decide, it ends at (15,15).
    const Case cases[] = {
        {1, {5, 5, 45, 35}}, {2, {5, 5, 15, 15}}, {3, {5, 5, 15, 15}}, {4, {5, 5, 45, 35}},
        {5, {5, 5, 45, 35}}, {6, {5, 5, 45, 35}}, {7, {5, 5, 45, 35}}, {8, {5, 5, 45, 35}},
    };
    for (const Case& c : cases) {
        const RECT& rect = Layout().Find(c.id)->GetRect();
        EXPECT_EQ(rect.left, c.rect.left) << c.id;
        EXPECT_EQ(rect.top, c.rect.top) << c.id;
        EXPECT_EQ(rect.right, c.rect.right) << c.id;
        EXPECT_EQ(rect.bottom, c.rect.bottom) << c.id;
    }
}

TEST_F(ElementsBasic, ImageDrawsItsSubImageOrTheWholeImage)
{
    ASSERT_TRUE(Load("<img id=\"1\" pos=\"0,0,20,20\" skin=\"t_states\" sub=\"2\"/>"
                     "<img id=\"2\" pos=\"30,0,110,20\" skin=\"t_states\" use_pos_size=\"1\"/>"
                     "<img id=\"3\" pos=\"120,0,140,20\" skin=\"no_such_skin\"/>"));
    auto surface = Render();
    EXPECT_TRUE(surface->AllRgb(RECT{0, 0, 20, 20}, kBlue));
    // sub -1 asks for the whole image; a strip of states then shows its first state.
    EXPECT_TRUE(surface->AllRgb(RECT{30, 0, 110, 20}, kRed));
    EXPECT_TRUE(surface->AllRgb(RECT{120, 0, 140, 20}, kWhite)) << "a missing skin draws nothing";
}

TEST_F(ElementsBasic, ImageClipTypesCutTheImage)
{
    // Each case has two probe points that must show the image, with the colour expected at each,
    // and two that must stay white because the clip removed them.
    struct Case {
        const char* clip;
        POINT inside[2];
        DWORD colour[2];
        POINT outside[2];
    };
    // In the pie case (97,97) is in the drawn quarter's direction but about 66 pixels from the
    // centre (50,50), beyond the radius of 50, so it proves the edge is round. In the three-point
    // case (40,40) shows source pixel (80,80), hence yellow.
    const Case cases[] = {
        // Rectangle: the left half.
        {"cliptype=\"2\" clipparam=\"0,0,50,100\"", {{25, 25}, {25, 75}}, {kRed, kBlue}, {{75, 25}, {75, 75}}},
        // Pie from 0 degrees sweeping 90 clockwise: the lower right quarter of the circle.
        {"cliptype=\"1\" clipparam=\"0,0,100,100,0,90\"", {{70, 70}, {60, 80}}, {kYellow, kYellow},
         {{30, 30}, {97, 97}}},
        // Three points: the 100 x 100 source squeezed into (0,0)-(50,50).
        {"cliptype=\"3\" clipparam=\"0,0,50,0,0,50\"", {{10, 10}, {40, 40}}, {kRed, kYellow}, {{60, 60}, {75, 25}}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load("<img id=\"1\" pos=\"0,0,100,100\" skin=\"t_quad\" " + std::string(c.clip) + "/>", 100,
                         100));
        auto surface = Render(100, 100);
        for (int i = 0; i < 2; ++i) {
            // Colours inside the clip get a tolerance of 8 per comparison, while the points
            // outside must be exactly white.
            EXPECT_TRUE(BkRgbNear(surface->Rgb(c.inside[i].x, c.inside[i].y), c.colour[i], 8))
                << c.clip << " at " << c.inside[i].x << "," << c.inside[i].y << ": " << std::hex
                << surface->Rgb(c.inside[i].x, c.inside[i].y);
            EXPECT_EQ(surface->Rgb(c.outside[i].x, c.outside[i].y), kWhite) << c.clip;
        }
    }
}

TEST_F(ElementsBasic, ClippedImageAlphaIsAPercentage)
{
    // The clip covers the whole image, so only the alpha matters. At 50 percent, red over white
    // leaves green and blue at about 255 / 2 = 128; if 50 were taken as a byte out of 255, they
    // would be about 205.
    ASSERT_TRUE(Load("<img id=\"1\" pos=\"0,0,100,100\" skin=\"t_quad\" cliptype=\"2\" clipparam=\"0,0,100,100\""
                     " alpha=\"50\"/>",
                     100, 100));
    auto surface = Render(100, 100);
    EXPECT_TRUE(BkRgbNear(surface->Rgb(25, 25), BkRgb(255, 128, 128), 3)) << std::hex << surface->Rgb(25, 25);
}

TEST_F(ElementsBasic, ClipParamKeepsTwentyValues)
{
    std::string values;
    // Builds "1,2,...,25", five values more than are kept. Since each value equals its position,
    // front and back show that the first twenty survive and the tail is dropped.
    for (int i = 1; i <= 25; ++i)
        values += (i > 1 ? "," : "") + std::to_string(i);
    ASSERT_TRUE(Load("<img id=\"1\" pos=\"0,0,10,10\" clipparam=\"" + values + "\"/>"
                     "<img id=\"2\" pos=\"0,0,10,10\" clipparam=\"4,,x,-7,\"/>"));
    const auto& kept = Get<CBkImageWnd>(1)->GetClipParams();
    ASSERT_EQ(kept.size(), 20u);
    EXPECT_EQ(kept.front(), 1);
    EXPECT_EQ(kept.back(), 20);
    // By its commas the text has five items, yet three values remain with a single 0 between 4 and
    // -7. So the empty item and the "x" do not each produce a value, and the empty tail adds none.
    EXPECT_EQ(Get<CBkImageWnd>(2)->GetClipParams(), (std::vector<int>{4, 0, -7}));
}

TEST_F(ElementsBasic, ImageExDrawsOneFrameWithConstantAlpha)
{
    // Here alpha is a byte, unlike the percentage of the clipped img: 128 of 255 leaves 255 - 128
    // = 127 of the white background in green and blue.
    ASSERT_TRUE(Load("<imgex id=\"1\" pos=\"0,0,10,10\" skin=\"t_frames\" sub=\"2\"/>"
                     "<imgex id=\"2\" pos=\"20,0,30,10\" skin=\"t_frames\" sub=\"0\" alpha=\"128\"/>"));
    auto surface = Render();
    EXPECT_TRUE(surface->AllRgb(RECT{0, 0, 10, 10}, kBlue));
    EXPECT_TRUE(BkRgbNear(surface->Rgb(25, 5), BkRgb(255, 127, 127), 3)) << std::hex << surface->Rgb(25, 5);
}

TEST_F(ElementsBasic, RotatedImageTurnsAboutItsCentre)
{
    struct Case {
        const char* angle;
        DWORD topLeft;
        DWORD topRight;
    };
    // The unrotated picture has red and green on top, blue and yellow below. A clockwise quarter
    // turn brings the lower left blue to the top left and red to the top right. Half a turn brings
    // yellow and blue up.
    const Case cases[] = {{"0", kRed, kGreen}, {"90", kBlue, kRed}, {"180", kYellow, kBlue}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Load("<imgrotale id=\"1\" pos=\"0,0\" skin=\"t_quad\" angle=\"" + std::string(c.angle) + "\"/>",
                         100, 100));
        auto surface = Render(100, 100);
        EXPECT_TRUE(BkRgbNear(surface->Rgb(25, 25), c.topLeft, 8)) << c.angle << std::hex << " " << surface->Rgb(25, 25);
        EXPECT_TRUE(BkRgbNear(surface->Rgb(75, 25), c.topRight, 8)) << c.angle << std::hex << " " << surface->Rgb(75, 25);
    }
}

TEST_F(ElementsBasic, GrayImageUsesTheLuminanceWeights)
{
    ASSERT_TRUE(Load("<imggray id=\"1\" pos=\"0,0\" skin=\"t_block\" gray=\"1\"/>"
                     "<imggray id=\"2\" pos=\"50,0\" skin=\"t_block\"/>"));
    auto surface = Render();
    // Green 255 * 59 / 100.
    EXPECT_TRUE(BkRgbNear(surface->Rgb(20, 15), BkRgb(150, 150, 150), 2)) << std::hex << surface->Rgb(20, 15);
    // The same skin without the gray attribute keeps its exact colour, so the conversion is
    // opt-in.
    EXPECT_EQ(surface->Rgb(70, 15), kGreen);
}

TEST_F(ElementsBasic, ImageBackgroundTilesWholeCopiesOnlyWithFill)
{
    // The measure always takes cx and cy, also over four coordinates.
    ASSERT_TRUE(Load("<imgbg id=\"1\" pos=\"0,0,20,20\" cx=\"20\" cy=\"20\" skin=\"t_icon\" fill=\"1\"/>"
                     "<imgbg id=\"2\" pos=\"30,0\" cx=\"20\" cy=\"20\" skin=\"t_icon\" crbg=\"000000\"/>"
                     "<imgbg id=\"3\" pos=\"60,0,90,30\" cx=\"12\" cy=\"7\"/>"));
    auto surface = Render();
    EXPECT_TRUE(surface->AllRgb(RECT{0, 0, 16, 18}, kCyan)) << "two columns by three rows of 8 x 6";
    // Counting over the full 20 x 20 shows that the 4 pixels left at the right and the 2 at the
    // bottom get no partial copies: 20 / 8 gives 2 columns and 20 / 6 gives 3 rows.
    EXPECT_EQ(surface->CountRgb(RECT{0, 0, 20, 20}, kCyan), 16 * 18);
    EXPECT_TRUE(surface->AllRgb(RECT{30, 0, 50, 20}, kBlack)) << "without fill only the common background";
    // The coordinates span 30 x 30, but cx and cy win and the element measures 12 x 7.
    const RECT& sized = Layout().Find(3)->GetRect();
    EXPECT_EQ(sized.right - sized.left, 12);
    EXPECT_EQ(sized.bottom - sized.top, 7);
}

TEST_F(ElementsBasic, ScrollImageShowsAWindowOntoTheSkin)
{
    struct Case {
        const char* scroll;
        DWORD colour;
    };
    // The window is 50 x 50 over a 100 x 100 picture. With vpos 0 its top is at 100 - 50 - 0 = 50,
    // the blue lower left; with vpos 50 it is at 0, the red upper left. If both directions applied
    // in the fifth case, the yellow lower right would show instead of green. With neither enabled
    // nothing is drawn.
    const Case cases[] = {
        {"hscroll=\"1\" hpos=\"50\"", kGreen},
        {"hscroll=\"1\" hpos=\"0\"", kRed},
        {"vscroll=\"1\" vpos=\"0\"", kBlue},  // vpos counts from the bottom
        {"vscroll=\"1\" vpos=\"50\"", kRed},
        {"hscroll=\"1\" vscroll=\"1\" hpos=\"50\" vpos=\"0\"", kGreen},  // horizontal wins
        {"", kWhite},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load("<scrollimg id=\"1\" pos=\"0,0\" cx=\"50\" cy=\"50\" skin=\"t_quad\" " +
                         std::string(c.scroll) + "/>"));
        // The element starts at (0,0), so right and bottom are also its width and height.
        const RECT& rect = Layout().Find(1)->GetRect();
        EXPECT_EQ(rect.right, 50);
        EXPECT_EQ(rect.bottom, 50);
        auto surface = Render();
        EXPECT_TRUE(surface->AllRgb(RECT{0, 0, 50, 50}, c.colour)) << c.scroll << std::hex << " " << surface->Rgb(25, 25);
    }
}

TEST_F(ElementsBasic, SizedImageButtonInsetsItsMiddleAndHasNoDisabledLook)
{
    // Sized by its skin's state image: 20 x 20.
    ASSERT_TRUE(Load("<imgbtnsized id=\"1\" pos=\"0,0\" skin=\"t_states\" skinmid=\"t_block\" left=\"5\"/>"));
    // Although only "left" is given, the middle is inset by the same 5 pixels on the right: it
    // covers 5 to 20 - 5 = 15, and the state image stays visible on both sides.
    auto* button = Get<CBkImgbtnsized>(1);
    EXPECT_EQ(button->GetRect().right, 20);
    {
        auto surface = Render();
        EXPECT_TRUE(surface->AllRgb(RECT{0, 0, 5, 20}, kRed));
        EXPECT_TRUE(surface->AllRgb(RECT{5, 0, 15, 20}, kGreen));
        EXPECT_TRUE(surface->AllRgb(RECT{15, 0, 20, 20}, kRed));
    }
    // An imgbtn would turn yellow here; this class ignores the disabled bit and shows hover. The
    // probe (2,10) lies in the 5 pixel border that the middle skin does not cover.
    button->ModifyState(kBkStateDisabled | kBkStateHover, 0);
    EXPECT_EQ(Render()->Rgb(2, 10), kGreen);
    // Nothing is cleared, so disabled and hover are still set, and blue shows that pushed takes
    // priority over both.
    button->ModifyState(kBkStatePushed, 0);
    EXPECT_EQ(Render()->Rgb(2, 10), kBlue);
}

TEST_F(ElementsBasic, SkinButtonDrawsItsSkinOrItsStyleSkinThenItsText)
{
    // The second button has no skin attribute of its own and gets its picture from this class.
    BkTestAddStyles("<class name=\"t_skinbtn_style\" skin=\"t_states\"/>");
    ASSERT_TRUE(Load("<skinbtn id=\"1\" pos=\"0,0\" skin=\"t_states\"/>"
                     "<skinbtn id=\"2\" pos=\"30,0\" class=\"t_skinbtn_style\"/>"
                     "<skinbtn id=\"3\" pos=\"60,0,-0,-0\" skin=\"t_block\" crtext=\"000000\">Wm</skinbtn>"));
    // The two buttons get different states so that the state image is checked for both sources of
    // the skin, the attribute and the style.
    Get<CBkSkinBtnWnd>(1)->ModifyState(kBkStatePushed, 0);
    Get<CBkSkinBtnWnd>(2)->ModifyState(kBkStateHover, 0);
    auto surface = Render();
    EXPECT_EQ(surface->Rgb(10, 10), kBlue);
    EXPECT_EQ(surface->Rgb(40, 10), kGreen);
    EXPECT_GT(surface->CountRgb(RECT{60, 0, 100, 30}, kBlack), 0) << "text over the skin";
}

// --- icon family ------------------------------------------------------------

TEST_F(ElementsBasic, IconLoadsSystemIconsAndMeasuresItsSize)
{
    // Covers an icon that loads, an id that finds no icon, and an element with no source at all.
    // Layout does not depend on loading: the second still measures its 24 pixels, and the third
    // falls back to 16.
    ASSERT_TRUE(Load("<icon id=\"1\" pos=\"0,0\" oem=\"1\" src=\"32512\" size=\"32\"/>"
                     "<icon id=\"2\" pos=\"40,0\" src=\"4321\" size=\"24\"/>"
                     "<icon id=\"3\" pos=\"70,0\"/>"));
    EXPECT_NE(Get<CBkIconWnd>(1)->GetIcon(), nullptr);
    EXPECT_EQ(Get<CBkIconWnd>(2)->GetIcon(), nullptr);
    EXPECT_EQ(Get<CBkIconWnd>(3)->GetIcon(), nullptr);
    EXPECT_EQ(Layout().Find(1)->GetRect().right, 32);
    EXPECT_EQ(Layout().Find(2)->GetRect().right - 40, 24);
    EXPECT_EQ(Layout().Find(3)->GetRect().bottom, 16);
    auto surface = Render();
    // Only "some pixel is not white" is checked, because the look of a system icon is up to the
    // platform.
    EXPECT_LT(surface->CountRgb(RECT{0, 0, 32, 32}, kWhite), 32 * 32);
    EXPECT_TRUE(surface->AllRgb(RECT{40, 0, 100, 24}, kWhite)) << "an icon that does not load draws nothing";
}

// The test follows three handles: one replaced while its element lives, one held until its element
// is destroyed, and one lent to an element without autodel. Ownership is probed with DestroyIcon,
// which fails on a handle that is already gone.
TEST_F(ElementsBasic, HandleIconOwnsItsHandleOnlyWithAutoDel)
{
    auto makeIcon = [] {
        // LoadIconW returns a shared icon that must not be destroyed. CopyIcon makes a private
        // one, which is what an ownership test needs.
        return ::CopyIcon(::LoadIconW(nullptr, MAKEINTRESOURCEW(32512)));
    };
    HICON first = makeIcon();
    HICON second = makeIcon();
    HICON borrowed = makeIcon();
    ASSERT_TRUE(first && second && borrowed);
    ICONINFO info = {};
    {
        ASSERT_TRUE(Load("<hicon id=\"1\" pos=\"0,0,32,32\" autodel=\"1\"/>"
                         "<hicon id=\"2\" pos=\"40,0,72,32\"/>"));
        auto* owning = Get<CBkHIcon>(1);
        // Attributes are text, so the handle travels as the decimal form of its pointer value.
        owning->SetAttribute("handle", std::to_string(reinterpret_cast<INT_PTR>(first)), false);
        owning->SetAttribute("handle", std::to_string(reinterpret_cast<INT_PTR>(first)), false);
        // GetIconInfo succeeds only while the icon exists. It also creates two bitmaps that belong
        // to the caller, hence the two deletions that follow.
        EXPECT_TRUE(::GetIconInfo(first, &info)) << "setting the same handle again keeps it alive";
        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
        owning->SetAttribute("handle", std::to_string(reinterpret_cast<INT_PTR>(second)), false);
        EXPECT_FALSE(::DestroyIcon(first)) << "replaced with autodel: already destroyed";
        Get<CBkHIcon>(2)->SetAttribute("handle", std::to_string(reinterpret_cast<INT_PTR>(borrowed)), false);
        auto surface = Render();
        EXPECT_LT(surface->CountRgb(RECT{40, 0, 72, 32}, kWhite), 32 * 32);
        // The elements have to be gone before the last two checks, which tell an icon destroyed
        // along with its element from one left alone.
        Layout().Root().DestroyChildren();
    }
    EXPECT_FALSE(::DestroyIcon(second)) << "destroyed with the element";
    // This call does double duty: its success proves the icon survived the element, and it
    // releases the test's own copy.
    EXPECT_TRUE(::DestroyIcon(borrowed)) << "without autodel the application keeps it";
}

// --- GDI+ pictures ----------------------------------------------------------

TEST_F(ElementsBasic, MemoryImageDrawsTheApplicationsImageStretched)
{
    // The element is given only the address of this bitmap, so the object has to stay alive
    // through the Render that draws it.
    Gdiplus::Bitmap image(4, 4, PixelFormat32bppARGB);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.SetPixel(x, y, Gdiplus::Color(255, 0, 0, 255));
    ASSERT_TRUE(Load("<memimage id=\"1\" pos=\"0,0,40,40\"/><memimage id=\"2\" pos=\"50,0,90,40\"/>"));
    // The pointer is passed as decimal text, like an icon handle. The second element never
    // receives one and must stay blank.
    Get<CBkMemoryImage>(1)->SetAttribute("mempointer", std::to_string(reinterpret_cast<INT_PTR>(&image)), false);
    auto surface = Render();
    EXPECT_TRUE(BkRgbNear(surface->Rgb(20, 20), kBlue, 2));
    EXPECT_TRUE(surface->AllRgb(RECT{50, 0, 90, 40}, kWhite));
}

// Adds a decodable picture and a file of plain text, written anew for each test, for the elements
// that load from a path.
class ElementsStorageImage : public ElementsBasic {
protected:
    void SetUp() override
    {
        // This override replaces the base version, so GDI+ and the skins are set up only because
        // of this explicit call.
        ElementsBasic::SetUp();
        m_frames = BkTestWriteTempFile(L"frames.png", BkTestPngBytes(955));
        m_bad = BkTestWriteTempFile(L"bad.png", "this is not an image");
    }
    void TearDown() override
    {
        // Elements go before the files they name. The results of the deletions are not checked, as
        // one test has already removed the frames file itself.
        Layout().Root().DestroyChildren();
        ::DeleteFileW(m_frames.c_str());
        ::DeleteFileW(m_bad.c_str());
    }
    std::string Path(const std::wstring& path) const { return BkWideToUtf8Path(path); }
    static std::string BkWideToUtf8Path(const std::wstring& path)
    {
        std::string out;
        for (wchar_t c : path)
            out += static_cast<char>(c);  // temp paths here are ASCII
        return out;
    }

    std::wstring m_frames;
    std::wstring m_bad;
};

TEST_F(ElementsStorageImage, FramesFollowSubWidthAndSub)
{
    struct Case {
        const char* attributes;
        DWORD left;    // pixel (1, 5)
        DWORD right;   // pixel (8, 5)
    };
    // The picture is 30 pixels wide with red, green and blue thirds. One frame fills the element
    // with one colour. Without at least two frames the whole picture is squeezed into 10 pixels,
    // so pixel 1 comes from the red third and pixel 8 from the blue one.
    const Case cases[] = {
        {"subwidth=\"10\" sub=\"1\"", kGreen, kGreen},
        {"subwidth=\"10\" sub=\"4\"", kGreen, kGreen},  // 4 mod 3
        {"subwidth=\"10\" sub=\"2\"", kBlue, kBlue},
        {"subwidth=\"30\" sub=\"1\"", kRed, kBlue},     // one frame: the whole image
        {"subwidth=\"0\" sub=\"1\"", kRed, kBlue},
        {"subwidth=\"20\" sub=\"1\"", kRed, kBlue},     // 30 / 20 is one frame too
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load("<storageimage id=\"1\" pos=\"0,0,10,10\" filepath=\"" + Path(m_frames) + "\" " +
                         c.attributes + "/>"));
        auto surface = Render();
        EXPECT_TRUE(BkRgbNear(surface->Rgb(1, 5), c.left, 40)) << c.attributes << std::hex << " " << surface->Rgb(1, 5);
        EXPECT_TRUE(BkRgbNear(surface->Rgb(8, 5), c.right, 40)) << c.attributes << std::hex << " " << surface->Rgb(8, 5);
    }
}

TEST_F(ElementsStorageImage, TranslucentFramesAtFiftyPercent)
{
    // The variants cover a single frame, a subwidth equal to the full width, and no subwidth. All
    // show red at pixel (1,5), so the same half blend with white is expected each time.
    for (const char* sub : {"subwidth=\"10\" sub=\"0\"", "subwidth=\"30\"", ""}) {
        ASSERT_TRUE(Load("<storageimageex id=\"1\" pos=\"0,0,10,10\" alpha=\"50\" filepath=\"" + Path(m_frames) +
                         "\" " + sub + "/>"));
        auto surface = Render();
        EXPECT_TRUE(BkRgbNear(surface->Rgb(1, 5), BkRgb(255, 128, 128), 20)) << sub << std::hex << " " << surface->Rgb(1, 5);
    }
    ASSERT_TRUE(Load("<storageimageex id=\"1\" pos=\"0,0,10,10\" filepath=\"" + Path(m_frames) +
                     "\" subwidth=\"10\" sub=\"2\"/>"));
    EXPECT_EQ(Render()->Rgb(5, 5), kBlue) << "the default 255 draws opaque";
}

TEST_F(ElementsStorageImage, MissingAndUndecodableFilesDrawNothing)
{
    // In order: a file that exists but is no image, a path that does not exist, and an empty path.
    for (const std::string& path : {Path(m_bad), std::string("C:\\no\\such\\file.png"), std::string()}) {
        ASSERT_TRUE(Load("<storageimage id=\"1\" pos=\"0,0,10,10\" filepath=\"" + path + "\"/>"
                         "<storageimageex id=\"2\" pos=\"20,0,30,10\" alpha=\"50\" filepath=\"" + path + "\"/>"));
        // The rectangle spans both elements and the gap between them, so one check covers the
        // plain and the translucent class.
        EXPECT_TRUE(Render()->AllRgb(RECT{0, 0, 40, 10}, kWhite)) << path;
    }
}

// The file is decoded at the first paint and kept for its path: later paints
// read nothing, so a file that changes or goes away meanwhile still shows as
// it was, and a second element of the same path shares the image.
TEST_F(ElementsStorageImage, FileIsDecodedOncePerPath)
{
    const std::string element = "<storageimage id=\"1\" pos=\"0,0,10,10\" filepath=\"" + Path(m_frames) +
                                "\" subwidth=\"10\" sub=\"2\"/>";
    ASSERT_TRUE(Load(element));
    // This render has to come before the deletion, because it is what loads the picture; Load
    // alone does not decode it.
    EXPECT_TRUE(BkRgbNear(Render()->Rgb(5, 5), kBlue, 40));
    ASSERT_TRUE(::DeleteFileW(m_frames.c_str()));
    EXPECT_TRUE(BkRgbNear(Render()->Rgb(5, 5), kBlue, 40)) << "the second paint read the file again";
    // Replaces the old element with a new one while the file no longer exists, so blue can only
    // come from the image kept for the path.
    ASSERT_TRUE(Load(element));
    EXPECT_TRUE(BkRgbNear(Render()->Rgb(5, 5), kBlue, 40)) << "a new element of the same path";
}

// A file whose header names a picture larger than anything drawn is never
// decoded (12000 x 12000 would cost 576 MB): nothing is drawn.
TEST_F(ElementsStorageImage, HugeFilesDrawNothing)
{
    // The 576 MB are 12000 x 12000 pixels at 4 bytes each. This file is not one of the fixture's,
    // so the test deletes it itself.
    const std::wstring huge = BkTestWriteTempFile(L"huge.bmp", test::RunLengthBitmap(12000, 12000, 0x0000FF));
    ASSERT_TRUE(Load("<storageimage id=\"1\" pos=\"0,0,10,10\" filepath=\"" + Path(huge) + "\"/>"));
    const bool blank = Render()->AllRgb(RECT{0, 0, 10, 10}, kWhite);
    ::DeleteFileW(huge.c_str());
    EXPECT_TRUE(blank);
}

TEST_F(ElementsBasic, UnknownSkinsDrawNothing)
{
    // One entry per drawing variant, including the pie and three-point clips, rotation, gray,
    // tiling and scrolling, since each has to cope with a missing skin in its own code.
    const char* const elements[] = {
        "<img id=\"1\" pos=\"0,0,20,20\" skin=\"nope\"/>",
        "<img id=\"1\" pos=\"0,0,20,20\" skin=\"nope\" cliptype=\"1\" clipparam=\"0,0,20,20,0,360\"/>",
        "<img id=\"1\" pos=\"0,0,20,20\" skin=\"nope\" cliptype=\"3\" clipparam=\"0,0,20,0,0,20\"/>",
        "<imgbtn id=\"1\" pos=\"0,0,20,20\" skin=\"nope\" ico=\"nope\" mask=\"nope\" group=\"g_nope\"/>",
        "<imgbtnsized id=\"1\" pos=\"0,0,20,20\" skin=\"nope\" skinmid=\"nope\"/>",
        "<imgex id=\"1\" pos=\"0,0,20,20\" skin=\"nope\"/>",
        "<imgrotale id=\"1\" pos=\"0,0,20,20\" skin=\"nope\" angle=\"30\"/>",
        "<imggray id=\"1\" pos=\"0,0,20,20\" skin=\"nope\" gray=\"1\"/>",
        "<imgbg id=\"1\" pos=\"0,0\" cx=\"20\" cy=\"20\" skin=\"nope\" fill=\"1\"/>",
        "<scrollimg id=\"1\" pos=\"0,0\" cx=\"20\" cy=\"20\" skin=\"nope\" hscroll=\"1\"/>",
        "<skinbtn id=\"1\" pos=\"0,0,20,20\" skin=\"nope\"/>",
    };
    for (const char* element : elements) {
        ASSERT_TRUE(Load(element));
        // State bits and a click are added so that the paths for other state images, and the group
        // toggle of the imgbtn, also run without a skin.
        Layout().Find(1)->ModifyState(kBkStateHover | kBkStatePushed, 0);
        SendElementMessage(Layout().Find(1), WM_LBUTTONUP, 0, Point(5, 5));
        EXPECT_TRUE(Render()->AllRgb(RECT{0, 0, 200, 100}, kWhite)) << element;
    }
}

// --- tags -------------------------------------------------------------------

TEST_F(ElementsBasic, EveryTagCreatesItsOwnClass)
{
    // The order matters: the first four entries are matched by index with the redraw flags at the
    // end of the test.
    const char* const tags[] = {"text", "link", "button", "skinbtn", "img", "imgbtn", "imgbtnsized", "imgex",
                                "imgrotale", "imggray", "imgbg", "scrollimg", "icon", "hicon", "memimage",
                                "storageimage", "storageimageex"};
    CBkDialog dialog;
    for (const char* tag : tags) {
        // CreateChild hands over ownership, and each element is destroyed at the end of its pass.
        std::unique_ptr<CBkWindow> element = dialog.CreateChild(tag);
        ASSERT_NE(element, nullptr) << tag;
        EXPECT_STREQ(element->GetObjectClass(), tag);
        EXPECT_TRUE(element->IsClass(tag));
    }
    EXPECT_FALSE(dialog.CreateChild("imgbtn")->IsClass("img")) << "a derived class answers only to its own tag";
    // Belongs to text, link, button and skinbtn in that order: the first two look the same in
    // every state as far as repainting goes, the two buttons ask for a redraw.
    const bool redraws[] = {false, false, true, true};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dialog.CreateChild(tags[i])->NeedRedrawOnStateChange(), redraws[i]) << tags[i];
}

}  // namespace
}  // namespace BkWin
