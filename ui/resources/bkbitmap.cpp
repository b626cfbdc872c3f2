/*
 * Owns one 32-bit pixel surface that GDI reaches through a bitmap handle and this code through a
 * pointer into the same memory. Create is the one place that allocates it; the image loaders and
 * CopyOf call it first and then fill the pixels. Handle, pointer and size are set and cleared
 * together. GDI may batch its drawing, so GdiFlush comes before direct access to pixels it could
 * have touched. Drawing to a device context goes through one alpha-blend helper.
 */
#include "ui/resources/bkbitmap.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkninegrid.h"

namespace BkWin {

namespace {

bool Blend(HDC dest, int x, int y, int width, int height, HDC source, int srcX, int srcY, int srcWidth,
           int srcHeight, BYTE alpha)
{
    BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
    return ::GdiAlphaBlend(dest, x, y, width, height, source, srcX, srcY, srcWidth, srcHeight, blend) !=
           FALSE;
}

}  // namespace

// m_bits points into the section that m_bitmap owns, so handle and pointer move together and the
// source is left with no pixels and a zero size.
CBkBitmap::CBkBitmap(CBkBitmap&& other) noexcept
    : m_bitmap(std::move(other.m_bitmap)),
      m_bits(std::exchange(other.m_bits, nullptr)),
      m_width(std::exchange(other.m_width, 0)),
      m_height(std::exchange(other.m_height, 0))
{
}

CBkBitmap& CBkBitmap::operator=(CBkBitmap&& other) noexcept
{
    if (this != &other) {
        m_bitmap = std::move(other.m_bitmap);
        m_bits = std::exchange(other.m_bits, nullptr);
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
    }
    return *this;
}

bool CBkBitmap::Create(int width, int height)
{
    // Dropping the old surface first means that a failure below leaves the object empty rather
    // than holding the previous picture.
    Destroy();
    if (width <= 0 || height <= 0)
        return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // positive: bottom-up rows
    info.bmiHeader.biPlanes = 1;
    // At 4 bytes a pixel the rows need no padding, which lets ByteCount and IndexOf work from the
    // width alone.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    CBkHBitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits)
        return false;
    m_bitmap = std::move(bitmap);
    m_bits = static_cast<DWORD*>(bits);
    m_width = width;
    m_height = height;
    std::memset(m_bits, 0, ByteCount());
    return true;
}

bool CBkBitmap::CreateFromImage(Gdiplus::Image* image)
{
    if (!image)
        return false;
    const int width = static_cast<int>(image->GetWidth());
    const int height = static_cast<int>(image->GetHeight());
    if (!Create(width, height))
        return false;
    Gdiplus::Bitmap surface = GetGdiPlusView();
    Gdiplus::Graphics graphics(&surface);
    graphics.DrawImage(image, Gdiplus::Rect(0, 0, width, height), 0, 0, width, height, Gdiplus::UnitPixel);
    return true;
}

bool CBkBitmap::CreateScaled(Gdiplus::Image* image, float scale, int subWidth)
{
    if (!image)
        return false;
    const int w = static_cast<int>(image->GetWidth());
    const int h = static_cast<int>(image->GetHeight());
    int targetWidth = static_cast<int>(static_cast<double>(w) * scale);
    const int targetHeight = static_cast<int>(static_cast<double>(h) * scale);
    int n = 1;
    if (subWidth > 0 && w > 0 && w >= subWidth) {
        n = w / subWidth;
        // Rounded up so that the states share one whole width. A strip 30 wide with subWidth 10
        // and scale 1.25 gives n = 3 and a truncated width of 37, then (37 + 2) / 3 * 3 = 39,
        // which is 13 for each state.
        targetWidth = (targetWidth + n - 1) / n * n;
    }
    if (!Create(targetWidth, targetHeight))
        return false;

    // Edge pixels repeat instead of fading into transparency outside the image.
    Gdiplus::ImageAttributes edges;
    edges.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    if (scale == 1.0f || n == 1) {
        Gdiplus::Bitmap surface = GetGdiPlusView();
        Gdiplus::Graphics graphics(&surface);
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
        graphics.DrawImage(image, Gdiplus::Rect(0, 0, targetWidth, targetHeight), 0, 0, w, h,
                           Gdiplus::UnitPixel, &edges);
        return true;
    }
    // Indexed formats cannot be drawn into; they become 32-bit ARGB.
    Gdiplus::PixelFormat format = image->GetPixelFormat();
    if (Gdiplus::IsIndexedPixelFormat(format) || Gdiplus::GetPixelFormatSize(format) == 0)
        format = PixelFormat32bppARGB;
    // The loop below clones by rectangle, which a Bitmap offers and a plain Image does not, so the
    // image is first drawn into one.
    Gdiplus::Bitmap plain(w, h, format);
    {
        Gdiplus::Graphics copy(&plain);
        copy.Clear(Gdiplus::Color(0, 255, 255, 255));
        copy.DrawImage(image, Gdiplus::Rect(0, 0, w, h), 0, 0, w, h, Gdiplus::UnitPixel);
    }
    // Each state image is cut out and scaled on its own, so neighbouring
    // states never bleed into each other at the seams. Every state is scaled
    // at the origin of a bitmap of its own and its rows copied into place, so
    // the seams do not depend on how GDI+ rounds a destination offset.
    const int sourceStep = w / n;
    const int targetStep = targetWidth / n;
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<Gdiplus::Bitmap> part(plain.Clone(i * sourceStep, 0, sourceStep, h, format));
        // A skipped state keeps the zeroed pixels from Create, so it shows as transparent and the
        // call still succeeds.
        if (!part || part->GetLastStatus() != Gdiplus::Ok)
            continue;
        Gdiplus::Bitmap scaledPart(targetStep, targetHeight, PixelFormat32bppPARGB);
        {
            // The enclosing block ends this Graphics before LockBits, so that GDI+ has finished
            // with the bitmap when its pixels are read.
            Gdiplus::Graphics partGraphics(&scaledPart);
            partGraphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
            partGraphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
            partGraphics.DrawImage(part.get(), Gdiplus::Rect(0, 0, targetStep, targetHeight), 0, 0, sourceStep, h,
                                   Gdiplus::UnitPixel, &edges);
        }
        Gdiplus::BitmapData pixels{};
        Gdiplus::Rect whole(0, 0, targetStep, targetHeight);
        if (scaledPart.LockBits(&whole, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &pixels) != Gdiplus::Ok)
            continue;
        for (int y = 0; y < targetHeight; ++y) {
            const BYTE* row = static_cast<const BYTE*>(pixels.Scan0) + static_cast<ptrdiff_t>(y) * pixels.Stride;
            // Source rows advance top-down by Stride, while IndexOf turns y into its bottom-up
            // position; state i starts i * targetStep pixels into the row.
            DWORD* target = m_bits + IndexOf(i * targetStep, y);
            std::memcpy(target, row, static_cast<size_t>(targetStep) * 4);
        }
        scaledPart.UnlockBits(&pixels);
    }
    return true;
}

Gdiplus::Bitmap CBkBitmap::GetGdiPlusView() const
{
    // Row y = 0 is stored last: start at it and walk memory backwards.
    ::GdiFlush();
    BYTE* firstRow = reinterpret_cast<BYTE*>(m_bits + IndexOf(0, 0));
    // With width 4 and height 3, row 0 starts at index 8, and the stride of -16 bytes leads to
    // rows 1 and 2 at indexes 4 and 0. The returned bitmap borrows this memory and does not free
    // it.
    return Gdiplus::Bitmap(m_width, m_height, -m_width * 4, PixelFormat32bppPARGB, firstRow);
}

bool CBkBitmap::CopyOf(const CBkBitmap& source)
{
    if (source.IsEmpty()) {
        Destroy();
        return true;
    }
    // Create frees this object's pixels before the copy, so source must be a different object.
    if (!Create(source.m_width, source.m_height))
        return false;
    ::GdiFlush();
    std::memcpy(m_bits, source.m_bits, ByteCount());
    return true;
}

bool CBkBitmap::CopyFrom(const CBkBitmap& source, int width, int height)
{
    if (IsEmpty() || source.IsEmpty())
        return false;
    CBkBitmapDC dest(m_bitmap.get());
    CBkBitmapDC src(source.m_bitmap.get());
    // This blends rather than replaces: what the surface already holds shows through wherever the
    // source is not opaque.
    const bool ok = Blend(dest.get(), 0, 0, width, height, src.get(), 0, 0, source.m_width,
                          source.m_height, 255);
    ::GdiFlush();
    return ok;
}

void CBkBitmap::Destroy() noexcept
{
    m_bitmap.reset();
    m_bits = nullptr;
    m_width = 0;
    m_height = 0;
}

void CBkBitmap::Clear() noexcept
{
    if (m_bits) {
        ::GdiFlush();
        std::memset(m_bits, 0, ByteCount());
    }
}

namespace {

// Zero could not serve as the marker: GDI drawing pure black also stores 0, and those pixels have
// to become opaque.
constexpr DWORD kUntouchedMarker = 0x00010203;

}  // namespace

void CBkBitmap::ForEachPixel(const RECT& rect, void (*change)(DWORD& pixel)) noexcept
{
    const RECT bounds = {0, 0, m_width, m_height};
    RECT area;
    // An empty bitmap or a rectangle wholly outside it ends here; otherwise area lies inside the
    // surface and the loops need no bounds checks.
    if (!m_bits || !::IntersectRect(&area, &rect, &bounds))
        return;
    ::GdiFlush();
    for (int y = area.top; y < area.bottom; ++y) {
        DWORD* row = m_bits + IndexOf(0, y);
        std::for_each(row + area.left, row + area.right, change);
    }
}

void CBkBitmap::MarkUntouched(const RECT& rect) noexcept
{
    ForEachPixel(rect, [](DWORD& pixel) { pixel = kUntouchedMarker; });
}

void CBkBitmap::RestoreGdiAlpha(const RECT& rect) noexcept
{
    ForEachPixel(rect, [](DWORD& pixel) {
        // The marker has alpha 0 too, so it must be tested first or untouched pixels would turn
        // opaque. Thus 0x00010203 becomes 0, GDI's red 0x00FF0000 becomes 0xFFFF0000, and a
        // blended 0x80400000 stays as it is.
        if (pixel == kUntouchedMarker)
            pixel = 0;
        else if ((pixel & 0xFF000000) == 0)
            pixel |= 0xFF000000;
    });
}

DWORD CBkBitmap::GetPixel(int x, int y) const noexcept
{
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    ::GdiFlush();
    return m_bits[IndexOf(x, y)];
}

void CBkBitmap::SetPixel(int x, int y, DWORD argb) noexcept
{
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    ::GdiFlush();
    m_bits[IndexOf(x, y)] = argb;
}

bool CBkBitmap::Draw(HDC dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                     int srcHeight, BYTE alpha) const
{
    if (IsEmpty() || !dc)
        return false;
    // Never beyond the right or bottom edge, never below 0.
    srcWidth = std::max(0, std::min(srcWidth, m_width - srcX));
    // On a bitmap 100 high, srcY 90 with srcHeight 20 leaves 10 rows, still stretched over the
    // full height; srcY 120 leaves 0.
    srcHeight = std::max(0, std::min(srcHeight, m_height - srcY));
    if (srcWidth == 0 || srcHeight == 0)
        return true;
    CBkBitmapDC source(m_bitmap.get());
    return Blend(dc, x, y, width, height, source.get(), srcX, srcY, srcWidth, srcHeight, alpha);
}

bool CBkBitmap::DrawNineGrid(HDC dc, const RECT& dest, const RECT& source, int left, int top, int right,
                             int bottom, BYTE alpha) const
{
    if (IsEmpty() || !dc)
        return false;
    CBkBitmapDC sourceDc(m_bitmap.get());
    ::GdiFlush();  // what GDI drew into the pixels is there before they are read
    BkForEachGridCell(BkCellRectOf(dest), BkCellRectOf(source), BkGridMargins{left, top, right, bottom},
                      [&](const BkCellRect& to, const BkCellRect& from) {
                          // Blending nothing leaves the target as it is; a shadow's
                          // empty middle stretched over the whole window took most
                          // of its first paint under Wine.
                          if (IsClear(from.x, from.y, from.width, from.height))
                              return;
                          Blend(dc, to.x, to.y, to.width, to.height, sourceDc.get(), from.x, from.y, from.width,
                                from.height, alpha);
                      });
    return true;
}

bool CBkBitmap::IsClear(int x, int y, int width, int height) const noexcept
{
    // False here means only that the area is not known to be clear, so DrawNineGrid still passes
    // such a cell to the blend instead of skipping it.
    if (!m_bits || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > m_width || y + height > m_height)
        return false;
    for (int row = y; row < y + height; ++row) {
        const DWORD* line = m_bits + IndexOf(x, row);
        for (int column = 0; column < width; ++column) {
            // The whole pixel is compared, not just its alpha: source-over adds the source colour,
            // so 0x00FF0000 would still change the target. The first such pixel ends the scan,
            // which keeps the test cheap for cells with content near their top.
            if (line[column] != 0)
                return false;
        }
    }
    return true;
}

}  // namespace BkWin
