/*
 * Stateless helpers that turn GDI colours and DrawText flags into their GDI+ counterparts.
 */
#include "ui/resources/bkgdihelpers.h"

#include <algorithm>

namespace BkWin {

Gdiplus::Color BkGdiPlusColor(COLORREF color, int alpha)
{
    return Gdiplus::Color(static_cast<BYTE>(std::clamp(alpha, 0, 255)), GetRValue(color), GetGValue(color),
                          GetBValue(color));
}

void BkSetAlphaMatrix(Gdiplus::ImageAttributes& attributes, float factor)
{
    Gdiplus::ColorMatrix matrix = {};
    for (int i = 0; i < 5; ++i)
        matrix.m[i][i] = 1.0f;
    // Scales the source alpha alone: at 0.5 an alpha of 200 becomes 100 and the colours stay as
    // they are.
    matrix.m[3][3] = factor;
    attributes.SetColorMatrix(&matrix, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeBitmap);
}

void BkSetEllipsisTrimming(Gdiplus::StringFormat& format, UINT textFormat)
{
    // With none of the three flags set, the format keeps the trimming it came with.
    if (textFormat & DT_END_ELLIPSIS)
        format.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
    if (textFormat & DT_WORD_ELLIPSIS)
        format.SetTrimming(Gdiplus::StringTrimmingEllipsisWord);
    if (textFormat & DT_PATH_ELLIPSIS)
        format.SetTrimming(Gdiplus::StringTrimmingEllipsisPath);
}

}  // namespace BkWin
