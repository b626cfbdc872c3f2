// The other drawing elements rendered into a 32-bit surface: the nine-grid
// image, the cut frame image, rotations, the glowing text, GDI+ lines, the
// linear gradient and the drawable view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "tests/support/elementtree.h"
#include "tests/ui/elements/elementstest.h"
#include "ui/core/bkcontrolcreator.h"
#include "ui/core/bkshadowtext.h"
#include "ui/elements/drawing/bkdrawing.h"
#include "ui/resources/bkgdiplus.h"

namespace BkWin {
namespace {

// Loading, rendering and lookup by id come from the scene base class. What is added here is the
// start of GDI+ and the skins, and two helpers that read a single colour channel.
class ElementsDrawing : public ::testing::Test, public BkTestScene {
protected:
    void SetUp() override
    {
        BkGdiPlusStartup();
        BkTestLoadSkins();
    }
    // Surface colours hold red in the high byte, unlike a COLORREF. GetRValue would return the
    // blue part here.
    static int Red(DWORD rgb) { return static_cast<int>((rgb >> 16) & 0xFF); }
    static int Blue(DWORD rgb) { return static_cast<int>(rgb & 0xFF); }

};

// --- expendimg ----------------------------------------------------------------

TEST_F(ElementsDrawing, NineGridWithoutMarginsStretchesTheWholeImageOrCutsItUnscaled)
{
    // t_quad: 100 x 100, quadrants red, green / blue, yellow.
    ASSERT_TRUE(Load("<expendimg pos=\"0,0,50,50\" skin=\"t_quad\" stretch=\"1\"/>"
                     "<expendimg pos=\"60,0,110,50\" skin=\"t_quad\"/>"
                     "<expendimg pos=\"120,0,170,50\" skin=\"t_quad\" stretch=\"1\" skinalpha=\"128\"/>"));
    // The first image is shrunk from 100 to 50 pixels, so its quadrants meet at 25 and the samples
    // at 5 and 45 lie well inside them.
    auto surface = Render();
    EXPECT_EQ(surface->Rgb(5, 5), kRed);
    EXPECT_EQ(surface->Rgb(45, 5), kGreen);
    EXPECT_EQ(surface->Rgb(5, 45), kBlue);
    EXPECT_EQ(surface->Rgb(45, 45), kYellow);
    // Smaller than the image, no stretch: its top-left 50 x 50, the red quadrant.
    EXPECT_TRUE(surface->AllRgb(RECT{60, 0, 110, 50}, kRed));
    // Half opacity over white.
    EXPECT_TRUE(BkRgbNear(surface->Rgb(125, 5), BkRgb(255, 127, 127), 3)) << std::hex << surface->Rgb(125, 5);
    // The bottom-right quadrant of the third image, at 120 + 45. Yellow at alpha 128 over white
    // keeps red and green at 255 and lifts blue to 127.
    EXPECT_TRUE(BkRgbNear(surface->Rgb(165, 45), BkRgb(255, 255, 127), 3));
}

TEST_F(ElementsDrawing, NineGridKeepsItsBordersAndStretchesTheMiddle)
{
    // Only the width is stretched. The element is as high as the image, so rows map one to one and
    // the quadrants still meet at row 50.
    ASSERT_TRUE(Load("<expendimg pos=\"0,0,200,100\" skin=\"t_quad\" margin_left=\"10\" margin_right=\"10\""
                     " margin_top=\"10\" margin_bottom=\"10\"/>"));
    auto surface = Render();
    // Left border from image columns 0-9, right border from 90-99.
    EXPECT_TRUE(surface->AllRgb(RECT{0, 0, 10, 50}, kRed));
    EXPECT_TRUE(surface->AllRgb(RECT{190, 0, 200, 50}, kGreen));
    // Starts at row 52 to keep a little distance from the row where green meets yellow.
    EXPECT_TRUE(surface->AllRgb(RECT{190, 52, 200, 100}, kYellow));
    // The middle 180 pixels show image columns 10-89: the quadrant edge at 50
    // lands at 10 + 40 * 180 / 80 = 100.
    EXPECT_EQ(surface->Rgb(95, 25), kRed);
    // Samples five pixels either side of the computed edge at 100. Stretching the whole image
    // without fixed borders would put the edge there too, so it is the border checks above that
    // tell the two apart.
    EXPECT_EQ(surface->Rgb(105, 25), kGreen);
    EXPECT_EQ(surface->Rgb(105, 75), kYellow);
}

// --- imgex2 -------------------------------------------------------------------

TEST_F(ElementsDrawing, CutFrameImageDrawsItsFrameAtNaturalSizeFromTopdraw)
{
    // t_frames: three 10 x 10 frames red, green, blue.
    ASSERT_TRUE(Load("<imgex2 pos=\"0,0,30,30\" skin=\"t_frames\" sub=\"1\"/>"
                     "<imgex2 pos=\"40,0,70,30\" skin=\"t_frames\" sub=\"2\" topdraw=\"5\"/>"
                     "<imgex2 pos=\"80,0,110,30\" skin=\"t_frames\" sub=\"0\" stretch=\"1\"/>"
                     "<imgex2 pos=\"120,0\" skin=\"t_frames\" topdraw=\"50\"/>"));
    auto surface = Render();
    // The frame stays 10 x 10 in the top-left corner of its 30 x 30 element. The two checks after
    // it make sure that the rest is neither tiled nor filled.
    EXPECT_TRUE(surface->AllRgb(RECT{0, 0, 10, 10}, kGreen));
    EXPECT_TRUE(surface->AllRgb(RECT{10, 0, 30, 30}, kWhite));
    EXPECT_TRUE(surface->AllRgb(RECT{0, 10, 10, 30}, kWhite));
    // Rows 5-9 of the blue frame at the top, then nothing.
    EXPECT_TRUE(surface->AllRgb(RECT{40, 0, 50, 5}, kBlue));
    EXPECT_TRUE(surface->AllRgb(RECT{40, 5, 50, 30}, kWhite));
    // Stretched threefold (the edge pixels may pick up the next frame).
    EXPECT_TRUE(surface->AllRgb(RECT{82, 2, 106, 26}, kRed));
    // topdraw beyond the image: nothing to draw.
    EXPECT_TRUE(surface->AllRgb(RECT{120, 0, 140, 20}, kWhite));

    // Measure: the skin's own size unless four coordinates are given.
    SIZE size = {100, 100};
    // The size is passed in and changed in place. It starts at 100 x 100 so that a result of 10
    // can only come from the skin's frame.
    SendElementMessage(Layout().Root().GetChild(3), WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&size));
    EXPECT_EQ(size.cx, 10);
    EXPECT_EQ(size.cy, 10);
    // Reset because the call before has overwritten it.
    size = {100, 100};
    SendElementMessage(Layout().Root().GetChild(0), WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&size));
    // Four coordinates fix the element at 30 x 30, whatever the size of the frame.
    EXPECT_EQ(size.cx, 30);
    EXPECT_EQ(size.cy, 30);
}

// --- rotateimg, rotatescaleimg --------------------------------------------------

TEST_F(ElementsDrawing, RotationsTurnTheImageClockwiseAboutTheCentre)
{
    struct Case {
        const char* angle;
        DWORD topLeft, topRight, bottomLeft, bottomRight;
    };
    // At 90 degrees each corner takes the colour of the one before it in clockwise order: blue
    // from bottom left moves to top left, red to top right. 450 is 360 + 90, and -999999990 is
    // -2777778 * 360 + 90, so both must look the same as 90.
    const Case cases[] = {
        {"0", kRed, kGreen, kBlue, kYellow},
        {"90", kBlue, kRed, kYellow, kGreen},
        {"180", kYellow, kBlue, kGreen, kRed},
        {"-90", kGreen, kYellow, kRed, kBlue},
        {"450", kBlue, kRed, kYellow, kGreen},
        {"-999999990", kBlue, kRed, kYellow, kGreen},  // = 90 modulo 360
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(std::string("<rotateimg pos=\"0,0,100,100\" skin=\"t_quad\" angle=\"") + c.angle + "\"/>"));
        auto surface = Render();
        // The samples are the middles of the quadrants. Quarter turns map these four points onto
        // each other, so they stay far from any colour edge.
        EXPECT_EQ(surface->Rgb(25, 25), c.topLeft) << c.angle;
        EXPECT_EQ(surface->Rgb(75, 25), c.topRight) << c.angle;
        EXPECT_EQ(surface->Rgb(25, 75), c.bottomLeft) << c.angle;
        EXPECT_EQ(surface->Rgb(75, 75), c.bottomRight) << c.angle;
    }

    // 45 degrees: the corners of the element are outside the turned square;
    // straight above the centre lies what was the top-left quadrant.
    ASSERT_TRUE(Load("<rotateimg pos=\"0,0,100,100\" skin=\"t_quad\" angle=\"45\"/>"));
    // The turned square covers the points whose horizontal and vertical distances from the centre
    // add up to at most 50 * 1.414, about 70.7. For (3, 3) the sum is 94 and for (96, 96) it is
    // 92, both outside. The four samples below are 30 away, well inside.
    auto turned = Render();
    EXPECT_EQ(turned->Rgb(3, 3), kWhite);
    EXPECT_EQ(turned->Rgb(96, 96), kWhite);
    EXPECT_EQ(turned->Rgb(50, 20), kRed);
    EXPECT_EQ(turned->Rgb(80, 50), kGreen);
    EXPECT_EQ(turned->Rgb(50, 80), kYellow);
    EXPECT_EQ(turned->Rgb(20, 50), kBlue);
}

TEST_F(ElementsDrawing, RotationSqueezesIntoTheUnturnedSizeAndScalesAboutTheCentre)
{
    // 90 degrees in a 100 x 50 element: the turned image is 50 wide, 100 high
    // about the centre (50, 25), so columns 25-75 hold it and its bottom half,
    // below the element, is cut off.
    ASSERT_TRUE(Load("<rotateimg pos=\"0,0,100,50\" use_pos_size=\"1\" skin=\"t_quad\" angle=\"90\"/>"
                     "<rotatescaleimg pos=\"100,0,200,100\" skin=\"t_quad\" angle=\"90\" scale=\"50\"/>",
                     200, 100));
    // The first image's quadrants meet at its centre (50, 25), so samples at rows 10 and 40 or 45
    // see its upper and lower halves in the order of a 90-degree turn.
    auto surface = Render();
    EXPECT_EQ(surface->Rgb(35, 10), kBlue);
    EXPECT_EQ(surface->Rgb(65, 10), kRed);
    EXPECT_EQ(surface->Rgb(35, 40), kYellow);
    EXPECT_EQ(surface->Rgb(65, 45), kGreen);
    // Below the first element, whose bottom is at row 50. The turned image would reach to row 75
    // if the element did not clip it.
    EXPECT_EQ(surface->Rgb(65, 70), kWhite);
    // Columns 15 and 85 are inside the element but outside the turned image's 25 to 75, so they
    // stay unpainted.
    EXPECT_EQ(surface->Rgb(15, 25), kWhite);
    EXPECT_EQ(surface->Rgb(85, 25), kWhite);
    // Half size: the image covers 125-175 by 25-75.
    EXPECT_EQ(surface->Rgb(135, 35), kBlue);
    // The scale is a percentage: 100 * 50 / 100 gives 50 pixels, 25 on each side of the centre
    // (150, 50). The samples are 15 from the centre, and the two white ones 30 from it, just
    // outside.
    EXPECT_EQ(surface->Rgb(165, 35), kRed);
    EXPECT_EQ(surface->Rgb(165, 65), kGreen);
    EXPECT_EQ(surface->Rgb(120, 20), kWhite);
    EXPECT_EQ(surface->Rgb(180, 80), kWhite);
}

TEST_F(ElementsDrawing, RotatedImageWithoutSkinFallsBackToTheImagePaint)
{
    // Two ways of having no image: no skin attribute at all, and a skin name that is not
    // registered. Neither may paint anything or fail.
    ASSERT_TRUE(Load("<rotateimg id=\"1\" pos=\"0,0,50,50\" angle=\"90\"/>"
                     "<rotateimg pos=\"60,0,110,50\" skin=\"no_such_skin\" angle=\"90\"/>"));
    EXPECT_EQ(Get<RotateImg>(1)->GetSkinName(), "");
    auto surface = Render();
    EXPECT_TRUE(surface->AllRgb(RECT{0, 0, 110, 50}, kWhite));
}

// --- shadowtext ---------------------------------------------------------------

TEST_F(ElementsDrawing, GlowingTextLooksLikeTextUntilHoveredThenHasAHalo)
{
    BkTestAddStyles("<class name=\"t_glow_centred\" textmode=\"25\"/>");
    // Holds the remaining attributes, the closing bracket and the content, so that both tags are
    // given exactly the same text and only the element class differs.
    const std::string text = " pos=\"10,10,190,60\" class=\"t_glow_centred\" crtext=\"000000\" crbg=\"202020\">WWW WWW";
    ASSERT_TRUE(Load("<text" + text + "</text>"));
    auto plain = Render();
    ASSERT_TRUE(Load("<shadowtext id=\"1\"" + text + "</shadowtext>"));
    auto quiet = Render();
    // Without hover every pixel of the surface must match the plain text element, not just the
    // look of a few samples.
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            differing += plain->Rgb(x, y) != quiet->Rgb(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);

    auto* glow = Get<CBKShadowText>(1);
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->NeedRedrawOnStateChange());
    // From here on the halo is part of the painting. The comparison above had to come first, while
    // the state was still 0.
    glow->ModifyState(kBkStateHover, 0);
    auto hovered = Render();
    // The halo lightens the dark background around the glyphs, within the element.
    int lighter = 0;
    int dark = 0;
    for (int y = 10; y < 60; ++y) {
        for (int x = 10; x < 190; ++x) {
            // The background is 0x20 and the glyphs are 0. More than 0x30 can therefore only be
            // halo, and less than 0x10 only glyph.
            lighter += Red(hovered->Rgb(x, y)) > 0x30 ? 1 : 0;
            dark += Red(hovered->Rgb(x, y)) < 0x10 ? 1 : 0;
        }
    }
    EXPECT_GT(lighter, 100);
    EXPECT_GT(dark, 10) << "the glyphs themselves stay black";
    // The element covers rows 10 to 59. Row 9 above and row 60 below are left out of these two
    // checks.
    EXPECT_TRUE(hovered->AllRgb(RECT{0, 0, 200, 9}, kWhite));
    EXPECT_TRUE(hovered->AllRgb(RECT{0, 61, 200, 100}, kWhite));
    // The halo is centred on the text: light on both sides of the middle.
    int leftLight = 0, rightLight = 0;
    for (int y = 10; y < 60; ++y) {
        for (int x = 10; x < 190; ++x) {
            // Column 100 is the middle of the element, (10 + 190) / 2. A halo shifted to one side
            // would leave one of the two counters low.
            if (Red(hovered->Rgb(x, y)) > 0x30)
                (x < 100 ? leftLight : rightLight)++;
        }
    }
    EXPECT_GT(leftLight, 20);
    EXPECT_GT(rightLight, 20);

    // With the attribute at 0, hovering changes nothing, so the element does not ask for a repaint
    // either.
    ASSERT_TRUE(Load("<shadowtext id=\"2\" hovershadow=\"0\"" + text + "</shadowtext>"));
    auto* off = Get<CBKShadowText>(2);
    EXPECT_FALSE(off->NeedRedrawOnStateChange());
    off->ModifyState(kBkStateHover, 0);
    auto noGlow = Render();
    EXPECT_EQ(noGlow->Rgb(12, 12), plain->Rgb(12, 12));
}

TEST_F(ElementsDrawing, SharedShadowRoutineDrawsTextAndItsShadowTwoPixelsOff)
{
    BkTestSurface surface(100, 40);
    RECT rect = {0, 0, 100, 40};
    const wchar_t text[] = L"WWWW";
    ::SetBkMode(surface.GetDC(), TRANSPARENT);
    // Text length and rectangle are passed as for DrawText. The first colour is the text's and the
    // second the shadow's.
    EXPECT_NE(BkDrawShadowText(surface.GetDC(), text, 4, &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER,
                               RGB(0, 0, 255), RGB(255, 0, 0)),
              0);
    // Both colours must be present in number: the text covers part of its shadow but, because of
    // the offset, not all of it.
    EXPECT_GT(surface.CountRgb(RECT{0, 0, 100, 40}, kBlue), 10);
    EXPECT_GT(surface.CountRgb(RECT{0, 0, 100, 40}, kRed), 10);
}

// --- lineviewex ---------------------------------------------------------------

TEST_F(ElementsDrawing, LineRunsThroughTheMiddleAsThickAsTheElementShortenedByAdjust)
{
    // adjust is taken off the far end only. The first line runs from 10 to 110 - 20 = 90, and the
    // vertical one from 10 to 90 - 10 = 80. The checks stop a few pixels before and begin a few
    // after those ends.
    ASSERT_TRUE(Load("<lineviewex pos=\"10,10,110,14\" linecolor=\"FF0000\" adjust=\"20\"/>"
                     "<lineviewex pos=\"150,10,156,90\" linecolor=\"0000FF\" vertical=\"1\" adjust=\"10\"/>"
                     "<lineviewex pos=\"10,40,110,50\" linecolor=\"80FF0000\"/>"));
    auto surface = Render();
    EXPECT_TRUE(surface->AllRgb(RECT{12, 10, 85, 14}, kRed));
    // The line is exactly as thick as the element, rows 10 to 13. Rows 8 and 15 must stay clear.
    EXPECT_EQ(surface->Rgb(50, 8), kWhite);
    EXPECT_EQ(surface->Rgb(50, 15), kWhite);
    EXPECT_TRUE(surface->AllRgb(RECT{92, 10, 110, 14}, kWhite));
    EXPECT_TRUE(surface->AllRgb(RECT{150, 12, 156, 78}, kBlue));
    EXPECT_TRUE(surface->AllRgb(RECT{150, 82, 156, 90}, kWhite));
    // Eight digits carry their own alpha.
    EXPECT_TRUE(BkRgbNear(surface->Rgb(50, 45), BkRgb(255, 127, 127), 3)) << std::hex << surface->Rgb(50, 45);
}

TEST_F(ElementsDrawing, LineRepaintsAndRecoloursOnlyForStateColoursItHas)
{
    // The four lines cover a hover colour, no state colour, a push colour equal to the line
    // colour, and a push colour that differs.
    ASSERT_TRUE(Load("<lineviewex id=\"1\" pos=\"0,0,100,10\" linecolor=\"FF0000\" hover_linecolor=\"00FF00\"/>"
                     "<lineviewex id=\"2\" pos=\"0,20,100,30\" linecolor=\"FF0000\"/>"
                     "<lineviewex id=\"3\" pos=\"0,40,100,50\" linecolor=\"FF0000\" push_linecolor=\"FFFF0000\"/>"
                     "<lineviewex id=\"4\" pos=\"0,60,100,70\" linecolor=\"FF0000\" push_linecolor=\"0000FF\"/>"));
    auto* hoverLine = Get<CBkLineViewEx>(1);
    auto* plainLine = Get<CBkLineViewEx>(2);
    EXPECT_TRUE(hoverLine->NeedRedrawOnStateChange());
    EXPECT_FALSE(plainLine->NeedRedrawOnStateChange());
    // FF0000 is completed to the opaque FFFF0000 before the comparison, so the two spellings are
    // one colour and a repaint would change nothing.
    EXPECT_FALSE(Get<CBkLineViewEx>(3)->NeedRedrawOnStateChange()) << "a push colour equal to the line colour";
    EXPECT_TRUE(Get<CBkLineViewEx>(4)->NeedRedrawOnStateChange());
    for (int id = 1; id <= 4; ++id)
        Layout().Find(id)->ModifyState(kBkStateHover | kBkStatePushed, 0);
    auto surface = Render();
    // Hover and pushed are both set. This line has no push colour, so its hover colour stands
    // instead of falling back to red.
    EXPECT_EQ(surface->Rgb(50, 5), kGreen);
    EXPECT_EQ(surface->Rgb(50, 25), kRed);
    // The push colour applies here, while the second line above has nothing to change to and stays
    // red.
    EXPECT_EQ(surface->Rgb(50, 65), kBlue);
}

// --- hrex ---------------------------------------------------------------------

TEST_F(ElementsDrawing, GdiPlusRuleTakesItsClassAlphaWidthAndDashStyle)
{
    BkTestAddStyles("<class name=\"t_hrex_half\" crbg=\"0000FF\" alphabg=\"128\"/>");
    // The elements have no height of their own, so the thickness comes from size alone. The fifth
    // has no length either and a negative size, and it only has to get through the rendering.
    ASSERT_TRUE(Load("<hrex id=\"1\" pos=\"0,10,200,10\" crbg=\"FF0000\" size=\"4\"/>"
                     "<hrex id=\"2\" pos=\"0,30,200,30\" class=\"t_hrex_half\" size=\"2\"/>"
                     "<hrex id=\"3\" pos=\"0,50,200,50\" crbg=\"FF0000\" size=\"2\" style=\"dash\"/>"
                     "<hrex id=\"4\" pos=\"0,70,200,70\" size=\"2\"/>"
                     "<hrex id=\"5\" pos=\"150,0,150,0\" crbg=\"FF0000\" size=\"-3\"/>"));
    auto* dashed = Get<CBkLineEx>(3);
    EXPECT_EQ(dashed->GetPenStyle(), PS_DASH);
    // An unknown style is refused with a negative result instead of being replaced by a default.
    EXPECT_LT(dashed->SetAttribute("style", "wavy", false), 0) << "the styles of hr and no others";
    // alphabg 128 becomes the top byte 0x80 in front of the class colour 0000FF.
    EXPECT_EQ(Get<CBkLineEx>(2)->GetLineColor(), 0x800000FFu);
    auto surface = Render();
    // A 4-pixel pen centred on the line's row, over its whole length.
    EXPECT_TRUE(surface->AllRgb(RECT{2, 8, 198, 12}, kRed));
    EXPECT_EQ(surface->Rgb(100, 6), kWhite);
    EXPECT_EQ(surface->Rgb(100, 13), kWhite);
    // The class colour at the class's alpha, over white.
    EXPECT_TRUE(BkRgbNear(surface->Rgb(100, 30), BkRgb(127, 127, 255), 3)) << std::hex << surface->Rgb(100, 30);
    // One row of 200 pixels. More than 40 red ones show that something was drawn, and fewer than
    // 180 that the line is broken.
    const int dashes = surface->CountRgb(RECT{0, 50, 200, 51}, kRed);
    EXPECT_GT(dashes, 40);
    EXPECT_LT(dashes, 180) << "a dashed line has gaps";
    EXPECT_EQ(surface->Rgb(100, 70), kBlack) << "black without any colour";
}

// --- lineargradient -----------------------------------------------------------

TEST_F(ElementsDrawing, GradientRunsFromStartToStopAtItsAngle)
{
    // Angle 0 runs from left to right, 90 from top to bottom, and 180 swaps the ends. The last
    // gradient has no stop colour, only an end alpha of 0.
    ASSERT_TRUE(Load("<lineargradient pos=\"0,0,100,20\" startcolor=\"FF0000\" stopcolor=\"0000FF\"/>"
                     "<lineargradient pos=\"0,30,100,50\" startcolor=\"FF0000\" stopcolor=\"0000FF\" angle=\"180\"/>"
                     "<lineargradient pos=\"110,0,130,100\" startcolor=\"FF0000\" stopcolor=\"0000FF\" angle=\"90\"/>"
                     "<lineargradient pos=\"0,60,100,80\" startcolor=\"FF0000\" alpha_end=\"0\"/>",
                     200, 100));
    auto surface = Render();
    EXPECT_GT(Red(surface->Rgb(2, 10)), 240);
    EXPECT_GT(Blue(surface->Rgb(97, 10)), 240);
    // Halfway along, red should be half of 255. The tolerance of 12 allows for the sample not
    // being exactly at the middle.
    EXPECT_NEAR(Red(surface->Rgb(50, 10)), 128, 12);
    EXPECT_GT(Blue(surface->Rgb(2, 40)), 240);
    EXPECT_GT(Red(surface->Rgb(97, 40)), 240);
    EXPECT_GT(Red(surface->Rgb(120, 2)), 240);
    EXPECT_GT(Blue(surface->Rgb(120, 97)), 240);
    // Same row, two columns: under 90 degrees the colour may depend only on the row, so they must
    // be equal and not merely close.
    EXPECT_EQ(surface->Rgb(115, 50), surface->Rgb(125, 50)) << "constant across a vertical gradient";
    // Fades from opaque red to nothing over white.
    EXPECT_TRUE(BkRgbNear(surface->Rgb(1, 70), kRed, 8));
    EXPECT_TRUE(BkRgbNear(surface->Rgb(98, 70), kWhite, 8)) << std::hex << surface->Rgb(98, 70);
}

TEST_F(ElementsDrawing, GradientAngleHoldsOnAWideElementAndRoundedCornersClip)
{
    // 30 degrees on a 200 x 50 element: colour is constant along the lines
    // perpendicular to the 30-degree direction, and the corners where the
    // line starts and ends carry the pure colours.
    ASSERT_TRUE(Load("<lineargradient pos=\"0,0,200,50\" startcolor=\"FF0000\" stopcolor=\"0000FF\" angle=\"30\"/>"
                     "<lineargradient pos=\"0,60,100,100\" startcolor=\"00FF00\" stopcolor=\"00FF00\""
                     " rndwidth=\"10\" rndheight=\"10\"/>",
                     200, 100));
    // The second gradient has the same colour at both ends. Its interior is therefore plain green,
    // and the check at its corner sees nothing but the rounding.
    auto surface = Render();
    EXPECT_GT(Red(surface->Rgb(1, 1)), 235);
    EXPECT_GT(Blue(surface->Rgb(198, 48)), 235);
    const double s = std::sin(30 * 3.14159265358979 / 180), c = std::cos(30 * 3.14159265358979 / 180);
    const DWORD centre = surface->Rgb(100, 25);
    // Steps 20 pixels from the centre at right angles to the gradient, along (-sin, cos). For 20
    // this gives (100 - 10, 25 + 17) = (90, 42), and for -20 it gives (110, 8). Both lie inside
    // the element and must have the colour of the centre.
    for (int k : {-20, 20}) {
        const int x = static_cast<int>(std::lround(100 - k * s));
        const int y = static_cast<int>(std::lround(25 + k * c));
        EXPECT_TRUE(BkRgbNear(surface->Rgb(x, y), centre, 6)) << k << " " << std::hex << surface->Rgb(x, y);
    }
    // Along the direction it changes.
    EXPECT_GT(Red(surface->Rgb(60, 2)) - Red(surface->Rgb(140, 48)), 60);
    // The element's own corner pixel lies outside the rounding and keeps the white of the surface.
    EXPECT_EQ(surface->Rgb(0, 60), kWhite);
    EXPECT_EQ(surface->Rgb(50, 80), kGreen);
}

// --- drawableview -------------------------------------------------------------

class ColourDrawable : public IBkDrawable {
public:
    // Keeps the pointer to the flag, not a copy, so the bool has to outlive the last reference to
    // the drawable.
    ColourDrawable(COLORREF colour, int states, bool* destroyed) : m_colour(colour), m_states(states), m_destroyed(destroyed) {}
    // Reports the destruction to the test, which can then tell when the last reference was given
    // up.
    ~ColourDrawable() override { *m_destroyed = true; }
    void Draw(HDC dc, BkDrawableView& view) override
    {
        CBkBrush brush(::CreateSolidBrush(m_colour));
        ::FillRect(dc, &view.GetRect(), brush.get());
    }
    // Differs from every size in the markup, so a measured 30 or 20 could only come from the
    // drawable.
    SIZE GetIntrinsicSize() override { return SIZE{30, 20}; }
    // With two states the view asks for a repaint on a state change. With no drawable set it does
    // not.
    int GetStateCount() override { return m_states; }

private:
    COLORREF m_colour;
    int m_states;
    bool* m_destroyed;
};

TEST_F(ElementsDrawing, DrawableViewDrawsMeasuresAndReleasesItsDrawable)
{
    bool destroyed = false;
    ASSERT_TRUE(Load("<drawableview id=\"1\" pos=\"10,10,50,50\"/>"
                     "<drawableview id=\"2\" pos=\"60,10\" layout_height=\"15\" layout_min_width=\"40\"/>"));
    auto* view = Get<BkDrawableView>(1);
    auto* measured = Get<BkDrawableView>(2);
    ASSERT_TRUE(view && measured);
    // A view without a drawable is valid and paints nothing.
    EXPECT_TRUE(Render()->AllRgb(RECT{10, 10, 50, 50}, kWhite));
    EXPECT_FALSE(view->NeedRedrawOnStateChange());
    {
        // Adopt takes over the reference the new object starts with. At the end of the block it is
        // given up, and only the two views keep the drawable alive.
        auto drawable = CBkRefPtr<IBkDrawable>::Adopt(new ColourDrawable(RGB(0, 0, 255), 2, &destroyed));
        view->SetDrawable(drawable.get());
        measured->SetDrawable(drawable.get());
    }
    EXPECT_TRUE(view->NeedRedrawOnStateChange());
    EXPECT_TRUE(Render()->AllRgb(RECT{10, 10, 50, 50}, kBlue));

    SIZE size = {100, 100};
    SendElementMessage(view, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&size));
    // The rectangle is 50 - 10 = 40 wide, and the intrinsic width of 30 is not used.
    EXPECT_EQ(size.cx, 40) << "four coordinates: the base measure";
    size = {100, 100};
    SendElementMessage(measured, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&size));
    // The width is the larger of the intrinsic 30 and layout_min_width 40. The given layout_height
    // of 15 replaces the intrinsic 20.
    EXPECT_EQ(size.cx, 40) << "intrinsic 30, raised to the minimum";
    EXPECT_EQ(size.cy, 15) << "the layout height";

    // Drops only the first view's reference. The second view still holds the drawable, so it must
    // not be destroyed yet.
    view->SetDrawable(nullptr);
    EXPECT_FALSE(destroyed);
    // Destroying the old tree releases the second view and with it the last reference. It happens
    // while the local flag still exists.
    ASSERT_TRUE(Load(""));  // a new root: the old tree is destroyed
    EXPECT_TRUE(destroyed);
}

// --- bad input ----------------------------------------------------------------

TEST_F(ElementsDrawing, EmptyElementsHugeAnglesAndMissingSkinsDrawNothing)
{
    // Each element alone on white, hovered: nothing outside its rectangle,
    // nothing at all where it has no size or no skin, something where it
    // should draw. Turned images and long lines would leave trails outside
    // that repaints of the element never clear.
    enum Expect { kNothing, kInside, kSomething };
    struct Case {
        const char* xml;
        RECT rect;
        Expect expect;
    };
    // Zero width, extreme margins, angles, scales and caps, and skins that do not exist. Each row
    // gives the rectangle that layout must produce, because the pixel counts below are worked out
    // from it.
    const Case cases[] = {
        {"<expendimg pos=\"10,10,10,40\" skin=\"t_quad\" margin_left=\"10\"/>", {10, 10, 10, 40}, kNothing},
        {"<expendimg pos=\"10,10,40,40\" skin=\"t_quad\" margin_left=\"1000\" margin_top=\"-50\"/>",
         {10, 10, 40, 40}, kInside},
        {"<expendimg pos=\"10,10,40,40\" skin=\"no_such_skin\"/>", {10, 10, 40, 40}, kNothing},
        {"<imgex2 pos=\"10,10,10,10\" skin=\"t_frames\"/>", {10, 10, 10, 10}, kNothing},
        {"<imgex2 pos=\"10,10,40,40\" skin=\"no_such_skin\"/>", {10, 10, 40, 40}, kNothing},
        // A turned image keeps its skin's size (100 x 100, as `img` measures).
        {"<rotateimg pos=\"50,10,50,10\" skin=\"no_such_skin\" angle=\"1000000000\"/>", {50, 10, 50, 10}, kNothing},
        {"<rotateimg pos=\"60,60\" skin=\"t_quad\" angle=\"-1000000000\"/>", {60, 60, 160, 160}, kSomething},
        {"<rotateimg pos=\"60,60\" skin=\"t_quad\" angle=\"45\"/>", {60, 60, 160, 160}, kSomething},
        {"<rotateimg pos=\"60,60\" skin=\"t_quad\" angle=\"30\"/>", {60, 60, 160, 160}, kSomething},
        {"<rotatescaleimg pos=\"60,60\" skin=\"t_quad\" angle=\"1000000000\" scale=\"0\"/>", {60, 60, 160, 160},
         kInside},
        {"<rotatescaleimg pos=\"60,60\" skin=\"t_quad\" scale=\"-1000000000\"/>", {60, 60, 160, 160}, kInside},
        {"<rotatescaleimg pos=\"60,60\" skin=\"t_quad\" angle=\"45\" scale=\"150\"/>", {60, 60, 160, 160},
         kSomething},
        {"<shadowtext pos=\"70,10,70,10\">x</shadowtext>", {70, 10, 70, 10}, kNothing},
        {"<lineviewex pos=\"80,10,80,20\" dashstyle=\"99\" startcap=\"-5\"/>", {80, 10, 80, 20}, kNothing},
        {"<lineviewex pos=\"40,40,100,50\" linecolor=\"FF0000\" adjust=\"-60\"/>", {40, 40, 100, 50}, kSomething},
        {"<lineviewex pos=\"40,40,100,50\" linecolor=\"FF0000\" adjust=\"100\"/>", {40, 40, 100, 50}, kInside},
        {"<lineviewex pos=\"40,20,50,80\" linecolor=\"FF0000\" vertical=\"1\" adjust=\"-50\" startcap=\"2\""
         " endcap=\"2\"/>",
         {40, 20, 50, 80}, kSomething},
        {"<lineargradient pos=\"90,10,90,10\" angle=\"1000000000\"/>", {90, 10, 90, 10}, kNothing},
        {"<lineargradient pos=\"90,10,100,20\" angle=\"-1000000000\" rndwidth=\"99999\" rndheight=\"1\"/>",
         {90, 10, 100, 20}, kInside},
    };
    // The turned images occupy 60 to 160, which leaves 60 pixels on every side. At 45 degrees and
    // scale 150 the corners would reach about 106 from the centre, 56 beyond the edge, so an
    // unclipped image would still show on the surface.
    constexpr int kWidth = 220;
    constexpr int kHeight = 220;
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(c.xml, kWidth, kHeight)) << c.xml;
        CBkWindow* element = Layout().Root().GetChild(0);
        ASSERT_NE(element, nullptr) << c.xml;
        const RECT& got = element->GetRect();
        // Checked before anything is counted: with another rectangle, the inside and outside
        // counts would refer to the wrong area.
        ASSERT_TRUE(::EqualRect(&got, &c.rect)) << c.xml << " at " << got.left << "," << got.top << "," << got.right << "," << got.bottom;
        // Hover is set so that painting which depends on the state runs as well, such as the halo
        // of the glowing text.
        element->ModifyState(kBkStateHover, 0);
        auto surface = Render(kWidth, kHeight);
        const RECT& r = c.rect;
        // The number of pixels that must remain white. For 60,60,160,160 it is 48400 - 10000 =
        // 38400. An empty rectangle contributes 0, so then the whole surface counts as outside.
        const int outside = kWidth * kHeight - std::max<LONG>(0, r.right - r.left) * std::max<LONG>(0, r.bottom - r.top);
        // All white pixels minus those within the element leaves the white ones outside. A single
        // painted pixel beyond the edge makes this smaller than the expected number. For an empty
        // rectangle there is nothing to subtract.
        const int white = surface->CountRgb(RECT{0, 0, kWidth, kHeight}, kWhite) -
                          (::IsRectEmpty(&r) ? 0 : surface->CountRgb(r, kWhite));
        EXPECT_EQ(white, outside) << c.xml << ": drawn outside the element";
        // Stricter than the count above, since the element's own rectangle must be blank too.
        if (c.expect == kNothing) {
            EXPECT_TRUE(surface->AllRgb(RECT{0, 0, kWidth, kHeight}, kWhite)) << c.xml;
        }
        // Guards against passing by drawing nothing at all, which the outside count alone would
        // accept.
        if (c.expect == kSomething) {
            EXPECT_FALSE(surface->AllRgb(r, kWhite)) << c.xml << ": nothing drawn";
        }
    }
}

}  // namespace
}  // namespace BkWin
