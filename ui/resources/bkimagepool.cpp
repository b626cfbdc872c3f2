#include "ui/resources/bkimagepool.h"

#include <cstring>

#include "base/bkpath.h"
#include "ui/resources/bkdpiconfig.h"
#include "ui/resources/bkvalue.h"

namespace BkWin {

namespace {

// COM stream over a global memory block; released on scope exit.
class StreamOwner {
public:
    explicit StreamOwner(IStream* stream) noexcept : m_stream(stream) {}
    ~StreamOwner()
    {
        if (m_stream)
            m_stream->Release();
    }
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
        Gdiplus::Graphics graphics(copy.get());
        graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        if (graphics.DrawImage(&loaded, Gdiplus::Rect(0, 0, width, height), 0, 0, width, height,
                               Gdiplus::UnitPixel) != Gdiplus::Ok)
            return nullptr;
    }
    return copy;
}

// The image stored for bytes that did not decode: draws nothing, measures 0 x 0.
std::unique_ptr<Gdiplus::Image> EmptyImage()
{
    return std::make_unique<Gdiplus::Bitmap>(0, 0, PixelFormat32bppARGB);
}

}  // namespace

std::unique_ptr<Gdiplus::Image> BkDecodeImage(const BkResBuffer& bytes)
{
    if (bytes.empty() || !BkGdiPlusStartup())
        return nullptr;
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
    StreamOwner stream(raw);
    Gdiplus::Bitmap loaded(stream.get());
    return Detach(loaded);
}

std::unique_ptr<Gdiplus::Image> BkDecodeImageFile(const std::wstring& path)
{
    if (!BkIsExistingFile(path) || !BkGdiPlusStartup())
        return nullptr;
    Gdiplus::Bitmap loaded(path.c_str());
    return Detach(loaded);
}

bool BkIsImageUsable(Gdiplus::Image* image)
{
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
    if (id > 0xFFFF || !BkResLoadData(static_cast<WORD>(id), "png", bytes))
        return nullptr;  // not remembered: the next call tries again
    std::unique_ptr<Gdiplus::Image> image = BkDecodeImage(bytes);
    if (!image)
        image = EmptyImage();
    return (m_images[id] = std::move(image)).get();
}

Gdiplus::Image* BkPngPool::GetDpiPng(UINT id, double* rate)
{
    auto found = m_dpiImages.find(id);
    if (found != m_dpiImages.end()) {
        if (rate)
            *rate = m_dpiRates[id];
        return found->second.get();
    }
    BkResBuffer bytes;
    double fileRate = 1.0;
    if (id > 0xFFFF || !BkResLoadScaledPng(static_cast<WORD>(id), bytes, fileRate))
        return nullptr;
    std::unique_ptr<Gdiplus::Image> image = BkDecodeImage(bytes);
    if (!image)
        return nullptr;  // an undecodable file: the embedded image is used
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
    if (id > 0xFFFF || !BkResLoadBitmap(static_cast<WORD>(id), bitmap))
        return nullptr;
    return (m_bitmaps[id] = CBkHBitmap(bitmap)).get();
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
            image = BkDecodeImageFile(m_baseDir + file);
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
