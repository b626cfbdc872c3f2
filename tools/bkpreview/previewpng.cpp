/*
 * Converts a bottom-up 32-bit pixel buffer to top-down rows with straight or opaque alpha and
 * saves it through GDI+. WritePng starts GDI+, checks its input, converts into a buffer of its own
 * and then looks up the encoder; the caller's bits are only read.
 */
#include "tools/bkpreview/previewpng.h"

#include <algorithm>
#include <vector>

#include "ui/resources/bkgdiplus.h"

namespace BkPreview {

namespace {

// `clsid` is written only when the result is true.
bool FindPngEncoder(CLSID& clsid)
{
    UINT count = 0;
    UINT bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0)
        return false;
    // Sized in bytes, not in count entries, because GDI+ puts the strings the entries point to in
    // the same block.
    std::vector<BYTE> buffer(bytes);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, bytes, encoders) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i) {
        if (encoders[i].MimeType && std::wstring(encoders[i].MimeType) == L"image/png") {
            clsid = encoders[i].Clsid;
            return true;
        }
    }
    return false;
}

// Premultiplied to straight alpha; fully transparent pixels keep no colour.
DWORD Unpremultiply(DWORD pixel)
{
    const DWORD alpha = pixel >> 24;
    if (alpha == 255)
        return pixel;
    if (alpha == 0)
        return 0;
    // Adding alpha / 2 rounds to nearest: value 64 at alpha 128 gives (16320 + 64) / 128 = 128.
    // The limit of 255 catches a channel larger than its alpha, which would otherwise spill into
    // the next one.
    auto channel = [alpha](DWORD value) { return std::min<DWORD>(255, (value * 255 + alpha / 2) / alpha); };
    return (alpha << 24) | (channel((pixel >> 16) & 0xFF) << 16) | (channel((pixel >> 8) & 0xFF) << 8) |
           channel(pixel & 0xFF);
}

}  // namespace

bool WritePng(const std::wstring& path, const DWORD* bits, int width, int height, bool perPixelAlpha,
              std::wstring& error)
{
    if (!BkWin::BkGdiPlusStartup()) {
        error = L"GDI+ does not start";
        return false;
    }
    if (!bits || width <= 0 || height <= 0) {
        error = L"the window has no client area to render";
        return false;
    }
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Row 0 of the target comes from row height - 1 of the source.
        const DWORD* source = bits + static_cast<size_t>(height - 1 - y) * width;
        DWORD* target = pixels.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x)
            target[x] = perPixelAlpha ? Unpremultiply(source[x]) : (source[x] | 0xFF000000);
    }
    // The bitmap uses this memory without copying it, so `pixels` must outlive `image`.
    Gdiplus::Bitmap image(width, height, width * 4, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(pixels.data()));
    CLSID png;
    if (image.GetLastStatus() != Gdiplus::Ok || !FindPngEncoder(png)) {
        error = L"no PNG encoder";
        return false;
    }
    const Gdiplus::Status status = image.Save(path.c_str(), &png, nullptr);
    if (status != Gdiplus::Ok) {
        error = path + L": cannot write the PNG file (GDI+ status " + std::to_wstring(status) + L")";
        return false;
    }
    return true;
}

}  // namespace BkPreview
