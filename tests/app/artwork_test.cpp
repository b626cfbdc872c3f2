// The embedded pictures keep the sizes and layouts the skins and the shadow
// rely on, and the shadow leaves the window under it uncovered.
#include <windows.h>

#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class GdiPlus : public testing::Environment {
public:
    void SetUp() override
    {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&m_token, &input, nullptr), Gdiplus::Ok);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(m_token); }

private:
    ULONG_PTR m_token = 0;
};
testing::Environment* const g_gdiplus = testing::AddGlobalTestEnvironment(new GdiPlus);

// A decoded PNG resource as straight (not premultiplied) ARGB pixels.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Gdiplus::ARGB> pixels;
    [[nodiscard]] Gdiplus::ARGB At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    [[nodiscard]] int Alpha(int x, int y) const { return static_cast<int>(At(x, y) >> 24); }
};

Picture LoadPicture(int id)
{
    Picture picture;
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), L"PNG");
    if (!found)
        return picture;
    const DWORD size = SizeofResource(nullptr, found);
    const void* data = LockResource(LoadResource(nullptr, found));
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    memcpy(GlobalLock(copy), data, size);
    GlobalUnlock(copy);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(copy, TRUE, &stream)))
        return picture;
    {
        std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromStream(stream));
        if (bitmap && bitmap->GetLastStatus() == Gdiplus::Ok) {
            picture.width = static_cast<int>(bitmap->GetWidth());
            picture.height = static_cast<int>(bitmap->GetHeight());
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x) {
                    Gdiplus::Color color;
                    bitmap->GetPixel(x, y, &color);
                    picture.pixels.push_back(color.GetValue());
                }
        }
    }
    stream->Release();
    return picture;
}

// How many pixels of two same-sized areas differ.
int DifferingPixels(const Picture& a, int ax, const Picture& b, int bx, int width)
{
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < width; ++x)
            count += a.At(ax + x, y) != b.At(bx + x, y);
    return count;
}

struct PictureSize {
    int id;
    int width;
    int height;
};

class PictureSizes : public testing::TestWithParam<PictureSize> {};

TEST_P(PictureSizes, DecodeAtTheirFixedSize)
{
    const PictureSize expected = GetParam();
    const Picture picture = LoadPicture(expected.id);
    EXPECT_EQ(picture.width, expected.width);
    EXPECT_EQ(picture.height, expected.height);
}

INSTANTIATE_TEST_SUITE_P(All, PictureSizes, testing::Values(
    PictureSize{100, 60, 20}, PictureSize{101, 60, 20}, PictureSize{103, 64, 64}, PictureSize{104, 20, 20},
    PictureSize{201, 51, 40}, PictureSize{202, 40, 40}, PictureSize{203, 40, 40}, PictureSize{204, 40, 40},
    PictureSize{205, 40, 40}, PictureSize{206, 40, 40}, PictureSize{207, 40, 40}, PictureSize{208, 40, 40},
    PictureSize{209, 40, 40}, PictureSize{210, 40, 40}, PictureSize{211, 40, 40}),
    [](const testing::TestParamInfo<PictureSize>& info) { return "Id" + std::to_string(info.param.id); });

TEST(ButtonStrips, ThreeDistinctStatesSideBySide)
{
    for (int id : {100, 101}) {
        const Picture strip = LoadPicture(id);
        ASSERT_EQ(strip.width, 60) << id;
        // Normal, hover and pushed must each look different.
        EXPECT_GT(DifferingPixels(strip, 0, strip, 20, 20), 20) << id;
        EXPECT_GT(DifferingPixels(strip, 20, strip, 40, 20), 20) << id;
        EXPECT_GT(DifferingPixels(strip, 0, strip, 40, 20), 20) << id;
        // Each state draws its glyph in the middle of its cell.
        for (int cell = 0; cell < 3; ++cell)
            EXPECT_GT(strip.Alpha(cell * 20 + 10, 10), 128) << id << " cell " << cell;
    }
}

TEST(ShadowImage, LeavesTheWindowUncoveredAndShadesAroundIt)
{
    const Picture shadow = LoadPicture(103);
    ASSERT_EQ(shadow.width, 64);
    // The shadow window lies 12 pixels beyond the window on every side and is
    // stretched as a nine-part grid: everything from 12 to 52, apart from the
    // rounded corners the window region cuts away, lies over the window.
    for (int y = 12; y < 52; ++y)
        for (int x = 12; x < 52; ++x) {
            const int dx = x < 20 ? 20 - x : (x >= 44 ? x - 43 : 0);
            const int dy = y < 20 ? 20 - y : (y >= 44 ? y - 43 : 0);
            if (dx * dx + dy * dy <= 36) {  // inside the corner rounding's reach
                EXPECT_EQ(shadow.Alpha(x, y), 0) << x << "," << y;
            }
        }
    // The edges carry a shadow that fades outwards.
    for (const POINT p : {POINT{11, 32}, POINT{52, 32}, POINT{32, 11}, POINT{32, 52}})
        EXPECT_GT(shadow.Alpha(p.x, p.y), 20) << p.x << "," << p.y;
    EXPECT_GT(shadow.Alpha(11, 32), shadow.Alpha(4, 32));
    EXPECT_LT(shadow.Alpha(0, 32), 10);
}

TEST(TilePictures, EveryToolHasItsOwnPicture)
{
    std::vector<Picture> tiles;
    for (int id = 202; id <= 211; ++id)
        tiles.push_back(LoadPicture(id));
    for (size_t i = 0; i < tiles.size(); ++i) {
        ASSERT_EQ(tiles[i].width, 40);
        // Opaque in the middle: the picture reads on the white and the blue tile colours alike.
        EXPECT_EQ(tiles[i].Alpha(20, 3), 255) << 202 + i;
        for (size_t j = i + 1; j < tiles.size(); ++j)
            EXPECT_GT(DifferingPixels(tiles[i], 0, tiles[j], 0, 40), 100) << 202 + i << " vs " << 202 + j;
    }
}

TEST(ProgramIcon, OffersEverySizeTheShellAsksFor)
{
    for (int size : {16, 32, 48, 256}) {
        HICON icon = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bitmap = {};
        GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

}  // namespace
