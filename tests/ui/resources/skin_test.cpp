// Every skin class drawn into a CBkBitmap and checked pixel by pixel, with
// images of known colours embedded in the test program.
#include <windows.h>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include "base/bkpath.h"
#include "tests/support/rlebitmap.h"
#include "tests/ui/resources/bkresfixture.h"
#include "ui/resources/bkdpiconfig.h"
#include "ui/resources/bkimagepool.h"
#include "ui/resources/bkskin.h"

namespace BkWin {
namespace {

using test::DrawTarget;
using test::Hex;
using test::Near;

// Colours are written 0xRRGGBB, the order in which Rgb() results are compared, not the 0xBBGGRR
// order of a Win32 COLORREF. Pixel() results carry alpha in the top byte as well, so opaque red
// reads 0xFFFF0000 there and 0xFF0000 through Rgb().
constexpr DWORD kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;
constexpr DWORD kCyan = 0x00FFFF, kMagenta = 0xFF00FF, kGrey = 0x808080, kDark = 0x404040;

// The skin table is shared by the whole process and keeps the first skin of a name, so a skin left
// over from another test would win over one loaded here. Clearing it on both sides keeps the tests
// independent of their order, and it ends the life of the skin pointers a test was given.
class Skins : public testing::Test {
protected:
    void SetUp() override { BkSkinTable::Clear(); }
    void TearDown() override { BkSkinTable::Clear(); }

    // Wraps the elements in a skins root, which the table's loader insists on, and returns false
    // for malformed XML as well as for a refused document. The parsed document is gone on return,
    // so skins drawn later must not point into it.
    static bool Load(const std::string& skins)
    {
        TiXmlDocument document;
        document.Parse(("<skins>" + skins + "</skins>").c_str(), nullptr, TIXML_ENCODING_UTF8);
        return !document.Error() && BkSkinTable::Load(document.RootElement());
    }
    // Loads one element and looks it up by its own name. The element is parsed a second time
    // without the wrapper so that it is the root and its attribute is at hand; the xml must
    // therefore be a single element with a name. A name already loaded in the same test returns
    // the earlier skin. The table keeps ownership. EXPECT is used because the ASSERT macros need a
    // function returning void.
    static CBkSkinBase* Skin(const std::string& xml)
    {
        EXPECT_TRUE(Load(xml));
        TiXmlDocument document;
        document.Parse(xml.c_str());
        return BkSkinTable::GetSkin(document.RootElement()->Attribute("name"));
    }
};

TEST_F(Skins, TableKeepsFirstOfANameAndSkipsUnknown)
{
    // The two skins called "a" can be told apart by width: image 901 with a subwidth of 20 reports
    // 20, image 902 would report 30. The unknown tag and the nameless png are passed over without
    // failing the load.
    ASSERT_TRUE(Load(R"(<png name="a" src="901" subwidth="20"/><png name="a" src="902"/>
                        <unknown name="u"/><png src="901"/><gradation name="g" from="FF0000" to="0000FF"/>)"));
    ASSERT_NE(BkSkinTable::GetSkin("a"), nullptr);
    EXPECT_EQ(BkSkinTable::GetSkin("a")->GetSkinSize().cx, 20);
    EXPECT_EQ(BkSkinTable::GetSkin("u"), nullptr);
    EXPECT_EQ(BkSkinTable::GetSkin("A"), nullptr);  // case-sensitive
    // Later documents do not replace a name either.
    ASSERT_TRUE(Load(R"(<png name="a" src="902"/>)"));
    EXPECT_EQ(BkSkinTable::GetSkin("a")->GetSkinSize().cx, 20);
    TiXmlDocument other;
    // The element inside is valid, but the root is not skins, so the whole document is refused.
    // The lookup of "b" further down checks that nothing of it slipped into the table.
    other.Parse(R"(<style><png name="b" src="901"/></style>)");
    EXPECT_FALSE(BkSkinTable::Load(other.RootElement()));
    EXPECT_FALSE(BkSkinTable::Load(nullptr));
    ASSERT_TRUE(Load(""));  // an empty document adds nothing and breaks nothing
    EXPECT_EQ(BkSkinTable::GetSkin("b"), nullptr);
    // The tag alone picks the class: none of these elements has an image or colours, yet each must
    // give a skin object. The names differ because a repeated name would return the skin made for
    // an earlier tag.
    struct Tag {
        const char* xml;
        const char* tag;
    } tags[] = {{R"(<imglst name="t1"/>)", "imglst"},       {R"(<imgframe name="t2"/>)", "imgframe"},
                {R"(<button name="t3"/>)", "button"},       {R"(<imghorzex name="t4"/>)", "imghorzex"},
                {R"(<gradation name="t5"/>)", "gradation"}, {R"(<jpg name="t6"/>)", "jpg"},
                {R"(<skinpng name="t7"/>)", "skinpng"},     {R"(<skinjpg name="t8"/>)", "skinjpg"}};
    for (const Tag& t : tags) {
        CBkSkinBase* skin = Skin(t.xml);
        ASSERT_NE(skin, nullptr) << t.tag;
        EXPECT_STREQ(skin->GetObjectClass(), t.tag);
        EXPECT_TRUE(skin->IsClass(t.tag));
    }
}

TEST_F(Skins, PngStripStatesWrapModuloTheCount)
{
    CBkSkinBase* skin = Skin(R"(<png name="s" src="901" subwidth="20"/>)");
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetSkinSize().cx, 20);
    EXPECT_EQ(skin->GetSkinSize().cy, 20);
    EXPECT_FALSE(skin->IgnoreState());
    // Image 901 is 60 x 20 with red, green and blue blocks of 20 pixels. With three states, 4 mod
    // 3 = 1 gives green and 5 mod 3 = 2 gives blue.
    struct Case {
        int state;
        DWORD color;
    } cases[] = {{0, kRed}, {1, kGreen}, {2, kBlue}, {4, kGreen}, {5, kBlue}};
    for (const Case& c : cases) {
        DrawTarget target(40, 30);
        skin->Draw(target.dc(), RECT{5, 5, 40, 30}, c.state);  // natural size: the rectangle's size is unused
        // Drawn at (5, 5) in its 20 x 20 size, the image covers 5 to 24 both ways. These probes
        // take its first and last pixel, the next two the first column and row beyond it. Those
        // use Pixel() because its alpha byte tells an untouched pixel from an opaque black one.
        EXPECT_EQ(target.Rgb(5, 5), c.color) << c.state;
        EXPECT_EQ(target.Rgb(24, 24), c.color) << c.state;
        EXPECT_EQ(target.Pixel(25, 10), 0u) << c.state;
        EXPECT_EQ(target.Pixel(10, 25), 0u) << c.state;
    }
}

// A strip whose width is no multiple of `subwidth`: state i is the `subwidth`
// pixels from subwidth * i, and the state is reduced as an unsigned number,
// so -1 is a state too; `png` and `skinpng` read it alike.
TEST_F(Skins, StripStatesStartAtSubwidthTimesTheState)
{
    // x is a column of the target. For subwidth 25, state 1 starts at source column 25, so x 14 is
    // column 39, the last green one, and x 15 is column 40, the first blue one. For subwidth 15
    // there are four states; -1 becomes 3 and starts at column 45, in the blue block.
    struct Case {
        int subWidth, state, x;
        DWORD color;
    } cases[] = {
        {25, 0, 19, kRed},   {25, 0, 20, kGreen}, {25, 0, 24, kGreen}, {25, 0, 25, 0},     // 60 = 2 x 25 + 10
        {25, 1, 0, kGreen},  {25, 1, 14, kGreen}, {25, 1, 15, kBlue},  {25, 1, 24, kBlue},
        {25, 3, 0, kGreen},  {25, 3, 15, kBlue},                                            // 3 mod 2
        {15, -1, 5, kBlue},  {30, -1, 5, kGreen}, {30, -1, 15, kBlue}, {20, -1, 5, kRed},  // 2^32 - 1 mod 4, 2, 3
    };
    for (const char* tag : {"png", "skinpng"}) {
        for (const Case& c : cases) {
            // The name holds the tag and the width but not the state, so cases of equal width
            // share one skin: loading the name again succeeds and changes nothing. The tag must be
            // part of it, or the skinpng round would be handed the png skins.
            const std::string name = std::string(tag) + std::to_string(c.subWidth);
            CBkSkinBase* skin = Skin("<" + std::string(tag) + " name=\"" + name + "\" src=\"901\" subwidth=\"" +
                                     std::to_string(c.subWidth) + "\"/>");
            ASSERT_NE(skin, nullptr) << name;
            DrawTarget target(40, 20);
            skin->Draw(target.dc(), RECT{0, 0, 40, 20}, c.state);
            EXPECT_EQ(target.Rgb(c.x, 10), c.color) << name << " state " << c.state << " x " << c.x;
        }
    }
}

TEST_F(Skins, PngDrawScaledStretchesTheStateImage)
{
    CBkSkinBase* skin = Skin(R"(<png name="s" src="901" subwidth="20"/>)");
    DrawTarget target(40, 40);
    // Unlike Draw, DrawScaled fills the rectangle: the 20 x 20 state image is doubled to 40 x 40,
    // so both far corners show its colour.
    skin->DrawScaled(target.dc(), RECT{0, 0, 40, 40}, 5, false, 255);  // 5 mod 3 = 2
    EXPECT_EQ(target.Rgb(0, 0), kBlue);
    EXPECT_EQ(target.Rgb(39, 39), kBlue);
    DrawTarget first(10, 10);
    // The unsigned reduction agrees with this result, since (2^32 - 1) mod 3 = 0.
    skin->DrawScaled(first.dc(), RECT{0, 0, 10, 10}, -1, false, 255);  // -1 is the first image
    EXPECT_EQ(first.Rgb(5, 5), kRed);
}

TEST_F(Skins, PngNineGridKeepsCornersStretchesEdges)
{
    // Margins of 10 cut the 30 x 30 image into nine cells of 10 x 10. From the top left they are
    // red, cyan, green; grey, light grey, dark; blue, magenta, yellow.
    CBkSkinBase* margins = Skin(
        R"(<png name="g" src="902" margin_left="10" margin_right="10" margin_top="10" margin_bottom="10"/>)");
    CBkSkinBase* plain = Skin(R"(<png name="p" src="902"/>)");
    // In 100 x 60 the corners stay 10 x 10, the top and bottom edges become 80 x 10, the sides 10
    // x 40 and the middle 80 x 40. (9, 9) is the last pixel of the red corner, while (10, 10) and
    // (89, 49) are the first and last pixel of the middle.
    struct Probe {
        int x, y;
        DWORD color;
    } probes[] = {{0, 0, kRed},       {9, 9, kRed},         {50, 5, kCyan},   {95, 0, kGreen},
                  {5, 30, kGrey},      {50, 30, 0xC0C0C0},   {95, 30, kDark},  {0, 59, kBlue},
                  {50, 55, kMagenta}, {99, 59, kYellow},    {10, 10, 0xC0C0C0}, {89, 49, 0xC0C0C0}};
    DrawTarget scaled(100, 60);
    margins->DrawScaled(scaled.dc(), RECT{0, 0, 100, 60}, 0, false, 255);
    DrawTarget grid(100, 60);
    // This skin has no margins of its own. DrawNineGrid takes them as arguments and must give the
    // same picture as the margins read from the attributes.
    plain->DrawNineGrid(grid.dc(), 0, RECT{0, 0, 100, 60}, 10, 10, 10, 10, 255);
    for (const Probe& p : probes) {
        EXPECT_EQ(scaled.Rgb(p.x, p.y), p.color) << "DrawScaled " << p.x << "," << p.y;
        EXPECT_EQ(grid.Rgb(p.x, p.y), p.color) << "DrawNineGrid " << p.x << "," << p.y;
    }
}

TEST_F(Skins, PngDrawStretchesAcrossAndClipsThePastEdgeSource)
{
    CBkSkinBase* skin = Skin(R"(<png name="p" src="902"/>)");
    // 30 x 30 image into 60 x 50: stretched to the width, the source height
    // reaching past the image is clipped, so rows from 30 stay empty.
    DrawTarget target(60, 50);
    // Each source column covers two target columns while rows stay unscaled. So x 19 is source
    // column 9, the last red one, x 25 is column 12 in the cyan cell, and row 29 is the image's
    // last row.
    skin->Draw(target.dc(), RECT{0, 0, 60, 50}, 0);
    EXPECT_EQ(target.Rgb(0, 0), kRed);
    EXPECT_EQ(target.Rgb(19, 0), kRed);
    EXPECT_EQ(target.Rgb(25, 0), kCyan);
    EXPECT_EQ(target.Rgb(55, 29), kYellow);
    EXPECT_EQ(target.Pixel(30, 35), 0u);
}

TEST_F(Skins, PngStretchFillChangesOnlyTheMiddle)
{
    CBkSkinBase* skin = Skin(R"(<png name="f" src="902" margin_left="10" margin_right="10"/>)");
    // 30 x 30 grid into 60 x 50: the side pieces keep the image's height, the
    // middle is stretched over the full height.
    DrawTarget target(60, 50);
    skin->DrawStretch(target.dc(), RECT{0, 0, 60, 50}, 0, true);
    // Whole pixels are compared so that empty spots are told from black ones. The side columns end
    // at row 30, which leaves y 45 empty there. In the middle, 30 rows are spread over 50: y 45
    // maps to source row 27, in the magenta cell.
    const struct {
        int x, y;
        DWORD pixel;
    } probes[] = {{5, 5, 0xFFFF0000},  {5, 25, 0xFF0000FF},  {5, 45, 0},        {55, 5, 0xFF00FF00},
                  {55, 25, 0xFFFFFF00}, {55, 45, 0},         {30, 5, 0xFF00FFFF}, {30, 45, 0xFFFF00FF}};
    for (const auto& p : probes)
        EXPECT_EQ(target.Pixel(p.x, p.y), p.pixel) << p.x << "," << p.y << " " << Hex(target.Pixel(p.x, p.y));
}

TEST_F(Skins, PngMiddleTilesAreWholeUntilTheLast)
{
    CBkSkinBase* skin = Skin(R"(<png name="t" src="901" middle_tile="1"/>)");
    DrawTarget target(150, 20);
    skin->Draw(target.dc(), RECT{0, 0, 150, 20}, 0);
    // Two whole copies take 120 columns and leave 30 for the third. That one is cut off, not
    // squeezed: x 149 is its column 29, which is green, whereas a copy squeezed to 30 pixels would
    // end in blue.
    const struct {
        int x;
        DWORD color;
    } probes[] = {{5, kRed}, {45, kBlue}, {65, kRed}, {119, kBlue}, {125, kRed}, {145, kGreen}, {149, kGreen}};
    for (const auto& p : probes)
        EXPECT_EQ(target.Rgb(p.x, 10), p.color) << p.x;
}

TEST_F(Skins, PngTiledAndGray)
{
    CBkSkinBase* skin = Skin(R"(<png name="t" src="902"/>)");
    DrawTarget tiled(70, 35);
    // Copies are 30 x 30, so two fit across 70 and one fits down 35. The remaining 10 columns and
    // 5 rows stay empty because a copy that would not fit whole is left out.
    skin->DrawTiled(tiled.dc(), RECT{0, 0, 70, 35});
    EXPECT_EQ(tiled.Rgb(30, 0), kRed);  // second copy
    EXPECT_EQ(tiled.Pixel(65, 5), 0u);  // no room for a third whole copy
    EXPECT_EQ(tiled.Pixel(5, 32), 0u);
    DrawTarget gray(30, 30);
    skin->DrawGray(gray.dc(), RECT{0, 0, 30, 30}, RECT{0, 0, 30, 30});
    // Grey is a weighted sum in which red counts 30 of 100. The result, 76 or 0x4C, goes into all
    // three colour channels while alpha stays opaque.
    const DWORD red = (255 * 30) / 100;  // 76
    EXPECT_TRUE(Near(gray.Pixel(5, 5), 0xFF000000 | red << 16 | red << 8 | red)) << Hex(gray.Pixel(5, 5));
}

TEST_F(Skins, PngFlipMirrorsWithoutTouchingOtherSkins)
{
    // Both skins use image 901, and the flipped one is loaded and drawn first. If the flip were
    // applied to an image the two share, the plain skin drawn afterwards would start with blue
    // instead of red.
    CBkSkinBase* flipped = Skin(R"(<png name="f" src="901" flip="1"/>)");
    CBkSkinBase* plain = Skin(R"(<png name="n" src="901"/>)");
    DrawTarget a(60, 20);
    flipped->Draw(a.dc(), RECT{0, 0, 60, 20}, 0);
    EXPECT_EQ(a.Rgb(5, 10), kBlue);
    EXPECT_EQ(a.Rgb(55, 10), kRed);
    DrawTarget b(60, 20);
    plain->Draw(b.dc(), RECT{0, 0, 60, 20}, 0);
    EXPECT_EQ(b.Rgb(5, 10), kRed);
    DrawTarget mirrored(60, 20);
    // DrawMirrored turns the picture for this one call on a skin without the flip attribute: x 5
    // shows source column 54, in the blue block.
    plain->DrawMirrored(mirrored.dc(), RECT{0, 0, 60, 20});
    EXPECT_EQ(mirrored.Rgb(5, 10), kBlue);
}

TEST_F(Skins, PngHighQualityNineGrid)
{
    CBkSkinBase* skin = Skin(R"(<png name="h" src="902" highquality="1" margin_left="10" margin_right="10"
                                 margin_top="10" margin_bottom="10"/>)");
    DrawTarget target(100, 60);
    skin->DrawScaled(target.dc(), RECT{0, 0, 100, 60}, 0, false, 255);
    // Interior samples only: GDI+ filtering may soften the cell seams.
    EXPECT_TRUE(Near(target.Rgb(4, 4), kRed, 8)) << Hex(target.Rgb(4, 4));
    EXPECT_TRUE(Near(target.Rgb(50, 4), kCyan, 8));
    EXPECT_TRUE(Near(target.Rgb(50, 30), 0xC0C0C0, 8));
    EXPECT_TRUE(Near(target.Rgb(95, 55), kYellow, 8));
    DrawTarget faded(100, 60);
    faded.Fill(0xFF0000FF);
    // An opacity of 128 out of 255 leaves 128 (0x80) of the red and 255 x 127 / 255 = 127 (0x7F)
    // of the blue behind it.
    skin->DrawScaled(faded.dc(), RECT{0, 0, 100, 60}, 0, false, 128);  // red at half alpha over blue
    EXPECT_TRUE(Near(faded.Rgb(4, 4), 0x80007F, 8)) << Hex(faded.Rgb(4, 4));
    // A strip cuts out the state image.
    CBkSkinBase* strip = Skin(R"(<png name="hs" src="901" subwidth="20" highquality="1"/>)");
    DrawTarget state(40, 40);
    // The green state lies between the red and the blue one. Filtering the whole strip could bleed
    // those neighbours into the edges, so besides the centre a pixel near the left edge, (2, 2),
    // is checked.
    strip->DrawScaled(state.dc(), RECT{0, 0, 40, 40}, 1, false, 255);
    EXPECT_TRUE(Near(state.Rgb(20, 20), kGreen, 8)) << Hex(state.Rgb(20, 20));
    EXPECT_TRUE(Near(state.Rgb(2, 2), kGreen, 8)) << Hex(state.Rgb(2, 2));
}

TEST_F(Skins, PngStretchToTheWantedWidth)
{
    // 60 x 20 strip scaled so that it becomes 40 wide: 40 rounds up to 42 for
    // three states of 14, 13 high.
    CBkSkinBase* skin = Skin(R"(<png name="w" src="901" subwidth="20" wantimgwidth="40"/>)");
    DrawTarget target(40, 40);
    // Without the fill flag the state image is drawn in its rescaled 14 x 13 size, so (13, 12) is
    // its last pixel and column 14 and row 13 stay empty. With the flag, as below, it covers the
    // rectangle.
    skin->DrawStretch(target.dc(), RECT{0, 0, 40, 40}, 4, false);  // 4 mod 3 = 1
    EXPECT_EQ(target.Rgb(0, 0), kGreen);
    EXPECT_EQ(target.Rgb(13, 12), kGreen);
    EXPECT_EQ(target.Pixel(14, 5), 0u);
    EXPECT_EQ(target.Pixel(5, 13), 0u);
    DrawTarget filled(40, 40);
    skin->DrawStretch(filled.dc(), RECT{0, 0, 40, 40}, 2, true);
    EXPECT_EQ(filled.Rgb(0, 0), kBlue);
    EXPECT_EQ(filled.Rgb(39, 39), kBlue);
}

TEST_F(Skins, PngPartsThroughGdiPlus)
{
    CBkSkinBase* skin = Skin(R"(<png name="parts" src="901"/>)");
    DrawTarget blended(20, 20);
    blended.Fill(0xFF0000FF);
    // Both rectangles are given as edges, not as sizes: the source 20 to 40 is the green block. At
    // 128 of 255 over blue that makes 0x80 green and 0x7F blue.
    skin->DrawPartAlpha(blended.dc(), RECT{0, 0, 20, 20}, RECT{20, 0, 40, 20}, 128);
    EXPECT_TRUE(Near(blended.Rgb(10, 10), 0x00807F, 3)) << Hex(blended.Rgb(10, 10));

    DrawTarget part(40, 20);
    skin->DrawPart(part.dc(), RECT{0, 0, 40, 20}, RECT{40, 0, 60, 20});
    EXPECT_TRUE(Near(part.Rgb(20, 10), kBlue, 4)) << Hex(part.Rgb(20, 10));

    DrawTarget points(20, 20);
    // GDI+ takes three corners of a parallelogram, upper left, upper right and lower left, and
    // derives the fourth. These three describe a plain upright square of 20 x 20.
    const POINT corners[3] = {{0, 0}, {20, 0}, {0, 20}};
    skin->DrawToPoints(points.dc(), corners, RECT{20, 0, 40, 20});
    EXPECT_TRUE(Near(points.Rgb(10, 10), kGreen, 4)) << Hex(points.Rgb(10, 10));

    DrawTarget graphics(20, 20);
    {
        // The inner scope ends the Graphics and the view before the pixels are read, so no drawing
        // is still pending on the target. The view is declared first because the Graphics draws
        // into it and must be destroyed before it.
        Gdiplus::Bitmap view = graphics.bitmap().GetGdiPlusView();
        Gdiplus::Graphics g(&view);
        skin->DrawToGraphics(g, Gdiplus::Rect(0, 0, 20, 20), Gdiplus::Rect(0, 0, 20, 20), nullptr);
    }
    EXPECT_TRUE(Near(graphics.Pixel(10, 10), 0xFFFF0000, 4)) << Hex(graphics.Pixel(10, 10));
}

TEST_F(Skins, NormalSkinTilesAndGrey)
{
    CBkSkinBase* skin = Skin(R"(<skinpng name="nt" src="902"/>)");
    DrawTarget tiled(70, 35);
    // The rule about whole copies is the same as for the png skin: (59, 29) is the last pixel of
    // the second copy, and the columns from 60 on stay empty.
    skin->DrawTiled(tiled.dc(), RECT{0, 0, 70, 35});
    EXPECT_EQ(tiled.Rgb(30, 0), kRed);
    EXPECT_EQ(tiled.Rgb(59, 29), kYellow);
    EXPECT_EQ(tiled.Pixel(65, 5), 0u);
    DrawTarget gray(30, 30);
    skin->DrawGray(gray.dc(), RECT{0, 0, 30, 30}, RECT{0, 0, 30, 30});
    EXPECT_EQ(gray.Pixel(5, 5), 0xFF4C4C4Cu);  // (255 x 30) / 100 = 76
    CBkSkinBase* photo = Skin(R"(<jpg name="jg" src="909"/>)");
    DrawTarget grayPhoto(32, 16);
    photo->DrawGray(grayPhoto.dc(), RECT{0, 0, 32, 16}, RECT{0, 0, 32, 16});
    // JPG compression shifts colours a little, hence the wide tolerance. Red gives 76 (0x4C)
    // again; blue counts 11 of 100, so 255 x 11 / 100 = 28, which is 0x1C.
    EXPECT_TRUE(Near(grayPhoto.Rgb(4, 8), 0x4C4C4C, 20)) << Hex(grayPhoto.Rgb(4, 8));
    EXPECT_TRUE(Near(grayPhoto.Rgb(28, 8), 0x1C1C1C, 20)) << Hex(grayPhoto.Rgb(28, 8));
}

TEST_F(Skins, ImageListStatesModesAndStretch)
{
    CBkSkinBase* list = Skin(R"(<imglst name="l" src="910" subwidth="10"/>)");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSkinSize().cx, 10);
    EXPECT_EQ(list->GetSkinSize().cy, 10);
    DrawTarget target(40, 20);
    // The rectangle is one pixel wide and high, yet the full 10 x 10 state image appears: only its
    // top left corner matters here.
    list->Draw(target.dc(), RECT{5, 5, 6, 6}, 2);
    EXPECT_EQ(target.Rgb(5, 5), kBlue);
    EXPECT_EQ(target.Rgb(14, 14), kBlue);
    EXPECT_EQ(target.Rgb(15, 5), 0u);
    DrawTarget whole(40, 20);
    // For an image list -1 means the whole bitmap, so red and blue are both visible. It is not
    // reduced to a state as it is in the png skins, and an empty rectangle does not stop the
    // drawing.
    list->Draw(whole.dc(), RECT{0, 0, 0, 0}, -1);
    EXPECT_EQ(whole.Rgb(5, 5), kRed);
    EXPECT_EQ(whole.Rgb(25, 5), kBlue);
    // Without a sub-image width only the whole image draws.
    CBkSkinBase* single = Skin(R"(<imglst name="one" src="910"/>)");
    DrawTarget none(40, 20);
    single->Draw(none.dc(), RECT{0, 0, 40, 20}, 0);
    EXPECT_EQ(none.Rgb(5, 5), 0u);
    EXPECT_TRUE(single->IgnoreState());
    EXPECT_EQ(single->GetSkinSize().cx, 30);

    // The stretch values replace the sub-image size both in the reported size and in the drawing.
    // State 1 therefore fills 20 x 16 and leaves the rest of the 30 x 20 rectangle alone.
    CBkSkinBase* stretched = Skin(R"(<imglst name="st" src="910" subwidth="10" stretch-x="20" stretch-y="16"/>)");
    EXPECT_EQ(stretched->GetSkinSize().cx, 20);
    EXPECT_EQ(stretched->GetSkinSize().cy, 16);
    DrawTarget big(30, 20);
    stretched->Draw(big.dc(), RECT{0, 0, 30, 20}, 1);
    EXPECT_EQ(big.Rgb(0, 0), kGreen);
    EXPECT_EQ(big.Rgb(19, 15), kGreen);
    EXPECT_EQ(big.Rgb(20, 5), 0u);
    EXPECT_EQ(big.Rgb(5, 16), 0u);

    CBkSkinBase* mask = Skin(R"(<imglst name="mk" src="907" mode="mask"/>)");
    DrawTarget masked(4, 4);
    // A background that is neither black nor magenta makes a skipped pixel recognisable: it must
    // come through unchanged.
    masked.Fill(0x00112233);
    mask->Draw(masked.dc(), RECT{0, 0, 4, 4}, -1);
    EXPECT_EQ(masked.Rgb(0, 0), 0x112233u);  // magenta pixels stay transparent
    EXPECT_EQ(masked.Rgb(3, 3), 0xFFFFFFu);

    CBkSkinBase* alpha = Skin(R"(<imglst name="al" src="908" mode="alpha"/>)");
    DrawTarget blended(4, 4);
    blended.Fill(0xFF0000FF);
    alpha->Draw(blended.dc(), RECT{0, 0, 4, 4}, -1);
    // (source x 128 + destination x 127) / 255 per channel.
    EXPECT_TRUE(Near(blended.Rgb(1, 1), 0x80007F, 2)) << Hex(blended.Rgb(1, 1));
    CBkSkinBase* alphaStretch = Skin(R"(<imglst name="as" src="908" mode="alpha" stretch-x="8" stretch-y="8"/>)");
    DrawTarget nothing(8, 8);
    // Alpha mode combined with a stretched size is expected to draw nothing at all, unlike the
    // same image in its own size above.
    alphaStretch->Draw(nothing.dc(), RECT{0, 0, 8, 8}, -1);
    EXPECT_EQ(nothing.Pixel(2, 2), 0u);
}

TEST_F(Skins, ImageFrameParts)
{
    CBkSkinBase* frame = Skin(R"(<imgframe name="f" src="905" left="2" top="2"/>)");
    ASSERT_NE(frame, nullptr);
    // A frame has no natural size and reports 0 even though its image loaded, so a size of 0 does
    // not by itself mean that the image is absent.
    EXPECT_EQ(frame->GetSkinSize().cx, 0);
    DrawTarget target(20, 12);
    frame->Draw(target.dc(), RECT{0, 0, 20, 12}, 0);
    // With left and top at 2 the corners are 2 x 2. In 20 x 12 the right column starts at x 18 and
    // the bottom row at y 10, and the probes sit on both sides of these seams. The centre stays 0
    // because no crbg is given.
    const struct {
        int x, y;
        DWORD color;
    } probes[] = {{0, 0, kRed},      {1, 1, kRed},       {2, 0, kCyan},      {17, 1, kCyan},  {18, 0, kGreen},
                  {19, 1, kGreen},   {0, 2, kGrey},      {1, 9, kGrey},      {18, 2, kDark},  {19, 9, kDark},
                  {0, 10, kBlue},    {1, 11, kBlue},     {2, 10, kMagenta},  {17, 11, kMagenta},
                  {18, 10, kYellow}, {19, 11, kYellow},  {10, 6, 0}};
    for (const auto& p : probes)
        EXPECT_EQ(target.Rgb(p.x, p.y), p.color) << p.x << "," << p.y;

    CBkSkinBase* filled = Skin(R"(<imgframe name="fc" src="905" left="2" top="2" crbg="123456"/>)");
    DrawTarget inside(20, 12);
    filled->Draw(inside.dc(), RECT{0, 0, 20, 12}, 0);
    EXPECT_EQ(inside.Rgb(10, 6), 0x123456u);
    // The fill starts right at the inner corner (2, 2) and stops before the right column at x 18.
    EXPECT_EQ(inside.Rgb(2, 2), 0x123456u);
    EXPECT_EQ(inside.Rgb(18, 2), kDark);

    // "middle": the two side columns over the full height, nothing else.
    CBkSkinBase* middle = Skin(R"(<imgframe name="fm" src="905" left="2" top="2" part="middle" crbg="123456"/>)");
    DrawTarget sides(20, 12);
    // With neither a top nor a bottom row, the side columns start at y 0 and end at y 11, so the
    // corner pixels show the side colours grey and dark instead of the corner colours.
    middle->DrawScaled(sides.dc(), RECT{0, 0, 20, 12}, 0, true, 255);
    EXPECT_EQ(sides.Rgb(0, 0), kGrey);
    EXPECT_EQ(sides.Rgb(1, 11), kGrey);
    EXPECT_EQ(sides.Rgb(19, 0), kDark);
    EXPECT_EQ(sides.Rgb(10, 0), 0x123456u);  // the inside reaches the top and bottom
    EXPECT_EQ(sides.Rgb(10, 11), 0x123456u);

    CBkSkinBase* top = Skin(R"(<imgframe name="ft" src="905" left="2" top="2" part="top"/>)");
    DrawTarget topOnly(20, 12);
    top->Draw(topOnly.dc(), RECT{0, 0, 20, 12}, 0);
    EXPECT_EQ(topOnly.Rgb(0, 0), kRed);
    EXPECT_EQ(topOnly.Rgb(0, 11), kGrey);  // no bottom row: the side runs to the bottom
    EXPECT_EQ(topOnly.Rgb(5, 11), 0u);
}

TEST_F(Skins, HorizontalExtendCapsAndStates)
{
    CBkSkinBase* bar = Skin(R"(<imghorzex name="h" src="906" subwidth="7" left="3"/>)");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetSkinSize().cx, 0);
    EXPECT_EQ(bar->GetSkinSize().cy, 4);
    DrawTarget target(20, 4);
    // A state is 7 columns wide: a cap of 3, one middle column to stretch, and the remaining 3 as
    // the right cap. In 20 columns the caps take 0 to 2 and 17 to 19, and the middle covers 3 to
    // 16.
    bar->Draw(target.dc(), RECT{0, 0, 20, 4}, 0);
    EXPECT_EQ(target.Rgb(0, 0), kRed);
    EXPECT_EQ(target.Rgb(2, 3), kRed);
    EXPECT_EQ(target.Rgb(3, 0), kGreen);
    EXPECT_EQ(target.Rgb(16, 3), kGreen);
    EXPECT_EQ(target.Rgb(17, 0), kBlue);
    EXPECT_EQ(target.Rgb(19, 3), kBlue);
    DrawTarget hover(20, 4);
    // State 1 reads the second group of 7 columns, which holds the same three colours at half
    // brightness.
    bar->Draw(hover.dc(), RECT{0, 0, 20, 4}, 0x01);
    EXPECT_EQ(hover.Rgb(0, 0), 0x800000u);
    EXPECT_EQ(hover.Rgb(10, 0), 0x008000u);
    EXPECT_EQ(hover.Rgb(19, 0), 0x000080u);
    // Narrower than the bitmap: drawn at the bitmap's width.
    DrawTarget narrow(20, 4);
    // The width used instead of 5 is that of the whole bitmap, two states of 7 = 14, not that of
    // one state. The middle then covers columns 3 to 10 and the right cap 11 to 13.
    bar->Draw(narrow.dc(), RECT{0, 0, 5, 4}, 0);
    EXPECT_EQ(narrow.Rgb(10, 0), kGreen);
    EXPECT_EQ(narrow.Rgb(11, 0), kBlue);
    EXPECT_EQ(narrow.Rgb(13, 0), kBlue);
    EXPECT_EQ(narrow.Rgb(14, 0), 0u);
}

TEST_F(Skins, ButtonGradientPerState)
{
    CBkSkinBase* button = Skin(R"(<button name="b"/>)");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IgnoreState());
    // The state is a set of bits: 0x01 hover, 0x02 pushed. Pushed wins when both are set, which is
    // why 0x03 expects the same colours as 0x02. The first and last value of the gradient are
    // listed for each.
    struct Case {
        int state;
        DWORD top, bottom;
    } cases[] = {{0, 0xEEEEEE, 0xD6D6D6},
                 {0x01, 0xEEEEEE, 0xE0E0E0},
                 {0x02, 0xCECECE, 0xC0C0C0},
                 {0x03, 0xCECECE, 0xC0C0C0}};  // hover and pushed: a pressed button under the pointer
    for (const Case& c : cases) {
        DrawTarget target(20, 40);
        button->Draw(target.dc(), RECT{0, 0, 20, 40}, c.state);
        EXPECT_EQ(target.Rgb(0, 0), 0x707070u) << c.state;
        EXPECT_EQ(target.Rgb(19, 39), 0x707070u);
        EXPECT_EQ(target.Rgb(1, 1), 0xEEEEEEu);  // bg between the outline and the inset gradient
        // Going inwards there is the outline at row 0, a ring of bg at row 1 and then the
        // gradient, so rows 2 and 37 lie at its two ends in a height of 40.
        EXPECT_TRUE(Near(target.Rgb(10, 2), c.top, 3)) << c.state << " " << Hex(target.Rgb(10, 2));
        EXPECT_TRUE(Near(target.Rgb(10, 37), c.bottom, 3)) << c.state << " " << Hex(target.Rgb(10, 37));
    }
    for (int state : {0x10, 0x11, 0x13}) {  // the disabled bit, whatever else is set
        DrawTarget disabled(20, 40);
        button->Draw(disabled.dc(), RECT{0, 0, 20, 40}, state);
        // A normal button would show a gradient colour near 0xD6D6D6 in this row. Finding the
        // plain fill shows that the disabled bit suppresses the gradient even together with hover
        // and pushed.
        EXPECT_EQ(disabled.Rgb(10, 37), 0xEEEEEEu) << state;  // only the fill and the outline
        EXPECT_EQ(disabled.Rgb(0, 20), 0x707070u) << state;
    }
    DrawTarget scaled(20, 40);
    button->DrawScaled(scaled.dc(), RECT{0, 0, 20, 40}, 0, false, 255);
    EXPECT_EQ(scaled.Pixel(10, 10), 0u);  // element backgrounds never show a button skin

    CBkSkinBase* flat = Skin(R"(<button name="nb" useborder="0" bg="102030" bgup="FF0000" bgdown="0000FF"/>)");
    DrawTarget noBorder(20, 40);
    flat->Draw(noBorder.dc(), RECT{0, 0, 20, 40}, 0);
    // Without a border the gradient runs to the outermost pixels. Over 40 rows one step is about
    // 255 / 40 = 6, so the tolerance of 8 lets the last row be one step short of the end colour.
    EXPECT_TRUE(Near(noBorder.Rgb(0, 0), kRed, 8)) << Hex(noBorder.Rgb(0, 0));
    EXPECT_TRUE(Near(noBorder.Rgb(0, 39), kBlue, 8)) << Hex(noBorder.Rgb(0, 39));
}

TEST_F(Skins, GradationSizeAndDirection)
{
    // The size limits the gradient to the first 10 rows, and from row 10 on the end colour is
    // solid. One row changes a channel by about 25, which is why the probes inside the gradient
    // allow 30, while the solid part must match exactly.
    CBkSkinBase* vertical = Skin(R"(<gradation name="v" from="FF0000" to="0000FF" direction="vert" size="10"/>)");
    DrawTarget target(10, 40);
    vertical->DrawScaled(target.dc(), RECT{0, 0, 10, 40}, 0, false, 255);
    EXPECT_TRUE(Near(target.Rgb(5, 0), kRed, 30)) << Hex(target.Rgb(5, 0));
    EXPECT_TRUE(Near(target.Rgb(5, 5), 0x80007F, 30)) << Hex(target.Rgb(5, 5));
    for (int y = 10; y < 40; y += 5)
        EXPECT_EQ(target.Rgb(5, y), kBlue) << y;

    // The direction "diagonal" is treated as left to right: the colour follows x and reaches about
    // half brightness at column 50 of 100.
    CBkSkinBase* horizontal = Skin(R"(<gradation name="hz" from="000000" to="FFFFFF" direction="diagonal"/>)");
    DrawTarget across(100, 4);
    horizontal->Draw(across.dc(), RECT{0, 0, 100, 4}, 0);
    EXPECT_TRUE(Near(across.Rgb(0, 2), 0x000000, 6)) << Hex(across.Rgb(0, 2));
    EXPECT_TRUE(Near(across.Rgb(50, 2), 0x808080, 6)) << Hex(across.Rgb(50, 2));
    EXPECT_TRUE(Near(across.Rgb(99, 2), 0xFFFFFF, 6)) << Hex(across.Rgb(99, 2));
    EXPECT_TRUE(horizontal->IgnoreState());
}

TEST_F(Skins, JpgThreePartsAndStates)
{
    CBkSkinBase* photo = Skin(R"(<jpg name="j" src="909"/>)");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->GetSkinSize().cx, 32);
    EXPECT_EQ(photo->GetSkinSize().cy, 16);
    DrawTarget target(64, 16);
    photo->Draw(target.dc(), RECT{0, 0, 64, 16}, 0);
    // The photo is 32 x 16, red on the left and blue on the right. The probes stay well away from
    // the border between them, where compression and stretching mix the colours.
    EXPECT_TRUE(Near(target.Rgb(8, 8), kRed, 24)) << Hex(target.Rgb(8, 8));
    EXPECT_TRUE(Near(target.Rgb(56, 8), kBlue, 24)) << Hex(target.Rgb(56, 8));
    CBkSkinBase* strip = Skin(R"(<jpg name="js" src="909" subwidth="16"/>)");
    DrawTarget second(16, 16);
    strip->Draw(second.dc(), RECT{0, 0, 16, 16}, 1);
    EXPECT_TRUE(Near(second.Rgb(8, 8), kBlue, 24)) << Hex(second.Rgb(8, 8));
}

TEST_F(Skins, NormalPngBlendsWithItsAlphaAndNotAsBackground)
{
    CBkSkinBase* skin = Skin(R"(<skinpng name="n" src="901" subwidth="20" alpha="128"/>)");
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetSkinSize().cx, 20);
    DrawTarget target(20, 20);
    target.Fill(0xFF0000FF);
    // The skin's own alpha attribute sets the blending here, as Draw takes no opacity. In contrast
    // to the png skin, DrawScaled below leaves the target empty.
    skin->Draw(target.dc(), RECT{0, 0, 20, 20}, 3);  // 3 mod 3 = 0: red at half alpha over blue
    EXPECT_TRUE(Near(target.Rgb(10, 10), 0x800080, 3)) << Hex(target.Rgb(10, 10));
    DrawTarget background(20, 20);
    skin->DrawScaled(background.dc(), RECT{0, 0, 20, 20}, 0, false, 255);
    EXPECT_EQ(background.Pixel(10, 10), 0u);

    CBkSkinBase* jpg = Skin(R"(<skinjpg name="nj" src="909"/>)");
    DrawTarget photo(32, 16);
    jpg->Draw(photo.dc(), RECT{0, 0, 32, 16}, 0);
    EXPECT_TRUE(Near(photo.Rgb(4, 8), kRed, 24)) << Hex(photo.Rgb(4, 8));
}

// Adds a scratch directory for skins that name a file. It lies below the program's directory
// because such names are resolved from there, and the process id keeps test runs going on at the
// same time out of each other's files.
class SkinFiles : public Skins {
protected:
    void SetUp() override
    {
        Skins::SetUp();
        m_dir = BkGetProgramDir() + L"\\skinfiles_" + std::to_wstring(::GetCurrentProcessId());
        ::CreateDirectoryW(m_dir.c_str(), nullptr);
    }
    void TearDown() override
    {
        // Deleting a file that was never written simply fails and is ignored. RemoveDirectoryW
        // needs an empty directory, so a test that writes another file name must delete it itself
        // or have it added here.
        for (const wchar_t* name : {L"\\grid.png", L"\\strip.png", L"\\broken.png"})
            ::DeleteFileW((m_dir + name).c_str());
        ::RemoveDirectoryW(m_dir.c_str());
        Skins::TearDown();
    }
    // Cuts the program directory and the separator after it off the full path, giving the form the
    // file attribute expects. Narrowing character by character is right for ASCII only, which
    // holds for the directory and file names used here.
    std::string RelativeName(const wchar_t* file) const
    {
        const std::wstring full = m_dir + L"\\" + file;
        const std::wstring relative = full.substr(BkGetProgramDir().size() + 1);
        return std::string(relative.begin(), relative.end());
    }
    std::wstring m_dir;
};

TEST_F(SkinFiles, FileNextToTheProgramWinsOverTheResource)
{
    BkResBuffer grid;
    ASSERT_TRUE(BkResLoadData(902, "png", grid));
    ASSERT_TRUE(test::WriteBytes(m_dir + L"\\grid.png", grid));
    ASSERT_TRUE(test::WriteBytes(m_dir + L"\\broken.png", "garbage"));

    // The src names a different image from the one in the file, so a yellow pixel in the lower
    // right can only have come from the file.
    CBkSkinBase* fromFile = Skin(R"(<skinpng name="f" src="905" file=")" + RelativeName(L"grid.png") + R"("/>)");
    DrawTarget a(30, 30);
    fromFile->Draw(a.dc(), RECT{0, 0, 30, 30}, 0);
    EXPECT_EQ(a.Rgb(25, 25), kYellow);
    // A file that does not decode falls back to the resource.
    CBkSkinBase* fallback = Skin(R"(<skinpng name="b" src="901" file=")" + RelativeName(L"broken.png") + R"("/>)");
    DrawTarget b(60, 20);
    fallback->Draw(b.dc(), RECT{0, 0, 60, 20}, 0);
    EXPECT_EQ(b.Rgb(5, 5), kRed);
    // The pool hands out copies: changing one leaves the pooled bitmap alone.
    CBkBitmap first, second;
    ASSERT_TRUE(BkSkinPool::Instance().GetSkinBitmap(901, L"", "png", first));
    // The second request uses the same id, file and type as the first. If both bitmaps shared
    // their pixels, this write would show up in it.
    first.SetPixel(0, 0, 0);
    ASSERT_TRUE(BkSkinPool::Instance().GetSkinBitmap(901, L"", "png", second));
    EXPECT_EQ(second.GetPixel(0, 0), 0xFFFF0000u);
}

TEST_F(SkinFiles, PoolKeepsImagesApartByTypeFileAndId)
{
    BkResBuffer grid, strip;
    ASSERT_TRUE(BkResLoadData(902, "png", grid));
    ASSERT_TRUE(BkResLoadData(901, "png", strip));
    ASSERT_TRUE(test::WriteBytes(m_dir + L"\\grid.png", grid));
    ASSERT_TRUE(test::WriteBytes(m_dir + L"\\strip.png", strip));
    const std::string gridFile = RelativeName(L"grid.png"), stripFile = RelativeName(L"strip.png");
    // The order matters, since an earlier case fills the pool for a later one. With a key lacking
    // the file, d2 would receive d1's grid; with a key lacking the type, the last case would
    // receive the photo loaded just before it.
    struct Case {
        std::string xml;
        int x, y;
        DWORD rgb;  // 0: nothing drawn
    } cases[] = {
        // Two files under the default id, then two under one id.
        {R"(<skinpng name="d1" file=")" + gridFile + R"("/>)", 55, 25, kYellow},
        {R"(<skinpng name="d2" file=")" + stripFile + R"("/>)", 45, 5, kBlue},
        {R"(<skinpng name="s1" src="960" file=")" + stripFile + R"("/>)", 45, 5, kBlue},
        {R"(<skinpng name="s2" src="960" file=")" + gridFile + R"("/>)", 55, 25, kYellow},
        // A jpg resource does not stand in for a png of the same id.
        {R"(<skinjpg name="j" src="909"/>)", 4, 8, kRed},
        {R"(<skinpng name="p" src="909"/>)", 4, 8, 0},
    };
    for (const Case& c : cases) {
        CBkSkinBase* skin = Skin(c.xml);
        ASSERT_NE(skin, nullptr) << c.xml;
        DrawTarget target(60, 30);
        skin->Draw(target.dc(), RECT{0, 0, 60, 30}, 0);
        if (c.rgb == 0)
            EXPECT_EQ(target.Pixel(c.x, c.y), 0u) << c.xml << " " << Hex(target.Pixel(c.x, c.y));
        else  // the photo is a JPG: near its colours only
            EXPECT_TRUE(Near(target.Rgb(c.x, c.y), c.rgb, 24)) << c.xml << " " << Hex(target.Rgb(c.x, c.y));
    }
}

// A file that names a picture larger than anything drawn is not decoded, and
// files past the pools' total of decoded bytes are not either: the resource
// stands in for both. The files are small; decoded, each would cost four
// bytes a pixel (12000 x 12000: 576 MB).
TEST_F(SkinFiles, HugeFilesAndFilesPastThePoolsTotalGiveTheResource)
{
    // The cases build on each other. 4000 x 3900 x 4 is 62.4 MB and is accepted once; a second
    // would bring the sum to 124.8 MB. The small one needs 0.24 MB and still fits, so a refusal
    // does not close the pool. 20000 x 100 is just 8 MB and is refused for its width, not its
    // total size.
    struct Case {
        const wchar_t* file;
        int width, height;
        LONG expectedWidth;  // 60: the resource's strip
    };
    // 4000 x 3900 is within the bound; the pools hold one of those, and then
    // still a small one.
    const Case cases[] = {
        {L"huge.bmp", 12000, 12000, 60},
        {L"wide.bmp", 20000, 100, 60},
        {L"big1.bmp", 4000, 3900, 4000},
        {L"big2.bmp", 4000, 3900, 60},
        {L"small.bmp", 300, 200, 300},
        {L"big3.bmp", 4000, 3900, 60},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::wstring path = m_dir + L"\\" + c.file;
        ASSERT_TRUE(test::WriteBytes(path, test::RunLengthBitmap(c.width, c.height, 0x0000FF)));
        // The counter gives each skin a name of its own; with a repeated name the table would hand
        // back the skin of the first case.
        CBkSkinBase* skin = Skin(R"(<skinpng name="big)" + std::to_string(index++) + R"(" src="901" file=")" +
                                 RelativeName(c.file) + R"("/>)");
        ::DeleteFileW(path.c_str());
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->GetSkinSize().cx, c.expectedWidth) << c.file;
        // A width of 60 alone could be chance, so the fallback is also drawn and checked for the
        // strip's red block. By then the file is already deleted.
        if (c.expectedWidth == 60) {
            DrawTarget target(60, 20);
            skin->Draw(target.dc(), RECT{0, 0, 60, 20}, 0);
            EXPECT_EQ(target.Rgb(5, 5), kRed) << c.file;
        }
    }
}

TEST_F(SkinFiles, ExternalAlphaKeyFromTheSkinConfig)
{
    const std::wstring data = BkGetProgramDir() + L"\\data";
    const std::wstring skinDir = data + L"\\skin";
    const std::wstring ini = skinDir + L"\\skincfg.ini";
    // CreateDirectoryW fails when the directory exists. Remembering the results lets the cleanup
    // remove just the directories made here and leave alone those that were there before.
    const bool madeData = ::CreateDirectoryW(data.c_str(), nullptr) != FALSE;
    const bool madeSkin = ::CreateDirectoryW(skinDir.c_str(), nullptr) != FALSE;
    // The profile function does not create directories, so both must exist by now. It needs the
    // full path because a bare file name would be looked for in the Windows directory.
    ASSERT_TRUE(::WritePrivateProfileStringW(L"alpha", L"panel", L"64", ini.c_str()));
    // Both skins are loaded while the ini file exists and drawn after it is gone, so the value has
    // to be read at load time. The external 64 takes precedence over the alpha attribute of 255.
    CBkSkinBase* skin = Skin(R"(<skinpng name="k" src="902" alpha="255" extern_alpha_key="panel"/>)");
    CBkSkinBase* missing = Skin(R"(<skinpng name="m" src="902" alpha="10" extern_alpha_key="absent"/>)");
    ::DeleteFileW(ini.c_str());
    if (madeSkin)
        ::RemoveDirectoryW(skinDir.c_str());
    if (madeData)
        ::RemoveDirectoryW(data.c_str());

    DrawTarget target(30, 30);
    skin->Draw(target.dc(), RECT{0, 0, 30, 30}, 0);
    // Red at alpha 64 over transparent black, premultiplied.
    EXPECT_TRUE(Near(target.Pixel(5, 5), 0x40400000, 2)) << Hex(target.Pixel(5, 5));
    DrawTarget opaque(30, 30);
    missing->Draw(opaque.dc(), RECT{0, 0, 30, 30}, 0);
    // The external key replaces the attribute even when it is not found: the result is fully
    // opaque, not the alpha of 10 written in the element.
    EXPECT_EQ(opaque.Pixel(5, 5), 0xFFFF0000u);  // a missing key reads 255
}

TEST_F(Skins, MissingOrBrokenImagesDrawNothing)
{
    // An image can fail in several ways: 999 and 998 have no bytes, 904 has bytes that do not
    // decode and 912 is an empty resource. In each case the skin object must still exist, report a
    // size of 0 and accept the drawing calls.
    const char* skins[] = {R"(<png name="m1" src="999"/>)",     R"(<png name="m2" src="904"/>)",
                           R"(<png name="m3" src="912"/>)",     R"(<imglst name="m4" src="999"/>)",
                           R"(<imgframe name="m5" src="999"/>)", R"(<imghorzex name="m6" src="999"/>)",
                           R"(<jpg name="m7" src="911"/>)",     R"(<jpg name="m8" src="998"/>)",
                           R"(<skinpng name="m9" src="999"/>)", R"(<skinjpg name="m10" src="911"/>)",
                           R"(<gradation name="m11"/>)"};
    for (const char* xml : skins) {
        CBkSkinBase* skin = Skin(xml);
        ASSERT_NE(skin, nullptr) << xml;
        EXPECT_EQ(skin->GetSkinSize().cx, 0) << xml;
        EXPECT_EQ(skin->GetSkinSize().cy, 0) << xml;
        DrawTarget target(40, 40);
        // One rectangle covering the target is passed to all the calls, so whichever of them drew
        // something would leave a mark at the centre pixel checked at the end.
        const RECT rect{0, 0, 40, 40};
        skin->Draw(target.dc(), rect, 0);
        skin->Draw(target.dc(), rect, -1);
        skin->DrawScaled(target.dc(), rect, 0, true, 255);
        skin->DrawStretch(target.dc(), rect, 0, true);
        skin->DrawNineGrid(target.dc(), 0, rect, 2, 2, 2, 2, 255);
        skin->DrawTiled(target.dc(), rect);
        skin->DrawGray(target.dc(), rect, rect);
        skin->DrawPart(target.dc(), rect, rect);
        skin->DrawPartAlpha(target.dc(), rect, rect, 128);
        skin->DrawMirrored(target.dc(), rect);
        EXPECT_EQ(target.Pixel(20, 20), 0u) << xml;
    }
}

// The pools belong to the process and may already hold images from earlier tests, so the checks
// compare pointers from repeated calls instead of assuming a first load. The pools own what they
// return; nothing is freed here.
TEST(ImagePools, EachImageDecodedOnce)
{
    BkPngPool& png = BkPngPool::Instance();
    Gdiplus::Image* strip = png.GetPng(901);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(png.GetPng(901), strip);
    EXPECT_EQ(strip->GetWidth(), 60u);
    // Undecodable bytes: an empty image is stored and returned from then on.
    Gdiplus::Image* bad = png.GetPng(904);
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->GetWidth(), 0u);
    EXPECT_EQ(png.GetPng(904), bad);
    // Since a failed decode gives a non-null pointer, a null check is not enough for callers:
    // BkIsImageUsable is what tells the empty placeholder from a real image.
    EXPECT_FALSE(BkIsImageUsable(bad));
    EXPECT_EQ(png.GetPng(999), nullptr);   // missing bytes: not remembered
    EXPECT_EQ(png.GetPng(912), nullptr);   // an empty resource is a miss
    EXPECT_EQ(png.GetDpiPng(901), nullptr);  // scale 1.0: never a variant

    BkJpgPool& jpg = BkJpgPool::Instance();
    Gdiplus::Image* photo = jpg.GetJpg(909);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(jpg.GetJpg(909), photo);
    // The same kind of miss differs between the pools: no bytes gives null from the PNG and BMP
    // pools, but a stored empty image from the JPG pool.
    Gdiplus::Image* missing = jpg.GetJpg(998);
    ASSERT_NE(missing, nullptr);  // JPG misses are stored as empty images
    EXPECT_EQ(jpg.GetJpg(998), missing);
    EXPECT_FALSE(BkIsImageUsable(missing));

    BkBmpPool& bmp = BkBmpPool::Instance();
    HBITMAP frame = bmp.GetBmp(905);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(bmp.GetBmp(905), frame);
    EXPECT_EQ(bmp.GetBmp(999), nullptr);
}

}  // namespace
}  // namespace BkWin
