#include "ui/resources/bkimagefile.h"

#include <windows.h>

#include <cstring>

#include "base/bkhandle.h"

namespace BkWin {

namespace {

// No file of a drawable picture is larger than its pixels (a PNG stored
// without compression, a 32-bit BMP) plus its headers and chunks.
constexpr uint64_t kMaxImageFileBytes = kBkMaxImageFilePixels * 4 + 1024 * 1024;

uint64_t g_pooledFileImageBytes = 0;

uint32_t At(const BkResBuffer& bytes, size_t at)
{
    return static_cast<unsigned char>(bytes[at]);
}

uint32_t BigEndian16(const BkResBuffer& bytes, size_t at)
{
    return At(bytes, at) << 8 | At(bytes, at + 1);
}

uint32_t BigEndian32(const BkResBuffer& bytes, size_t at)
{
    return BigEndian16(bytes, at) << 16 | BigEndian16(bytes, at + 2);
}

uint32_t LittleEndian16(const BkResBuffer& bytes, size_t at)
{
    return At(bytes, at) | At(bytes, at + 1) << 8;
}

uint32_t LittleEndian32(const BkResBuffer& bytes, size_t at)
{
    return LittleEndian16(bytes, at) | LittleEndian16(bytes, at + 2) << 16;
}

bool StartsWith(const BkResBuffer& bytes, const char* prefix, size_t length)
{
    return bytes.size() >= length && std::memcmp(bytes.data(), prefix, length) == 0;
}

bool Accept(BkImageFileInfo& info, uint32_t width, uint32_t height)
{
    if (!BkIsDrawableImageSize(width, height))
        return false;
    info.width = width;
    info.height = height;
    info.decodedBytes = uint64_t{width} * height * 4;
    return true;
}

// Signature, then IHDR first with width and height.
bool ReadPng(const BkResBuffer& bytes, BkImageFileInfo& info)
{
    if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0)
        return false;
    return Accept(info, BigEndian32(bytes, 16), BigEndian32(bytes, 20));
}

// The first start-of-frame segment holds the size; the scan data comes after it.
bool ReadJpeg(const BkResBuffer& bytes, BkImageFileInfo& info)
{
    size_t at = 2;
    while (at < bytes.size()) {
        if (At(bytes, at) != 0xFF)
            return false;
        while (at < bytes.size() && At(bytes, at) == 0xFF)
            ++at;  // fill bytes
        if (at >= bytes.size())
            return false;
        const uint32_t marker = At(bytes, at++);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;  // markers without a length
        if (marker == 0xD9 || marker == 0xDA || at + 2 > bytes.size())
            return false;  // the image or the file ends before any frame
        const uint32_t length = BigEndian16(bytes, at);
        if (length < 2)
            return false;
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                                  marker != 0xCC;
        if (startOfFrame) {
            if (length < 7 || at + 7 > bytes.size())
                return false;
            return Accept(info, BigEndian16(bytes, at + 5), BigEndian16(bytes, at + 3));
        }
        at += length;
    }
    return false;
}

// Skips a chain of data sub-blocks (length byte, data), ending at the empty one.
size_t SkipSubBlocks(const BkResBuffer& bytes, size_t at)
{
    while (at < bytes.size()) {
        const size_t length = At(bytes, at++);
        if (length == 0)
            break;
        at += length;
    }
    return at;
}

size_t ColourTableBytes(uint32_t flags)
{
    return (flags & 0x80) ? 3u << ((flags & 7) + 1) : 0;
}

// The logical screen, and every frame: each is decoded in full at a byte a
// pixel, however small the screen.
bool ReadGif(const BkResBuffer& bytes, BkImageFileInfo& info)
{
    if (bytes.size() < 13 || !Accept(info, LittleEndian16(bytes, 6), LittleEndian16(bytes, 8)))
        return false;
    uint64_t framePixels = 0;
    size_t at = 13 + ColourTableBytes(At(bytes, 10));
    while (at < bytes.size()) {
        const uint32_t block = At(bytes, at);
        if (block == 0x21) {  // extension: label, then sub-blocks
            at = SkipSubBlocks(bytes, at + 2);
        } else if (block == 0x2C) {  // image descriptor
            if (at + 10 > bytes.size())
                break;
            const uint32_t width = LittleEndian16(bytes, at + 5);
            const uint32_t height = LittleEndian16(bytes, at + 7);
            framePixels += uint64_t{width} * height;
            if (framePixels > kBkMaxImageFilePixels)
                return false;
            at += 10 + ColourTableBytes(At(bytes, at + 9));
            at = SkipSubBlocks(bytes, at + 1);  // after the code size
        } else {
            break;  // the trailer, or bytes no decoder reads on
        }
    }
    info.decodedBytes += framePixels;
    return true;
}

bool ReadBmp(const BkResBuffer& bytes, BkImageFileInfo& info)
{
    if (bytes.size() < 26)
        return false;
    const uint32_t headerSize = LittleEndian32(bytes, 14);
    if (headerSize == 12)
        return Accept(info, LittleEndian16(bytes, 18), LittleEndian16(bytes, 20));
    if (headerSize < 40)
        return false;
    const auto width = static_cast<int32_t>(LittleEndian32(bytes, 18));
    const auto height = static_cast<int32_t>(LittleEndian32(bytes, 22));
    // A negative height is a top-down bitmap; a negative width is nothing.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return false;
    return Accept(info, static_cast<uint32_t>(width), static_cast<uint32_t>(height < 0 ? -height : height));
}

}  // namespace

bool BkIsDrawableImageSize(uint32_t width, uint32_t height)
{
    return width > 0 && height > 0 && width <= kBkMaxImageFileWidth && height <= kBkMaxImageFileHeight &&
           uint64_t{width} * height <= kBkMaxImageFilePixels;
}

bool BkReadImageFileInfo(const BkResBuffer& bytes, BkImageFileInfo& info)
{
    info = BkImageFileInfo{};
    BkImageFileInfo read;
    bool known = false;
    if (StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8))
        known = ReadPng(bytes, read);
    else if (StartsWith(bytes, "\xFF\xD8", 2))
        known = ReadJpeg(bytes, read);
    else if (StartsWith(bytes, "GIF87a", 6) || StartsWith(bytes, "GIF89a", 6))
        known = ReadGif(bytes, read);
    else if (StartsWith(bytes, "BM", 2))
        known = ReadBmp(bytes, read);
    if (known)
        info = read;
    return known;
}

bool BkReadImageFile(const std::wstring& path, BkResBuffer& bytes, BkImageFileInfo& info)
{
    CBkFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 ||
        static_cast<uint64_t>(size.QuadPart) > kMaxImageFileBytes)
        return false;
    BkResBuffer read(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    if (!::ReadFile(file.get(), &read[0], static_cast<DWORD>(read.size()), &got, nullptr) || got < read.size())
        return false;
    if (!BkReadImageFileInfo(read, info))
        return false;
    bytes.swap(read);
    return true;
}

bool BkImageFileBudget::Take(uint64_t bytes)
{
    if (bytes > kBkMaxPooledFileImageBytes - g_pooledFileImageBytes)
        return false;
    g_pooledFileImageBytes += bytes;
    return true;
}

void BkImageFileBudget::GiveBack(uint64_t bytes)
{
    g_pooledFileImageBytes -= bytes < g_pooledFileImageBytes ? bytes : g_pooledFileImageBytes;
}

uint64_t BkImageFileBudget::Used()
{
    return g_pooledFileImageBytes;
}

}  // namespace BkWin
