#include "ui/resources/bkimagepool.h"

#include <wincodec.h>
#include <wrl/client.h>

#include <cstdint>
#include <cstring>

#include "base/bkpath.h"
#include "ui/resources/bkdpiconfig.h"
#include "ui/resources/bkimagefile.h"
#include "ui/resources/bkvalue.h"

namespace BkWin {

namespace {

// COM stream over a global memory block; released on scope exit.
class StreamOwner {
public:
    // Takes over the caller's reference without adding one.
    explicit StreamOwner(IStream* stream) noexcept : m_stream(stream) {}
    ~StreamOwner()
    {
        if (m_stream)
            m_stream->Release();
    }
    // A copy would release the same reference twice.
    StreamOwner(const StreamOwner&) = delete;
    StreamOwner& operator=(const StreamOwner&) = delete;
    IStream* get() const noexcept { return m_stream; }

private:
    IStream* m_stream;
};

// GDI+ images loaded from a stream or file read it lazily; a deep copy in
// 32-bit ARGB makes the pooled image independent of its source.
std::unique_ptr<Gdiplus::Image> Detach(Gdiplus::Bitmap& loaded)
{
    if (loaded.GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    const int width = static_cast<int>(loaded.GetWidth());
    const int height = static_cast<int>(loaded.GetHeight());
    if (width <= 0 || height <= 0)
        return nullptr;
    auto copy = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
    if (copy->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    {
        // The block ends the Graphics object before the bitmap it draws on is returned.
        Gdiplus::Graphics graphics(copy.get());
        // Writes the pixels with their alpha unchanged instead of blending them over the blank
        // bitmap.
        graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        // Source and target sizes are both given in pixels for a 1:1 copy; without them GDI+ would
        // scale by the resolution stored in the image.
        if (graphics.DrawImage(&loaded, Gdiplus::Rect(0, 0, width, height), 0, 0, width, height,
                               Gdiplus::UnitPixel) != Gdiplus::Ok)
            return nullptr;
    }
    return copy;
}

// An 8-bit RGB or RGBA PNG without gamma, chromaticity, sRGB or ICC chunks:
// nothing in it asks a decoder to correct colours, so every decoder gives
// the same pixels.
bool IsPlainPng(const BkResBuffer& bytes)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    // 33 bytes are the signature (8) and the whole IHDR chunk: length 4, type 4, data 13, CRC 4.
    // The fixed offsets read below lie within them.
    if (size < 33 || std::memcmp(data, kSignature, sizeof(kSignature)) != 0)
        return false;
    // PNG numbers are big-endian: 00 00 00 0D reads as 13. The lambda checks no bounds, so its
    // callers make sure that four bytes are there.
    auto read32 = [data](size_t at) {
        return (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) | (uint32_t{data[at + 2]} << 8) |
               uint32_t{data[at + 3]};
    };
    // IHDR first: width, height, bit depth, colour type.
    if (read32(8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    // Width is at offset 16 and height at 20, so depth and colour type follow at 24 and 25. Type 2
    // is RGB and type 6 is RGBA.
    const unsigned depth = data[24];
    const unsigned colourType = data[25];
    if (depth != 8 || (colourType != 2 && colourType != 6))
        return false;
    // Every chunk before the image data.
    for (size_t at = 33; at + 8 <= size;) {
        const uint32_t length = read32(at);
        const unsigned char* type = data + at + 4;
        // PNG requires the colour chunks to come before the first IDAT, so the scan can stop here.
        if (std::memcmp(type, "IDAT", 4) == 0)
            return true;
        if (std::memcmp(type, "gAMA", 4) == 0 || std::memcmp(type, "cHRM", 4) == 0 ||
            std::memcmp(type, "sRGB", 4) == 0 || std::memcmp(type, "iCCP", 4) == 0)
            return false;
        // Subtracting from the bytes left avoids a sum that a huge length could wrap around; the
        // loop condition keeps size - at - 8 from going below zero. The last four bytes are the
        // CRC.
        if (length > size - at - 8 || size - at - 8 - length < 4)
            return false;
        // Length, type and CRC take 12 bytes, so a chunk at 33 with 9 data bytes leads to 54.
        at += 12 + static_cast<size_t>(length);
    }
    return false;
}

// Decodes a plain PNG with WIC's PNG decoder, created directly: GDI+ (and
// WIC's own decoder lookup) searches every installed codec for each image,
// which under Wine costs more than the decoding itself. Null when anything
// fails (no COM on this thread, a broken file); the caller then asks GDI+.
std::unique_ptr<Gdiplus::Image> DecodePlainPng(IStream* stream)
{
    using Microsoft::WRL::ComPtr;
    ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(::CoCreateInstance(CLSID_WICPngDecoder, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&decoder))) ||
        FAILED(decoder->Initialize(stream, WICDecodeMetadataCacheOnDemand)))
        return nullptr;
    ComPtr<IWICBitmapFrameDecode> frame;
    UINT width = 0;
    UINT height = 0;
    WICPixelFormatGUID format = {};
    // The size limit keeps stride * height within 32 bits: 32767 * 4 * 32767 is 4,294,705,156,
    // just under 2^32.
    if (FAILED(decoder->GetFrame(0, &frame)) || FAILED(frame->GetSize(&width, &height)) ||
        FAILED(frame->GetPixelFormat(&format)) || width == 0 || height == 0 || width > 0x7FFF || height > 0x7FFF)
        return nullptr;
    ComPtr<IWICBitmapSource> source = frame;
    // Frames in another layout, such as RGB without alpha, are converted, because the pixels are
    // copied unchanged into a 32-bit bitmap.
    if (!IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA)) {
        ComPtr<IWICFormatConverter> converter;
        if (FAILED(::CoCreateInstance(CLSID_WICDefaultFormatConverter, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_PPV_ARGS(&converter))) ||
            FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                         nullptr, 0.0, WICBitmapPaletteTypeCustom)))
            return nullptr;
        source = converter;
    }
    // The same layout GDI+ calls 32-bit ARGB: straight alpha, B G R A in memory.
    auto image = std::make_unique<Gdiplus::Bitmap>(static_cast<INT>(width), static_cast<INT>(height),
                                                   PixelFormat32bppARGB);
    if (image->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    Gdiplus::Rect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    Gdiplus::BitmapData pixels{};
    if (image->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &pixels) != Gdiplus::Ok)
        return nullptr;
    const UINT stride = static_cast<UINT>(pixels.Stride);
    const HRESULT copied =
        source->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(pixels.Scan0));
    // Unlocked before the result is tested, so the bitmap is neither returned nor destroyed while
    // locked.
    image->UnlockBits(&pixels);
    return SUCCEEDED(copied) ? std::move(image) : nullptr;
}

// The image stored for bytes that did not decode: draws nothing, measures 0 x 0.
std::unique_ptr<Gdiplus::Image> EmptyImage()
{
    return std::make_unique<Gdiplus::Bitmap>(0, 0, PixelFormat32bppARGB);
}

// Decodes an image file whose header names a drawable size, when what it
// costs still fits the pools' total of file images; null otherwise. The
// image keeps its share of the total.
std::unique_ptr<Gdiplus::Image> DecodeFileWithinTotal(const std::wstring& path)
{
    BkResBuffer bytes;
    BkImageFileInfo info;
    if (!BkReadImageFile(path, bytes, info) || !BkImageFileBudget::Take(info.decodedBytes))
        return nullptr;
    std::unique_ptr<Gdiplus::Image> image = BkDecodeImage(bytes);
    if (!image)
        BkImageFileBudget::GiveBack(info.decodedBytes);
    return image;
}

}  // namespace

std::unique_ptr<Gdiplus::Image> BkDecodeImage(const BkResBuffer& bytes)
{
    if (bytes.empty() || !BkGdiPlusStartup())
        return nullptr;
    // CreateStreamOnHGlobal needs a movable block, which has to be locked to get an address for
    // the copy.
    CBkHGlobal block(::GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
    if (!block)
        return nullptr;
    void* memory = ::GlobalLock(block.get());
    if (!memory)
        return nullptr;
    std::memcpy(memory, bytes.data(), bytes.size());
    ::GlobalUnlock(block.get());
    IStream* raw = nullptr;
    // The stream does not own the block: it is freed after the decode.
    if (FAILED(::CreateStreamOnHGlobal(block.get(), FALSE, &raw)) || !raw)
        return nullptr;
    // Declared after the block, so the stream is released before the memory it reads is freed.
    StreamOwner stream(raw);
    if (IsPlainPng(bytes)) {
        if (std::unique_ptr<Gdiplus::Image> image = DecodePlainPng(stream.get()))
            return image;
        // The failed attempt may have moved the read position, and GDI+ has to start at the first
        // byte.
        const LARGE_INTEGER start = {};
        stream.get()->Seek(start, STREAM_SEEK_SET, nullptr);
    }
    Gdiplus::Bitmap loaded(stream.get());
    // The copy is made while the stream and its memory still exist; both go when the function
    // returns.
    return Detach(loaded);
}

bool BkIsImageUsable(Gdiplus::Image* image)
{
    // Also turns away the empty placeholder that pools store for undecodable bytes.
    return image && image->GetLastStatus() == Gdiplus::Ok && image->GetWidth() > 0 && image->GetHeight() > 0;
}

BkPngPool& BkPngPool::Instance()
{
    static BkPngPool pool;
    return pool;
}

BkPngPool::BkPngPool()
{
    BkGdiPlusStartup();
}

Gdiplus::Image* BkPngPool::GetPng(UINT id)
{
    auto found = m_images.find(id);
    if (found != m_images.end())
        return found->second.get();
    BkResBuffer bytes;
    // Resource ids are 16 bits wide; without the range test the cast would turn 0x10001 into id 1.
    if (id > 0xFFFF || !BkResLoadData(static_cast<WORD>(id), "png", bytes))
        return nullptr;  // not remembered: the next call tries again
    // Bytes that load but do not decode leave an empty image in the map, so the decode is not
    // repeated at each request.
    std::unique_ptr<Gdiplus::Image> image = BkDecodeImage(bytes);
    if (!image)
        image = EmptyImage();
    return (m_images[id] = std::move(image)).get();
}

Gdiplus::Image* BkPngPool::GetDpiPng(UINT id, double* rate)
{
    auto found = m_dpiImages.find(id);
    if (found != m_dpiImages.end()) {
        if (rate && found->second)
            *rate = m_dpiRates[id];
        return found->second.get();
    }
    BkResBuffer bytes;
    double fileRate = 1.0;
    BkImageFileInfo info;
    if (id > 0xFFFF || !BkResLoadScaledPng(static_cast<WORD>(id), bytes, fileRate) ||
        !BkReadImageFileInfo(bytes, info))
        return nullptr;
    if (!BkImageFileBudget::Take(info.decodedBytes)) {
        m_dpiImages[id] = nullptr;  // past the total: the embedded image from now on
        return nullptr;
    }
    std::unique_ptr<Gdiplus::Image> image = BkDecodeImage(bytes);
    if (!image) {
        BkImageFileBudget::GiveBack(info.decodedBytes);
        return nullptr;  // an undecodable file: the embedded image is used
    }
    m_dpiRates[id] = fileRate;
    if (rate)
        *rate = fileRate;
    return (m_dpiImages[id] = std::move(image)).get();
}

BkJpgPool& BkJpgPool::Instance()
{
    static BkJpgPool pool;
    return pool;
}

BkJpgPool::BkJpgPool()
{
    BkGdiPlusStartup();
}

Gdiplus::Image* BkJpgPool::GetJpg(UINT id)
{
    auto found = m_images.find(id);
    if (found != m_images.end())
        return found->second.get();
    BkResBuffer bytes;
    std::unique_ptr<Gdiplus::Image> image;
    // Unlike in GetPng, a resource that cannot be loaded also gets an empty image, so the result
    // is never null and a missing id is looked up once.
    if (id <= 0xFFFF && BkResLoadData(static_cast<WORD>(id), "jpg", bytes))
        image = BkDecodeImage(bytes);
    if (!image)
        image = EmptyImage();
    return (m_images[id] = std::move(image)).get();
}

BkBmpPool& BkBmpPool::Instance()
{
    static BkBmpPool pool;
    return pool;
}

HBITMAP BkBmpPool::GetBmp(UINT id)
{
    auto found = m_bitmaps.find(id);
    if (found != m_bitmaps.end())
        return found->second.get();
    HBITMAP bitmap = nullptr;
    // A failed load is not stored, so the next call tries again.
    if (id > 0xFFFF || !BkResLoadBitmap(static_cast<WORD>(id), bitmap))
        return nullptr;
    return (m_bitmaps[id] = CBkHBitmap(bitmap)).get();
}

BkFileImagePool& BkFileImagePool::Instance()
{
    static BkFileImagePool pool;
    return pool;
}

BkFileImagePool::BkFileImagePool()
{
    BkGdiPlusStartup();
}

Gdiplus::Image* BkFileImagePool::GetImage(const std::wstring& path)
{
    auto found = m_images.find(path);
    if (found != m_images.end())
        return found->second.get();
    if (path.empty() || !BkIsExistingFile(path))
        return nullptr;
    std::unique_ptr<Gdiplus::Image> image = DecodeFileWithinTotal(path);
    if (!image)
        image = EmptyImage();
    return (m_images[path] = std::move(image)).get();
}

BkSkinPool& BkSkinPool::Instance()
{
    static BkSkinPool pool;
    return pool;
}

BkSkinPool::BkSkinPool()
{
    BkGdiPlusStartup();
    const std::wstring dir = BkGetProgramDir();
    // The separator is added here so that file names can be appended directly. An empty base
    // directory turns file lookup off.
    if (!dir.empty())
        m_baseDir = dir + L"\\";
}

size_t BkSkinPool::KeyHash::operator()(const Key& key) const noexcept
{
    size_t hash = std::hash<std::wstring>()(key.file);
    hash = hash * 31 + std::hash<std::string>()(key.type);
    return hash * 31 + key.id;
}

bool BkSkinPool::GetSkinBitmap(UINT id, const std::wstring& file, const char* type, CBkBitmap& output)
{
    Key key{type ? type : "", file, id};
    auto found = m_bitmaps.find(key);
    if (found == m_bitmaps.end()) {
        std::unique_ptr<Gdiplus::Image> image;
        if (!file.empty() && !m_baseDir.empty())
            image = DecodeFileWithinTotal(m_baseDir + file);
        if (!image) {
            BkResBuffer bytes;
            if (id <= 0xFFFF && BkResLoadData(static_cast<WORD>(id), type, bytes)) {
                image = BkDecodeImage(bytes);
                if (!image)
                    image = EmptyImage();
            }
        }
        if (!image)
            return false;
        CBkBitmap pooled;
        if (BkIsImageUsable(image.get()))
            pooled.CreateFromImage(image.get());
        found = m_bitmaps.emplace(std::move(key), std::move(pooled)).first;
    }
    output.CopyOf(found->second);
    return !output.IsEmpty();
}

}  // namespace BkWin
