/*
 * Does the painting that the skin classes share: solid fills, gradients, and blended cells, tiles
 * and stretched pieces of a bitmap. BkDrawPieces and BkDrawStripState work out their cells and
 * pass them to BkBlendCell, which drops the empty ones. BkSkinGeometry collects the measures from
 * the attributes, and PiecesOf turns them into the layout that BkDrawPieces takes; a caller can
 * adjust that layout in between. No drawing state is kept from one call to the next.
 */
#include "ui/resources/bkskindraw.h"

#include <algorithm>

#include "base/bkhandle.h"
#include "ui/resources/bkattributes.h"
#include "ui/resources/bkgdihelpers.h"
#include "ui/resources/bkvalue.h"

namespace BkWin {

namespace {

using GradientFillFn = BOOL(WINAPI*)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);

TRIVERTEX Vertex(int x, int y, COLORREF color)
{
    TRIVERTEX vertex{};
    vertex.x = x;
    vertex.y = y;
    // The channels of a TRIVERTEX are 16 bits wide, so the byte goes into the upper half: 0xEE
    // becomes 0xEE00.
    vertex.Red = static_cast<COLOR16>(GetRValue(color) << 8);
    vertex.Green = static_cast<COLOR16>(GetGValue(color) << 8);
    vertex.Blue = static_cast<COLOR16>(GetBValue(color) << 8);
    vertex.Alpha = 0;
    return vertex;
}

}  // namespace

void BkBlendCell(const CBkBitmap& bitmap, HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                 BYTE alpha)
{
    // Callers subtract margins without checking the result. A rectangle 10 wide with margins of 8
    // and 8 asks for a middle of -6, which ends here. An empty source is dropped as well.
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return;
    bitmap.Draw(dc, x, y, w, h, sx, sy, sw, sh, alpha);
}

void BkBlendCell(const CBkBitmap& bitmap, HDC dc, const RECT& dest, const RECT& source, BYTE alpha)
{
    BkBlendCell(bitmap, dc, dest.left, dest.top, BkRectWidth(dest), BkRectHeight(dest), source.left, source.top,
                BkRectWidth(source), BkRectHeight(source), alpha);
}

void BkDrawTiled(const CBkBitmap& bitmap, HDC dc, const RECT& rect, BYTE alpha)
{
    const int w = bitmap.GetWidth();
    const int h = bitmap.GetHeight();
    // Also keeps the loops below finite, since a step of 0 would never reach the edge.
    if (w <= 0 || h <= 0)
        return;
    // A copy that would cross the right or bottom edge is left out, not cut: an image 30 wide in a
    // width of 100 lands at 0, 30 and 60, and the last 10 pixels stay as they were.
    for (int y = rect.top; y + h <= rect.bottom; y += h)
        for (int x = rect.left; x + w <= rect.right; x += w)
            bitmap.Draw(dc, x, y, w, h, 0, 0, w, h, alpha);
}

int BkStripStateIndex(int state, int count)
{
    // The cast turns -1 into 4294967295, which gives state 3 of 4 but state 0 of 3. A count of 0
    // must not reach the modulo.
    return count > 0 ? static_cast<int>(static_cast<unsigned>(state) % static_cast<unsigned>(count)) : state;
}

void BkDrawStripState(const CBkBitmap& strip, HDC dc, const RECT& rect, int subWidth, int state, BYTE alpha)
{
    if (subWidth <= 0)
        return;
    const int height = strip.GetHeight();
    // Only whole cells count: a strip 100 wide with a subwidth of 30 has 3 states, so state 4
    // draws cell 1.
    const int index = BkStripStateIndex(state, strip.GetWidth() / subWidth);
    BkBlendCell(strip, dc, rect.left, rect.top, subWidth, height, subWidth * index, 0, subWidth, height, alpha);
}

void BkFillSolid(HDC dc, const RECT& rect, COLORREF color)
{
    // A colour that is not set means "leave the background alone", so callers pass optional
    // colours without testing them.
    if (!BkIsColorSet(color) || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    CBkBrush brush(::CreateSolidBrush(color));
    if (brush)
        ::FillRect(dc, &rect, brush.get());
}

void BkGradientFill(HDC dc, const RECT& rect, COLORREF from, COLORREF to, bool vertical)
{
    if (!BkIsColorSet(from) || !BkIsColorSet(to) || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    CBkLibrary msimg(::LoadLibraryW(L"msimg32.dll"));
    if (!msimg)
        return;
    auto gradientFill = reinterpret_cast<GradientFillFn>(
        reinterpret_cast<void*>(::GetProcAddress(msimg.get(), "GradientFill")));
    if (!gradientFill)
        return;
    TRIVERTEX vertices[2] = {Vertex(rect.left, rect.top, from), Vertex(rect.right, rect.bottom, to)};
    // Indices into `vertices`: the upper-left corner first, the lower-right one second.
    GRADIENT_RECT mesh{0, 1};
    gradientFill(dc, vertices, 2, &mesh, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

void BkDrawPieces(const CBkBitmap& bitmap, HDC dc, const RECT& rect, const BkPieceLayout& p)
{
    const int w0 = rect.right - rect.left;
    const int h0 = rect.bottom - rect.top;
    const int g = p.imageWidth;
    const int h = p.imageHeight;
    const int hmin = std::min(h0, h);
    // Limits the source of the middle so that it is enlarged but not squeezed. With an image 100
    // wide and side margins of 10, a rectangle 200 wide stretches 80 source pixels over 180, while
    // one 60 wide copies 40 pixels onto 40.
    const int wmin = std::min(g, w0);
    const int columnHeight = p.fullHeight ? h0 : hmin;
    const int L = p.left, R = p.right, T = p.top, B = p.bottom;

    // A left margin makes the first piece a column; the top margin makes it a row only when the
    // left one is 0. The last piece chooses between right and bottom in the same way.
    if (L)
        BkBlendCell(bitmap, dc, rect.left, rect.top, L, columnHeight, p.x0, p.y0, L, h0, p.alpha);
    else if (T)
        BkBlendCell(bitmap, dc, rect.left, rect.top, w0, T, p.x0, p.y0, w0, T, p.alpha);

    // The first matching branch decides: fillMiddle overrides the top and bottom margins, and
    // these override tiling, so `middle_tile` takes effect only when both are 0.
    if (p.fillMiddle) {
        BkBlendCell(bitmap, dc, rect.left + L, rect.top, w0 - R - L, h0, p.x0 + L, p.y0, wmin - R - L, h0, p.alpha);
    } else if (T || B) {
        BkBlendCell(bitmap, dc, rect.left + L, rect.top + T, w0 - R - L, h0 - B - T, p.x0 + L, p.y0 + T,
                    wmin - R - L, std::min(h, h0) - B - T, p.alpha);
    } else if (p.middleTile) {
        // The repeated part is the image without its side margins. An image 50 wide with margins
        // of 10 gives tiles of 30, and a middle 100 wide is covered by 30, 30, 30 and 10.
        const int tile = p.tileWidth - R - L;
        int x = rect.left + L;
        int remaining = w0 - R - L;
        // When the margins use up the whole image, `tile` is not positive and the loop could not
        // advance, hence the first condition.
        while (tile > 0 && remaining > 0) {
            const int width = std::min(tile, remaining);  // the last tile is cut, not squeezed
            BkBlendCell(bitmap, dc, x, rect.top, width, columnHeight, p.x0 + L, p.y0, width, h0, p.alpha);
            x += width;
            remaining -= width;
        }
    } else if (p.fullHeight) {
        BkBlendCell(bitmap, dc, rect.left + L, rect.top, w0 - R - L, h0, p.x0 + L, p.y0,
                    std::min(w0, g - R - L), std::min(h0, h - p.y0), p.alpha);
    } else {
        BkBlendCell(bitmap, dc, rect.left + L, rect.top, w0 - R - L, hmin, p.x0 + L, p.y0, wmin - R - L, h0,
                    p.alpha);
    }

    // Placed from the far edge of the rectangle and drawn last. With a width of 15 and side
    // margins of 10 the middle vanishes and this piece covers the last 5 pixels of the first.
    if (R)
        BkBlendCell(bitmap, dc, rect.right - R, rect.top, R, columnHeight, g - R, p.y0, R, h0, p.alpha);
    else if (B)
        BkBlendCell(bitmap, dc, rect.left, rect.bottom - B, w0, B, p.x0, h - B, w0, B, p.alpha);
}

bool BkSkinGeometry::SetAttribute(const std::string& name, const std::string& value)
{
    using Row = BkAttributeRow<BkSkinGeometry>;
    static const Row kRows[] = {
        {"subwidth", &BkSkinGeometry::subWidth, BkReadDecimal, 0,
         "width of one state image (0: the whole image is one state)"},
        {"left", &BkSkinGeometry::left, BkReadDecimal, 0,
         "x of the used area inside the image"},
        {"top", &BkSkinGeometry::top, BkReadDecimal, 0, "y of the used area inside the image"},
        {"margin_left", &BkSkinGeometry::marginLeft, BkReadDecimal, 0,
         "fixed left border of the nine-grid"},
        {"margin_right", &BkSkinGeometry::marginRight, BkReadDecimal, 0,
         "fixed right border of the nine-grid"},
        {"margin_top", &BkSkinGeometry::marginTop, BkReadDecimal, 0,
         "fixed top border of the nine-grid"},
        {"margin_bottom", &BkSkinGeometry::marginBottom, BkReadDecimal, 0,
         "fixed bottom border of the nine-grid"},
        {"middle_tile", &BkSkinGeometry::middleTile, BkReadDecimal, 0,
         "non-zero: the middle part is tiled instead of stretched"},
        {"flip", &BkSkinGeometry::flip, BkReadDecimal, 0,
         "non-zero: a `png` skin draws the image mirrored left to right"},
    };
    // A negative result means that no row has this name, so the caller can go on to its own
    // attributes.
    return BkApplyAttributeRow(kRows, *this, name, value, true).result >= 0;
}

// Describes the whole image as one state. `subWidth` and `flip` are not carried over, and
// fullHeight, fillMiddle and alpha keep their defaults, so a caller that wants one state cell or
// another alpha has to change the layout itself.
BkPieceLayout BkSkinGeometry::PiecesOf(const CBkBitmap& bitmap) const
{
    BkPieceLayout layout;
    layout.imageWidth = bitmap.GetWidth();
    layout.imageHeight = bitmap.GetHeight();
    layout.tileWidth = bitmap.GetWidth();
    layout.x0 = left;
    layout.y0 = top;
    layout.left = marginLeft;
    layout.top = marginTop;
    layout.right = marginRight;
    layout.bottom = marginBottom;
    layout.middleTile = middleTile != 0;
    return layout;
}

void BkMakeGray(CBkBitmap& bitmap)
{
    DWORD* pixels = bitmap.GetBits();
    if (!pixels)
        return;
    ::GdiFlush();
    // GDI batches its drawing; the flush above completes it before the pixels are touched
    // directly.
    const size_t count = static_cast<size_t>(bitmap.GetWidth()) * static_cast<size_t>(bitmap.GetHeight());
    for (size_t i = 0; i < count; ++i) {
        const DWORD pixel = pixels[i];
        if (pixel == 0)
            continue;
        const DWORD r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        // The weights add up to 100, so grey never exceeds the largest channel and the pixel stays
        // validly premultiplied. Opaque red 0xFFFF0000 gives 7650 / 100 = 76, stored as
        // 0xFF4C4C4C. A second pass changes nothing.
        const DWORD grey = (r * 30 + g * 59 + b * 11) / 100;
        pixels[i] = (pixel & 0xFF000000) | (grey << 16) | (grey << 8) | grey;
    }
}

}  // namespace BkWin
