// Image files read from the disk: the sizes their headers name, the bounds
// a file must keep to be decoded at all, and the pools' shared total.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/bkhandle.h"
#include "tests/support/rlebitmap.h"
#include "ui/resources/bkimagefile.h"
#include "ui/resources/bkimagepool.h"

namespace BkWin {
namespace {

// The lowest `bytes` bytes of the value, most significant first: 60 in four bytes gives 00 00 00
// 3C. Higher bits are dropped, and `bytes` must not exceed 4, the width of the value.
std::string BigEndian(uint32_t value, int bytes)
{
    std::string out;
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// The same with the least significant byte first: 300 is 0x012C, so two bytes give 2C 01.
std::string LittleEndian(uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// Signature and IHDR only: the header is all the check reads.
std::string PngHeader(uint32_t width, uint32_t height)
{
    // The chunk length 13 is two four-byte sizes and five bytes of format. The explicit lengths
    // keep the zeros that a plain literal would end at. The checksum is written as 0, so the check
    // under test must not insist on a valid one.
    return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13, 4) + "IHDR" + BigEndian(width, 4) +
           BigEndian(height, 4) + std::string("\x08\x06\0\0\0", 5) + BigEndian(0, 4);
}

// SOI, an APP0 segment, then a baseline start of frame.
std::string JpegHeader(uint32_t width, uint32_t height, const char* frameMarker = "\xFF\xC0")
{
    // Segment lengths count their own two bytes: 16 is 2 + 14 for APP0, and 11 is 2 + 1 + 2 + 2 +
    // 4 for a frame with one component. A reader has to step over APP0 by that length to reach the
    // frame, where the height comes before the width.
    return std::string("\xFF\xD8\xFF\xE0", 4) + BigEndian(16, 2) + std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14) +
           std::string(frameMarker, 2) + BigEndian(11, 2) + "\x08" + BigEndian(height, 2) + BigEndian(width, 2) +
           std::string("\x01\x01\x11\0", 4);
}

std::string GifFrame(uint32_t width, uint32_t height)
{
    // The position is 0,0 and the picture data is the same few bytes for any size, so only the
    // width and height fields tell how large a frame claims to be.
    return "\x2C" + LittleEndian(0, 2) + LittleEndian(0, 2) + LittleEndian(width, 2) + LittleEndian(height, 2) +
           std::string("\0\x02\x02\x44\x01\0", 6);  // no table, code size 2, one sub-block, end
}

// A logical screen with a two-colour table, a comment, then the frames.
std::string Gif(uint32_t width, uint32_t height, const std::string& frames)
{
    // The literal is split after \x03 because a hex escape would otherwise swallow the letters
    // "abc" as further digits. The comment block makes the reader skip an extension before it
    // meets a frame.
    return "GIF89a" + LittleEndian(width, 2) + LittleEndian(height, 2) + std::string("\x80\0\0", 3) +
           std::string("\0\0\0\xFF\xFF\xFF", 6) + std::string("\x21\xFE\x03" "abc\0", 7) + frames + "\x3B";
}

std::string BmpHeader(int32_t width, int32_t height)
{
    // The pixel offset 54 is the 14-byte file header plus the 40-byte info header. A negative
    // height marks rows stored top-down and survives the cast as two's complement: -20 is written
    // as EC FF FF FF.
    return "BM" + LittleEndian(0, 4) + LittleEndian(0, 4) + LittleEndian(54, 4) + LittleEndian(40, 4) +
           LittleEndian(static_cast<uint32_t>(width), 4) + LittleEndian(static_cast<uint32_t>(height), 4) +
           LittleEndian(1, 2) + LittleEndian(32, 2) + std::string(24, '\0');
}

TEST(ImageFileInfo, HeadersNameTheSizeOrTheFileIsRefused)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool taken;
        uint32_t width, height;
        // Four bytes per pixel of the picture. A GIF adds one byte per pixel of each frame: 10 x 8
        // x 4 + 80 + 25 = 425.
        uint64_t decodedBytes;
    };
    // The refusals pin separate bounds. 20000 x 1 has few pixels but too long a side. 16000 x 1000
    // keeps the side but has 16,000,000 pixels, while 16384 x 900 with 14,745,600 is taken. The
    // GIF of 4000 x 3000 passes both for its screen and for each frame, yet needs 48,000,000 + 2 x
    // 12,000,000 bytes in total, and that sum is refused.
    const Case cases[] = {
        {"png", PngHeader(60, 20), true, 60, 20, 4800},
        {"png at the width bound", PngHeader(16384, 900), true, 16384, 900, 16384ull * 900 * 4},
        {"png 12000 x 12000", PngHeader(12000, 12000), false, 0, 0, 0},
        {"png 20000 x 1", PngHeader(20000, 1), false, 0, 0, 0},
        {"png 16000 x 1000: too many pixels", PngHeader(16000, 1000), false, 0, 0, 0},
        {"png of no width", PngHeader(0, 10), false, 0, 0, 0},
        {"png cut in its header", PngHeader(60, 20).substr(0, 20), false, 0, 0, 0},
        {"jpeg", JpegHeader(640, 480), true, 640, 480, 640 * 480 * 4},
        {"progressive jpeg", JpegHeader(64, 48, "\xFF\xC2"), true, 64, 48, 64 * 48 * 4},
        {"jpeg 12000 x 12000", JpegHeader(12000, 12000), false, 0, 0, 0},
        {"jpeg with its height in a later segment", JpegHeader(640, 0), false, 0, 0, 0},
        {"jpeg whose scan comes before any frame", std::string("\xFF\xD8\xFF\xDA\0\x02", 6), false, 0, 0, 0},
        {"jpeg cut in its segments", JpegHeader(640, 480).substr(0, 12), false, 0, 0, 0},
        {"gif", Gif(10, 8, GifFrame(10, 8) + GifFrame(5, 5)), true, 10, 8, 10 * 8 * 4 + 80 + 25},
        {"gif of a small screen and a frame past the bound", Gif(10, 8, GifFrame(4000, 4000)), false, 0, 0, 0},
        {"gif of many large frames", Gif(4000, 3000, GifFrame(4000, 3000) + GifFrame(4000, 3000)), false, 0, 0, 0},
        {"gif 12000 x 12000", Gif(12000, 12000, GifFrame(1, 1)), false, 0, 0, 0},
        {"bmp", BmpHeader(30, 20), true, 30, 20, 2400},
        {"top-down bmp", BmpHeader(30, -20), true, 30, 20, 2400},
        {"bmp 12000 x 12000", BmpHeader(12000, 12000), false, 0, 0, 0},
        {"bmp of a negative width", BmpHeader(-30, 20), false, 0, 0, 0},
        {"run-length bmp", test::RunLengthBitmap(300, 2, 0x0000FF), true, 300, 2, 2400},
        {"tiff", std::string("II*\0\x08\0\0\0", 8), false, 0, 0, 0},
        {"text", "this is not an image", false, 0, 0, 0},
        {"nothing", "", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        BkImageFileInfo info;
        // A leftover value: a refused file must reset the result to 0, not merely leave it alone.
        info.width = 99;
        EXPECT_EQ(BkReadImageFileInfo(c.bytes, info), c.taken) << c.name;
        EXPECT_EQ(info.width, c.width) << c.name;
        EXPECT_EQ(info.height, c.height) << c.name;
        EXPECT_EQ(info.decodedBytes, c.decodedBytes) << c.name;
    }
}

TEST(ImageFileInfo, FilesLargerThanAnyDrawablePictureAreNotRead)
{
    wchar_t dir[MAX_PATH] = {};
    ASSERT_NE(::GetTempPathW(MAX_PATH, dir), 0u);
    // The process id keeps test processes running at the same time from using each other's file.
    const std::wstring path = std::wstring(dir) + L"imagefile_" + std::to_wstring(::GetCurrentProcessId()) + L".png";
    BkResBuffer bytes;
    BkImageFileInfo info;
    {
        // A small header followed by 70 MB: no picture within the bounds needs that much.
        CBkFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        // The file is opened without sharing, so the handle has to be closed at the end of this
        // block before the reader can open the path.
        ASSERT_TRUE(file);
        const std::string header = PngHeader(60, 20);
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(file.get(), header.data(), static_cast<DWORD>(header.size()), &written, nullptr));
        LARGE_INTEGER end{};
        // The file is extended without writing the bytes. 70 MB is 73,400,320 bytes, more than the
        // 58,982,400 that 16384 x 900 takes when decoded.
        end.QuadPart = 70ll * 1024 * 1024;
        ASSERT_TRUE(::SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN));
        ASSERT_TRUE(::SetEndOfFile(file.get()));
    }
    // The header alone describes an acceptable 60 x 20 picture, so the refusal can only come from
    // the size of the file.
    EXPECT_FALSE(BkReadImageFile(path, bytes, info));
    EXPECT_TRUE(bytes.empty());
    // Also fails if the reader kept the file open without sharing deletion. The same path then
    // serves as the missing file.
    ASSERT_TRUE(::DeleteFileW(path.c_str()));
    EXPECT_FALSE(BkReadImageFile(path, bytes, info)) << "a missing file";
}

TEST(ImageFileBudget, TakesUpToTheTotalAndGivesBack)
{
    // The total is shared by the whole process, so the sums below hold only if no file image is
    // pooled at this point.
    ASSERT_EQ(BkImageFileBudget::Used(), 0u);
    EXPECT_TRUE(BkImageFileBudget::Take(kBkMaxPooledFileImageBytes - 10));
    // Ten bytes are left. Asking for 11 is refused and must take nothing, since the next request
    // for exactly 10 still fits and fills the total.
    EXPECT_FALSE(BkImageFileBudget::Take(11));
    EXPECT_TRUE(BkImageFileBudget::Take(10));
    EXPECT_FALSE(BkImageFileBudget::Take(1));
    BkImageFileBudget::GiveBack(100);
    EXPECT_EQ(BkImageFileBudget::Used(), kBkMaxPooledFileImageBytes - 100);
    // Added to the used amount, this would wrap around to a small sum that seems to fit, so the
    // check must not depend on that addition.
    EXPECT_FALSE(BkImageFileBudget::Take(UINT64_MAX));
    // Giving back more than was taken stops at 0 instead of wrapping, and leaves the shared total
    // empty for later tests.
    BkImageFileBudget::GiveBack(UINT64_MAX);
    EXPECT_EQ(BkImageFileBudget::Used(), 0u);
}

}  // namespace
}  // namespace BkWin
