// Drawing helpers shared by the skin classes.
#pragma once

#include <windows.h>

#include <string>

#include "ui/resources/bkbitmap.h"

namespace BkWin {

// Blends (sx, sy, sw, sh) of the bitmap into (x, y, w, h); cells with an empty
// destination are skipped.
void BkBlendCell(const CBkBitmap& bitmap, HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                 BYTE alpha);
void BkBlendCell(const CBkBitmap& bitmap, HDC dc, const RECT& dest, const RECT& source, BYTE alpha);
// Whole copies of the bitmap in columns from the left and rows from the top
// while a whole copy still fits.
void BkDrawTiled(const CBkBitmap& bitmap, HDC dc, const RECT& rect, BYTE alpha);
// A state of a strip of `count` state images: the state taken as an unsigned
// number (so -1 is a state like any other) modulo the count; unchanged for
// a strip narrower than one state image.
int BkStripStateIndex(int state, int count);
// That state image of a strip cut every `subWidth` pixels, blended at its
// natural size at the rectangle's top-left.
void BkDrawStripState(const CBkBitmap& strip, HDC dc, const RECT& rect, int subWidth, int state, BYTE alpha);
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
    // The middle alone is stretched (no nine-grid row, no tiles) over the
    // rectangle's full height; the other pieces stay as they are.
    bool fillMiddle = false;
    BYTE alpha = 255;
};
void BkDrawPieces(const CBkBitmap& bitmap, HDC dc, const RECT& rect, const BkPieceLayout& layout);

// The strip and nine-grid measures that the `png`, `skinpng` and `skinjpg`
// skins read under the same attribute names; decimal, 0 by default.
struct BkSkinGeometry {
    int subWidth = 0;      // `subwidth`: width of one state image; 0 a single image
    int left = 0;          // `left`, `top`: origin of the used area in the image
    int top = 0;
    int marginLeft = 0;    // `margin_left`, `margin_right`, `margin_top`,
    int marginRight = 0;   // `margin_bottom`: the fixed borders
    int marginTop = 0;
    int marginBottom = 0;
    int middleTile = 0;    // `middle_tile`: the middle is tiled, not stretched
    int flip = 0;          // `flip`

    // Takes the attribute when it is one of these; false for any other name.
    bool SetAttribute(const std::string& name, const std::string& value);
    // The pieces of these measures over the whole of `bitmap`.
    BkPieceLayout PiecesOf(const CBkBitmap& bitmap) const;
};

// A grey rendition of premultiplied pixels: grey = (r*30 + g*59 + b*11) / 100,
// alpha kept; zero pixels stay zero.
void BkMakeGray(CBkBitmap& bitmap);

}  // namespace BkWin
