// CBkBitmap: creation, pixel addressing, source clipping, nine-grid drawing
// and per-state scaling, checked by reading back the drawn pixels.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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

// The pixels of an image as GDI+ reads them back (straight ARGB).
std::vector<Gdiplus::ARGB> PixelsOf(Gdiplus::Image* image)
{
    std::vector<Gdiplus::ARGB> pixels;
    auto* bitmap = dynamic_cast<Gdiplus::Bitmap*>(image);
    if (!bitmap)
        return pixels;
    for (UINT y = 0; y < bitmap->GetHeight(); ++y)
        for (UINT x = 0; x < bitmap->GetWidth(); ++x) {
            Gdiplus::Color colour;
            bitmap->GetPixel(static_cast<INT>(x), static_cast<INT>(y), &colour);
            pixels.push_back(colour.GetValue());
        }
    return pixels;
}

// GDI+'s own decoding of the bytes, as the framework did it before.
std::vector<Gdiplus::ARGB> GdiPlusPixels(const BkResBuffer& bytes)
{
    std::vector<Gdiplus::ARGB> pixels;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(::GlobalLock(block), bytes.data(), bytes.size());
    ::GlobalUnlock(block);
    IStream* stream = nullptr;
    if (FAILED(::CreateStreamOnHGlobal(block, TRUE, &stream)))
        return pixels;
    {
        Gdiplus::Bitmap bitmap(stream);
        if (bitmap.GetLastStatus() == Gdiplus::Ok)
            pixels = PixelsOf(&bitmap);
    }
    stream->Release();
    return pixels;
}

uint32_t Crc32(const char* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<unsigned char>(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// The PNG with a chunk inserted after its header chunk.
BkResBuffer WithChunk(const BkResBuffer& png, const char* type, const std::string& data)
{
    std::string chunk;
    const uint32_t length = static_cast<uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk += static_cast<char>((length >> shift) & 0xFF);
    chunk += std::string(type, 4) + data;
    const uint32_t crc = Crc32(chunk.data() + 4, chunk.size() - 4);
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk += static_cast<char>((crc >> shift) & 0xFF);
    BkResBuffer out(png.begin(), png.begin() + 33);
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), png.begin() + 33, png.end());
    return out;
}

TEST(ImageDecoding, EveryPathGivesGdiPlusPixels)
{
    // As on the UI thread of every framework program.
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    struct ComScope {
        ~ComScope() { ::CoUninitialize(); }
    } com;
    BkResBuffer grid;
    BkResBuffer half;
    ASSERT_TRUE(BkResLoadData(902, "png", grid));
    ASSERT_TRUE(BkResLoadData(903, "png", half));
    struct Case {
        const char* name;
        BkResBuffer bytes;
    };
    // Plain ones go through WIC's PNG decoder, the others through GDI+.
    const Case cases[] = {
        {"plain", grid},
        {"straight alpha 128", half},
        {"gamma chunk", WithChunk(grid, "gAMA", std::string("\x00\x00\xB1\x8F", 4))},
        {"text chunk", WithChunk(grid, "tEXt", std::string("Comment\0made for the test", 25))},
    };
    for (const Case& c : cases) {
        const std::vector<Gdiplus::ARGB> expected = GdiPlusPixels(c.bytes);
        ASSERT_EQ(expected.size(), c.name == std::string("straight alpha 128") ? 100u : 900u) << c.name;
        std::unique_ptr<Gdiplus::Image> image = BkDecodeImage(c.bytes);
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(PixelsOf(image.get()), expected) << c.name;
    }
    EXPECT_EQ(PixelsOf(BkDecodeImage(grid).get())[0], 0xFFFF0000u);
    EXPECT_EQ(PixelsOf(BkDecodeImage(half).get())[0], 0x80FF0000u) << "alpha stays straight";
    // Cut short: neither decoder makes an image of it.
    const BkResBuffer cut(grid.begin(), grid.begin() + 60);
    EXPECT_EQ(BkDecodeImage(cut), nullptr);
    const BkResBuffer headerOnly(grid.begin(), grid.begin() + 33);
    EXPECT_EQ(BkDecodeImage(headerOnly), nullptr);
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
