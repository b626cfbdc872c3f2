// Drawing helpers shared by the skin classes.
#pragma once

#include <windows.h>

#include "ui/resources/bkbitmap.h"

namespace BkWin {

// Blends (sx, sy, sw, sh) of the bitmap into (x, y, w, h); cells with an empty
// destination are skipped.
void BkBlendCell(const CBkBitmap& bitmap, HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                 BYTE alpha);
void BkFillSolid(HDC dc, const RECT& rect, COLORREF color);
// Two-vertex gradient through msimg32's GradientFill, looked up at each use;
// nothing is drawn when it is missing.
void BkGradientFill(HDC dc, const RECT& rect, COLORREF from, COLORREF to, bool vertical);

// The piece rule of the image skins without sub-images: first piece, middle
// (stretched, nine-grid row or tiled) and last piece, from a premultiplied copy.
struct BkPieceLayout {
    int imageWidth = 0;   // g: sub-image width or image width
    int imageHeight = 0;  // h
    int tileWidth = 0;    // width of the whole image, for middle tiles
    int x0 = 0, y0 = 0;
    int left = 0, top = 0, right = 0, bottom = 0;  // margins
    bool middleTile = false;
    // Normal skins give every piece the rectangle's full height and clip the
    // stretched middle's source to what the image holds.
    bool fullHeight = false;
    BYTE alpha = 255;
};
void BkDrawPieces(const CBkBitmap& bitmap, HDC dc, const RECT& rect, const BkPieceLayout& layout);

// A grey rendition of premultiplied pixels: grey = (r*30 + g*59 + b*11) / 100,
// alpha kept; zero pixels stay zero.
void BkMakeGray(CBkBitmap& bitmap);

}  // namespace BkWin
