// The program's shadow image: loaded from the skin "img_shadow" and drawn as a
// nine-part grid around the shadow window's rectangle.
#include "ui/host/bkshadowdrawable.h"

#include <gtest/gtest.h>

#include "ui/host/bkshadowhelper.h"
#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkres.h"
#include "ui/resources/bkskin.h"

namespace {

using BkWin::BkShadowDrawable;
using BkWin::CBkBitmap;

// A host stand-in: all the helper needs is the host's shadow.
class CTestHost : public BkWin::WndShadowHelper<CTestHost> {
public:
    BkWin::CShadowWnd& GetShadowWnd() { return shadow; }
    // Returns the value unscaled, so the size checked after Init is the plain 12.
    int ScaleValue(int value) const { return value; }
    BkWin::CShadowWnd shadow;
};

// Pixels are read as ARGB with alpha in the top byte: 0x80112233 gives 0x80.
BYTE Alpha(DWORD argb)
{
    return static_cast<BYTE>(argb >> 24);
}

// Draws into a transparent bitmap of the given size.
void DrawInto(BkShadowDrawable& drawable, CBkBitmap& target, int width, int height)
{
    // A failed ASSERT leaves just this helper, not the calling test, which would go on to compare
    // pixels of an empty target.
    ASSERT_TRUE(target.Create(width, height));
    BkWin::CBkMemDC dc(::CreateCompatibleDC(nullptr));
    // Declared after the DC and so destroyed before it, which ends the selection while the DC
    // still exists.
    BkWin::CBkSelectObject select(dc.get(), target.GetHandle());
    const RECT dest = {0, 0, width, height};
    drawable.Draw(dc.get(), dest);
}

class ShadowDrawableTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each one, so the tests share the
    // skin table it prepares.
    static void SetUpTestSuite() { BkWin::BkUiBootstrap(); }
};

TEST_F(ShadowDrawableTest, InitSizesTheShadowAndLoadsTheImageWithMiddleMargins)
{
    CTestHost host;
    host.Init();
    EXPECT_EQ(host.shadow.GetSize(), 12);
    // Init registers the host itself as painter. The cast yields the address of the hook base
    // inside the host, which is the pointer the shadow stores.
    EXPECT_EQ(host.shadow.GetPaintHook(), static_cast<BkWin::IShadowPaintHook*>(&host));
    BkShadowDrawable* drawable = host.GetShadowDrawable();
    ASSERT_TRUE(drawable);
    const CBkBitmap& image = drawable->GetBitmap();
    ASSERT_EQ(image.GetWidth(), 64);
    ASSERT_EQ(image.GetHeight(), 64);
    // The margins split the 64 pixels into 32 + 1 + 31, which leaves one column and one row, both
    // at index 32, to be stretched.
    const RECT margins = drawable->GetMargins();
    EXPECT_EQ(margins.left, 32);
    EXPECT_EQ(margins.top, 32);
    EXPECT_EQ(margins.right, 31);
    EXPECT_EQ(margins.bottom, 31);
    // A soft ring near the border, a fully transparent middle.
    EXPECT_GT(Alpha(image.GetPixel(10, 32)), 0);
    // This is the single middle pixel, the one stretched over the area the host covers. Any alpha
    // here would tint that whole area.
    EXPECT_EQ(Alpha(image.GetPixel(32, 32)), 0);
    EXPECT_EQ(Alpha(image.GetPixel(20, 20)), 0);

    // A second Init replaces the drawable.
    host.Init();
    EXPECT_NE(host.GetShadowDrawable(), nullptr);
}

TEST_F(ShadowDrawableTest, DrawsCornersAsTheyAreAndStretchesTheMiddle)
{
    CTestHost host;
    host.Init();
    BkShadowDrawable& drawable = *host.GetShadowDrawable();
    const CBkBitmap& image = drawable.GetBitmap();
    CBkBitmap target;
    // 874 x 604 is an 850 x 580 host with 12 pixels added on each side.
    DrawInto(drawable, target, 874, 604);

    // x counts inwards from both sides. The right margin is 31, so x = 31 reaches target column
    // 842, the last stretched one, and image column 32, which is its source. The same holds for
    // the rows at the bottom.
    for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 32; ++y) {
            ASSERT_EQ(target.GetPixel(x, y), image.GetPixel(x, y)) << x << "," << y;  // top left corner
            ASSERT_EQ(target.GetPixel(873 - x, 603 - y), image.GetPixel(63 - x, 63 - y)) << x << "," << y;
        }
        // Edges: the image's middle row and column, stretched along the side.
        for (int y : {40, 302, 560}) {
            // The sampled rows lie in the stretched band, 32 to 572 for a height of 604, so each
            // must repeat image row 32.
            ASSERT_EQ(target.GetPixel(x, y), image.GetPixel(x, 32)) << x << "," << y;
            ASSERT_EQ(target.GetPixel(873 - x, y), image.GetPixel(63 - x, 32)) << x << "," << y;
        }
        for (int xs : {40, 437, 830}) {
            // Here x serves as the distance from the top or bottom edge, while xs picks columns in
            // the stretched band, 32 to 842.
            ASSERT_EQ(target.GetPixel(xs, x), image.GetPixel(32, x)) << xs << "," << x;
            ASSERT_EQ(target.GetPixel(xs, 603 - x), image.GetPixel(32, 63 - x)) << xs << "," << x;
        }
    }
    // The middle that the host covers stays empty.
    for (POINT p : {POINT{437, 302}, POINT{40, 40}, POINT{833, 563}, POINT{100, 300}})
        EXPECT_EQ(target.GetPixel(p.x, p.y), 0u) << p.x << "," << p.y;
    // Column 11 is the last one outside the host, which starts at 12, so the shadow must be
    // visible there.
    EXPECT_GT(Alpha(target.GetPixel(11, 302)), 0);
}

TEST_F(ShadowDrawableTest, HookPaintsTheDrawableAndAsksForNoDefaultPainting)
{
    CTestHost host;
    EXPECT_FALSE(host.Paint(nullptr, RECT{0, 0, 10, 10}));  // nothing loaded yet: draws nothing
    host.Init();
    CBkBitmap target;
    ASSERT_TRUE(target.Create(200, 100));
    BkWin::CBkMemDC dc(::CreateCompatibleDC(nullptr));
    BkWin::CBkSelectObject select(dc.get(), target.GetHandle());
    // False tells the shadow that painting is done; true would leave the drawing to its default
    // painter.
    EXPECT_FALSE(host.Paint(dc.get(), RECT{0, 0, 200, 100}));
    // At a height of 100 the stretched rows are 32 to 68, so row 50 shows image row 32. Column 10
    // lies in the left margin and is copied without scaling.
    EXPECT_EQ(target.GetPixel(10, 50), host.GetShadowDrawable()->GetBitmap().GetPixel(10, 32));
}

TEST_F(ShadowDrawableTest, MissingSkinLeavesNothingToDraw)
{
    // The table has to be emptied before Init, which looks the skin up. The drawable is still
    // created then, just with an empty bitmap.
    BkWin::BkSkinTable::Clear();
    CTestHost host;
    host.Init();
    ASSERT_TRUE(host.GetShadowDrawable());
    EXPECT_TRUE(host.GetShadowDrawable()->GetBitmap().IsEmpty());
    CBkBitmap target;
    // Drawing an empty image must leave the target as it was created, all zero. Every seventh
    // pixel in both directions is sampled.
    DrawInto(*host.GetShadowDrawable(), target, 874, 604);
    for (int y = 0; y < 604; y += 7)
        for (int x = 0; x < 874; x += 7)
            ASSERT_EQ(target.GetPixel(x, y), 0u) << x << "," << y;

    BkShadowDrawable loose;
    EXPECT_FALSE(loose.LoadSkin("no_such_skin"));
    EXPECT_TRUE(loose.GetBitmap().IsEmpty());
}

}  // namespace
