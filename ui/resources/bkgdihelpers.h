// Conversions every drawing layer shares: framework colours (Win32 RGB values
// with "not set") into GDI+ colours, RECTs into GDI+ rectangles, and the
// colour matrix that fades a GDI+ image. The DC scopes are in bkgdiscope.h.
#pragma once

#include <windows.h>

#include "ui/resources/bkgdiplus.h"
#include "ui/resources/bkvalue.h"

namespace BkWin {

constexpr bool BkIsColorSet(COLORREF color) noexcept { return color != kBkColorNotSet; }

// A GDI+ colour from a Win32 RGB value (red in the low byte) and an alpha,
// which is clamped to 0-255.
Gdiplus::Color BkGdiPlusColor(COLORREF color, int alpha);

inline int BkRectWidth(const RECT& rect) noexcept { return rect.right - rect.left; }
inline int BkRectHeight(const RECT& rect) noexcept { return rect.bottom - rect.top; }
// The same rectangle as GDI+ takes it (x, y, width, height).
inline Gdiplus::Rect BkGdiPlusRect(const RECT& rect)
{
    return Gdiplus::Rect(rect.left, rect.top, BkRectWidth(rect), BkRectHeight(rect));
}

// Gives `attributes` an identity colour matrix for bitmaps whose alpha row
// scales by `factor` (above 1 draws opaque).
void BkSetAlphaMatrix(Gdiplus::ImageAttributes& attributes, float factor);

// The ellipsis of DrawText flags (`textmode`) as the trimming of a GDI+ string
// format; the last one set wins, as the flags are tested in this order.
void BkSetEllipsisTrimming(Gdiplus::StringFormat& format, UINT textFormat);

}  // namespace BkWin
