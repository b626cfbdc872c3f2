// CBkBitmap: creation, pixel addressing, source clipping, nine-grid drawing
// and per-state scaling, checked by reading back the drawn pixels.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/ui/resources/bkresfixture.h"
#include "ui/resources/bkimagepool.h"

namespace BkWin {
namespace {

using test::DrawTarget;
using test::Hex;
using test::Near;

constexpr DWORD kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

std::unique_ptr<Gdiplus::Image> Embedded(WORD id)
{
    BkResBuffer bytes;
    if (!BkResLoadData(id, "png", bytes))
        return nullptr;
    return BkDecodeImage(bytes);
}

TEST(Bitmap, CreateRejectsEmptySizes)
{
    CBkBitmap bitmap;
    EXPECT_FALSE(bitmap.Create(0, 10));
    EXPECT_FALSE(bitmap.Create(10, -1));
    EXPECT_TRUE(bitmap.IsEmpty());
    EXPECT_EQ(bitmap.GetWidth(), 0);
    EXPECT_EQ(bitmap.GetBits(), nullptr);
    ASSERT_TRUE(bitmap.Create(3, 2));
    EXPECT_EQ(bitmap.GetPixel(2, 1), 0u);  // zeroed, transparent
    // A failed re-create drops the old surface.
    EXPECT_FALSE(bitmap.Create(0, 0));
    EXPECT_TRUE(bitmap.IsEmpty());
}

TEST(Bitmap, PixelsAreTopDownOverBottomUpRows)
{
    CBkBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(4, 3));
    bitmap.SetPixel(0, 0, 0xFF112233);
    bitmap.SetPixel(3, 2, 0xFF445566);
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0xFF112233u);
    // Row y = 0 is stored last.
    EXPECT_EQ(bitmap.GetBits()[2 * 4 + 0], 0xFF112233u);
    EXPECT_EQ(bitmap.GetBits()[3], 0xFF445566u);
    EXPECT_EQ(bitmap.GetPixel(4, 0), 0u);
    EXPECT_EQ(bitmap.GetPixel(-1, 0), 0u);
    EXPECT_EQ(bitmap.GetPixel(0, 3), 0u);
    bitmap.SetPixel(4, 0, 0xFFFFFFFF);  // ignored
    bitmap.Clear();
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0u);
}

TEST(Bitmap, CreateFromImageIsPremultiplied)
{
    auto strip = Embedded(901);
    ASSERT_TRUE(strip);
    CBkBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateFromImage(strip.get()));
    EXPECT_EQ(bitmap.GetWidth(), 60);
    EXPECT_EQ(bitmap.GetHeight(), 20);
    EXPECT_EQ(bitmap.GetPixel(5, 5), kRed);
    EXPECT_EQ(bitmap.GetPixel(25, 19), kGreen);
    EXPECT_EQ(bitmap.GetPixel(59, 0), kBlue);

    auto half = Embedded(903);  // red at alpha 128
    ASSERT_TRUE(half);
    ASSERT_TRUE(bitmap.CreateFromImage(half.get()));
    EXPECT_TRUE(Near(bitmap.GetPixel(4, 4), 0x80800000)) << Hex(bitmap.GetPixel(4, 4));
}

TEST(Bitmap, DrawBlendsWithConstantAlpha)
{
    auto strip = Embedded(901);
    CBkBitmap source;
    ASSERT_TRUE(source.CreateFromImage(strip.get()));
    DrawTarget target(20, 20);
    target.Fill(0xFF0000FF);
    ASSERT_TRUE(source.Draw(target.dc(), 0, 0, 20, 20, 0, 0, 20, 20, 128));
    // Half red over blue.
    EXPECT_TRUE(Near(target.Pixel(10, 10), 0xFF800080, 3)) << Hex(target.Pixel(10, 10));
}

TEST(Bitmap, SourcePastTheEdgeIsClippedAndStretched)
{
    auto strip = Embedded(901);
    CBkBitmap source;
    ASSERT_TRUE(source.CreateFromImage(strip.get()));
    // Source x 40..70 reaches 10 pixels past the right edge: only 40..60 (blue)
    // is blended, stretched over the whole 60-pixel destination.
    DrawTarget target(60, 20);
    ASSERT_TRUE(source.Draw(target.dc(), 0, 0, 60, 20, 40, 0, 30, 20, 255));
    EXPECT_EQ(target.Pixel(0, 10), kBlue);
    EXPECT_EQ(target.Pixel(59, 10), kBlue);
    // Entirely outside: nothing drawn, still a success.
    DrawTarget untouched(10, 10);
    EXPECT_TRUE(source.Draw(untouched.dc(), 0, 0, 10, 10, 60, 0, 10, 10, 255));
    EXPECT_TRUE(source.Draw(untouched.dc(), 0, 0, 10, 10, 0, 25, 10, 10, 255));
    EXPECT_EQ(untouched.Pixel(5, 5), 0u);
    // An empty bitmap draws nothing and says so.
    CBkBitmap empty;
    EXPECT_FALSE(empty.Draw(untouched.dc(), 0, 0, 10, 10, 0, 0, 10, 10, 255));
}

TEST(Bitmap, NineGridKeepsCornersAndStretchesEdges)
{
    auto grid = Embedded(902);  // 3 x 3 cells of 10 pixels
    CBkBitmap source;
    ASSERT_TRUE(source.CreateFromImage(grid.get()));
    DrawTarget target(100, 60);
    ASSERT_TRUE(source.DrawNineGrid(target.dc(), RECT{0, 0, 100, 60}, RECT{0, 0, 30, 30}, 10, 10, 10, 10, 255));
    struct Probe {
        int x, y;
        DWORD color;
    } probes[] = {
        {0, 0, kRed},          {9, 9, kRed},          {10, 0, 0xFF00FFFF},  {89, 9, 0xFF00FFFF},
        {90, 0, kGreen},       {99, 9, kGreen},       {0, 10, 0xFF808080},  {9, 49, 0xFF808080},
        {50, 30, 0xFFC0C0C0},  {10, 10, 0xFFC0C0C0},  {89, 49, 0xFFC0C0C0}, {95, 30, 0xFF404040},
        {0, 50, kBlue},        {9, 59, kBlue},        {50, 55, 0xFFFF00FF}, {99, 59, 0xFFFFFF00},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(target.Pixel(p.x, p.y), p.color) << p.x << "," << p.y << " " << Hex(target.Pixel(p.x, p.y));
}

TEST(Bitmap, NineGridSkipsEmptyCells)
{
    auto grid = Embedded(902);
    CBkBitmap source;
    ASSERT_TRUE(source.CreateFromImage(grid.get()));
    // Destination narrower than both margins: the middle column has no width.
    DrawTarget target(20, 30);
    ASSERT_TRUE(source.DrawNineGrid(target.dc(), RECT{0, 0, 20, 30}, RECT{0, 0, 30, 30}, 10, 10, 10, 10, 255));
    EXPECT_EQ(target.Pixel(5, 5), kRed);
    EXPECT_EQ(target.Pixel(15, 5), kGreen);
    EXPECT_EQ(target.Pixel(15, 25), 0xFFFFFF00u);
}

TEST(Bitmap, NineGridLeavesTheTargetUnderTransparentCells)
{
    // A frame of opaque red around a middle that is fully transparent except
    // for one pixel of colour without alpha, which a premultiplied blend
    // still adds: that cell is drawn, the clear ones are not touched.
    CBkBitmap source;
    ASSERT_TRUE(source.Create(30, 30));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (x < 10 || x >= 20 || y < 10 || y >= 20)
                source.SetPixel(x, y, kRed);
    DrawTarget target(100, 60);
    target.Fill(kBlue);
    ASSERT_TRUE(source.DrawNineGrid(target.dc(), RECT{0, 0, 100, 60}, RECT{0, 0, 30, 30}, 10, 10, 10, 10, 255));
    EXPECT_EQ(target.Pixel(5, 5), kRed);
    EXPECT_EQ(target.Pixel(50, 5), kRed);
    EXPECT_EQ(target.Pixel(95, 55), kRed);
    EXPECT_EQ(target.Pixel(50, 30), kBlue);
    EXPECT_EQ(target.Pixel(10, 10), kBlue);
    EXPECT_EQ(target.Pixel(89, 49), kBlue);

    source.SetPixel(15, 15, 0x00400000);
    target.Fill(kBlue);
    ASSERT_TRUE(source.DrawNineGrid(target.dc(), RECT{0, 0, 100, 60}, RECT{0, 0, 30, 30}, 10, 10, 10, 10, 255));
    EXPECT_NE(target.Pixel(50, 30), kBlue) << Hex(target.Pixel(50, 30));
}

struct ScaledCase {
    float scale;
    int width, height, state;
};

void PrintTo(const ScaledCase& c, std::ostream* os)
{
    *os << "scale" << c.scale;
}

class BitmapScaled : public testing::TestWithParam<ScaledCase> {};

TEST_P(BitmapScaled, StripStatesScaleOnTheirOwn)
{
    const ScaledCase c = GetParam();
    auto strip = Embedded(901);
    CBkBitmap scaled;
    ASSERT_TRUE(scaled.CreateScaled(strip.get(), c.scale, 20));
    EXPECT_EQ(scaled.GetWidth(), c.width);
    EXPECT_EQ(scaled.GetHeight(), c.height);
    const DWORD colors[3] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i) {
        // Every pixel of a state, seams included, keeps its own colour.
        for (int x = i * c.state; x < (i + 1) * c.state; ++x) {
            ASSERT_TRUE(Near(scaled.GetPixel(x, c.height / 2), colors[i], 1))
                << "state " << i << " x " << x << " " << Hex(scaled.GetPixel(x, c.height / 2));
        }
        EXPECT_TRUE(Near(scaled.GetPixel(i * c.state, 0), colors[i], 1));
        EXPECT_TRUE(Near(scaled.GetPixel((i + 1) * c.state - 1, c.height - 1), colors[i], 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, BitmapScaled,
                         testing::Values(ScaledCase{1.5f, 90, 30, 30}, ScaledCase{1.2f, 72, 24, 24},
                                         ScaledCase{1.0f, 60, 20, 20}, ScaledCase{2.0f, 120, 40, 40},
                                         // Shrinking: 40 rounds up to 42 for three states of 14.
                                         ScaledCase{2.0f / 3.0f, 42, 13, 14}));

TEST(Bitmap, CreateScaledRoundsWidthUpToWholeStates)
{
    auto strip = Embedded(901);
    CBkBitmap scaled;
    // 60 x 1.3f truncates to 77, rounded up to 78 for three equal states of 26.
    ASSERT_TRUE(scaled.CreateScaled(strip.get(), 1.3f, 20));
    EXPECT_EQ(scaled.GetWidth(), 78);
    EXPECT_EQ(scaled.GetHeight(), 25);
    // No sub-image width: the whole image is stretched.
    ASSERT_TRUE(scaled.CreateScaled(strip.get(), 1.25f, 0));
    EXPECT_EQ(scaled.GetWidth(), 75);
    // A sub-image wider than the image counts as none.
    ASSERT_TRUE(scaled.CreateScaled(strip.get(), 1.5f, 80));
    EXPECT_EQ(scaled.GetWidth(), 90);
}

TEST(Bitmap, CopiesAreIndependent)
{
    auto strip = Embedded(901);
    CBkBitmap source;
    ASSERT_TRUE(source.CreateFromImage(strip.get()));
    CBkBitmap copy;
    ASSERT_TRUE(copy.CopyOf(source));
    EXPECT_NE(copy.GetHandle(), source.GetHandle());
    copy.SetPixel(0, 0, 0);
    EXPECT_EQ(source.GetPixel(0, 0), kRed);
    EXPECT_EQ(copy.GetPixel(30, 10), kGreen);

    // CopyFrom blends the whole source stretched to the given size.
    CBkBitmap half;
    ASSERT_TRUE(half.Create(30, 10));
    ASSERT_TRUE(half.CopyFrom(source, 30, 10));
    EXPECT_EQ(half.GetPixel(2, 5), kRed);
    EXPECT_EQ(half.GetPixel(15, 5), kGreen);
    EXPECT_EQ(half.GetPixel(28, 5), kBlue);
}

}  // namespace
}  // namespace BkWin
