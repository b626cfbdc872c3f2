// A 32-bit premultiplied-alpha DIB section with alpha-blend and nine-grid
// drawing; the surface that skins and elements blend from.
#pragma once

#include <windows.h>

#include <cstddef>

#include "base/bkhandle.h"
#include "ui/resources/bkgdiplus.h"

namespace BkWin {

class CBkBitmap {
public:
    CBkBitmap() noexcept = default;
    ~CBkBitmap() = default;
    CBkBitmap(const CBkBitmap&) = delete;
    CBkBitmap& operator=(const CBkBitmap&) = delete;
    CBkBitmap(CBkBitmap&& other) noexcept;
    CBkBitmap& operator=(CBkBitmap&& other) noexcept;

    // Drops any previous content and creates a zeroed (transparent) surface;
    // fails and stays empty for a non-positive size.
    bool Create(int width, int height);
    // A surface of the image's size with the image drawn 1:1 through GDI+.
    bool CreateFromImage(Gdiplus::Image* image);
    // The image scaled by `scale`; with a sub-image width each state image of
    // the strip is scaled on its own so neighbouring states never bleed.
    bool CreateScaled(Gdiplus::Image* image, float scale, int subWidth);
    // An independent copy (its own DIB section) of `source`.
    bool CopyOf(const CBkBitmap& source);
    // Blends the whole source onto this bitmap at (0, 0), stretched to the size.
    bool CopyFrom(const CBkBitmap& source, int width, int height);
    void Destroy() noexcept;
    void Clear() noexcept;

    bool IsEmpty() const noexcept { return !m_bitmap; }
    HBITMAP GetHandle() const noexcept { return m_bitmap.get(); }
    int GetWidth() const noexcept { return m_width; }
    int GetHeight() const noexcept { return m_height; }
    // Bottom-up rows: the row for y = 0 is stored last.
    DWORD* GetBits() const noexcept { return m_bits; }

    // GDI leaves alpha 0 in every pixel it draws, which per-pixel-alpha
    // presentation shows as fully transparent. Before drawing into `rect`,
    // MarkUntouched fills it with a marker (alpha 0, a near-black colour that
    // documents do not draw); afterwards RestoreGdiAlpha makes every pixel
    // still holding the marker transparent black (nothing drew it) and every
    // other pixel with alpha 0 opaque (GDI drew it). Pixels that alpha-aware
    // drawing blended have alpha above 0 and keep it; a fully transparent
    // source blends to the marker unchanged. Both clip `rect` to the bitmap.
    void MarkUntouched(const RECT& rect) noexcept;
    void RestoreGdiAlpha(const RECT& rect) noexcept;

    // Premultiplied ARGB at (x, y), top-down; outside reads 0 and writes nothing.
    DWORD GetPixel(int x, int y) const noexcept;
    void SetPixel(int x, int y, DWORD argb) noexcept;

    // Source-over blend with per-pixel and constant alpha. The source size is
    // clipped to the bitmap first (the destination is not), so clipping changes
    // the stretch factor; an empty clipped source draws nothing and succeeds.
    bool Draw(HDC dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
              int srcHeight, BYTE alpha) const;
    // Corners kept, edges stretched along one axis, centre along both.
    // Rectangles are left, top, right, bottom.
    bool DrawNineGrid(HDC dc, const RECT& dest, const RECT& source, int left, int top, int right,
                      int bottom, BYTE alpha) const;

    // A GDI+ bitmap over this surface's pixels (premultiplied ARGB), for GDI+
    // drawing that keeps the alpha channel. Valid while the surface exists.
    Gdiplus::Bitmap GetGdiPlusView() const;

private:
    // True when every pixel of the rectangle (inside the bitmap) is 0: fully
    // transparent, premultiplied, so blending it changes nothing.
    bool IsClear(int x, int y, int width, int height) const noexcept;
    // Applies `change` to every pixel of `rect` clipped to the bitmap.
    void ForEachPixel(const RECT& rect, void (*change)(DWORD& pixel)) noexcept;
    size_t ByteCount() const noexcept { return static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4; }
    // Where the pixel (x, y), counted top-down, is stored in the bottom-up rows.
    size_t IndexOf(int x, int y) const noexcept
    {
        return static_cast<size_t>(m_height - 1 - y) * static_cast<size_t>(m_width) + static_cast<size_t>(x);
    }

    CBkHBitmap m_bitmap;
    DWORD* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace BkWin
