/*
 * Paints skins from a bitmap named by resource id, either whole or as one cell of a strip of state
 * images. Prepare has to run before drawing, as it fetches the bitmap from the pool; until then
 * the drawing methods return at once. Image pixels reach the DC through CBkImage::BlitPart, which
 * clips the source and picks the copy method from the mode. The frame and horizontal-extend skins
 * hold an image object, pass it the attributes it knows, and stretch a one-pixel row or column of
 * it between fixed parts.
 */
#include "ui/resources/bkskinimage.h"

#include <algorithm>

#include "base/bkhandle.h"
#include "ui/resources/bkattributes.h"
#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkimagepool.h"
#include "ui/resources/bkskindraw.h"

namespace BkWin {

SIZE CBkImage::GetBitmapSize() const
{
    BITMAP info{};
    // Without a bitmap the size is zero, and BlitPart then finds no source left to draw.
    if (!m_bitmap || ::GetObjectW(m_bitmap, sizeof(info), &info) == 0)
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

void CBkImage::LoadBitmapOnce()
{
    if (m_loaded)
        return;
    // Marks the attempt, not its success: BkSkinTable::GetSkin calls Prepare at each lookup, and a
    // bitmap that cannot be had is not requested again each time.
    m_loaded = true;
    if (m_srcSet)
        m_bitmap = BkBmpPool::Instance().GetBmp(m_src);
}

// Runs at the first draw in alpha mode, not in Prepare. On failure m_premultiplied is left empty,
// which BlitPart takes as nothing to draw.
void CBkImage::MakePremultipliedOnce(const SIZE& size) const
{
    if (m_premultipliedMade)
        return;
    // Set before the work starts, so a bitmap that cannot be converted costs one attempt and not
    // one per draw.
    m_premultipliedMade = true;
    BITMAP info{};
    ::GetObjectW(m_bitmap, sizeof(info), &info);
    // Only 32-bit bitmaps carry an alpha channel.
    if (info.bmBitsPixel != 32 || !m_premultiplied.Create(size.cx, size.cy))
        return;
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(header.bmiHeader);
    header.bmiHeader.biWidth = size.cx;
    header.bmiHeader.biHeight = size.cy;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    CBkClientDC screen(nullptr);
    // GetDIBits returns the number of rows it copied. Anything but the full height discards the
    // copy, so a partly filled one is never drawn.
    if (::GetDIBits(screen.get(), m_bitmap, 0, size.cy, m_premultiplied.GetBits(), &header, DIB_RGB_COLORS) !=
        size.cy) {
        m_premultiplied.Destroy();
        return;
    }
    DWORD* pixels = m_premultiplied.GetBits();
    for (size_t i = 0, n = static_cast<size_t>(size.cx) * size.cy; i < n; ++i) {
        const DWORD p = pixels[i];
        const DWORD a = p >> 24;
        // Blending with per-pixel alpha expects channels already multiplied by it. A red of 200 at
        // alpha 128 becomes 25600 / 255 = 100, and a pixel with alpha 0 becomes 0 throughout.
        const DWORD r = ((p >> 16) & 0xFF) * a / 255;
        const DWORD g = ((p >> 8) & 0xFF) * a / 255;
        const DWORD b = (p & 0xFF) * a / 255;
        pixels[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

// Takes a destination and a source rectangle, both as position and size. The source is cut to the
// bitmap but the destination keeps its size, so a cut source is stretched over all of w by h.
void CBkImage::BlitPart(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh) const
{
    if (!m_bitmap || !dc || w <= 0 || h <= 0)
        return;
    const SIZE size = GetBitmapSize();
    // A state beyond the strip ends here: with cells 30 wide in a bitmap 90 wide, state 3 starts
    // at 90, leaves a width of 0 and draws nothing.
    sw = std::min<int>(sw, size.cx - sx);
    sh = std::min<int>(sh, size.cy - sy);
    if (sx < 0 || sy < 0 || sw <= 0 || sh <= 0)
        return;

    if (m_mode == Mode::kAlpha) {
        MakePremultipliedOnce(size);
        // There is no fallback to an opaque copy: in alpha mode a bitmap without 32 bits per pixel
        // stays invisible.
        if (!m_premultiplied.IsEmpty())
            m_premultiplied.Draw(dc, x, y, w, h, sx, sy, sw, sh, 255);
        return;
    }

    CBkBitmapDC source(m_bitmap);
    if (m_mode == Mode::kMask)
        ::GdiTransparentBlt(dc, x, y, w, h, source.get(), sx, sy, sw, sh, m_maskColor);
    else if (w == sw && h == sh)
        ::BitBlt(dc, x, y, w, h, source.get(), sx, sy, SRCCOPY);
    else
        ::StretchBlt(dc, x, y, w, h, source.get(), sx, sy, sw, sh, SRCCOPY);
}

int CBkImageSkin::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeChoice<Mode> kModes[] = {
        {"none", Mode::kNone}, {"mask", Mode::kMask}, {"alpha", Mode::kAlpha}};
    using Row = BkAttributeRow<CBkImageSkin>;
    static const Row kRows[] = {
        // An empty `src` names no bitmap, not bitmap 0.
        {"src",
         [](CBkImageSkin& s, const std::string& v, bool) {
             s.m_src = BkReadResourceId(v);
             s.m_srcSet = !v.empty();
             return true;
         },
         0, "resource id of the bitmap"},
        // Another mode keeps the one before.
        {"mode",
         [](CBkImageSkin& s, const std::string& v, bool) {
             BkPickChoice(v, kModes, s.m_mode);
             return true;
         },
         0, BkChoicesOf(kModes), "how the bitmap is made transparent"},
        {"maskcolor", &CBkImageSkin::m_maskColor, BkReadHexColor, 0, "colour that is left out when `mode` is mask"},
        {"subwidth", &CBkImageSkin::m_subWidth, BkReadDecimal, 0,
         "width of one state image (0: the whole bitmap is one state)"},
        {"stretch-x", &CBkImageSkin::m_stretchX, BkReadDecimal, 0,
         "width the state image is drawn stretched to, with `stretch-y`"},
        {"stretch-y", &CBkImageSkin::m_stretchY, BkReadDecimal, 0, "height the state image is drawn stretched to, with `stretch-x`"},
    };
    const int handled = CBkSkinBase::SetAttribute(name, value, loading);
    return handled >= 0 ? handled : BkApplyAttributeRow(kRows, *this, name, value, loading).result;
}

bool CBkImageSkin::Prepare()
{
    LoadBitmapOnce();
    // True even when no bitmap was found; the drawing code tests m_bitmap itself.
    return true;
}

SIZE CBkImageSkin::GetSkinSize()
{
    // The stretch size replaces the natural one, whatever `subwidth` says, because Draw uses it as
    // the destination size for each state.
    if (HasStretch())
        return SIZE{m_stretchX, m_stretchY};
    const SIZE size = GetBitmapSize();
    return SIZE{m_subWidth ? m_subWidth : size.cx, size.cy};
}

bool CBkImageSkin::IgnoreState()
{
    return m_subWidth == 0;
}

// Only the top-left corner of the rectangle is used; the size comes from the bitmap, `subwidth` or
// the stretch attributes, so the image may extend past the rectangle.
void CBkImageSkin::Draw(HDC dc, const RECT& rect, int state)
{
    if (!m_bitmap)
        return;
    const SIZE size = GetBitmapSize();
    int sx = 0;
    int sw = size.cx;
    if (state != -1) {
        // A single image only answers the whole-image state.
        if (m_subWidth == 0)
            return;
        // The state is a plain cell index here, not a set of bits: with a subwidth of 30, state 2
        // starts at x 60.
        sx = state * m_subWidth;
        sw = m_subWidth;
    }
    if (HasStretch()) {
        if (m_mode == Mode::kAlpha)
            return;
        // COLORONCOLOR drops surplus lines instead of mixing them, so shrinking creates no colours
        // that the bitmap lacks.
        CBkStretchModeScope mode(dc, COLORONCOLOR);
        BlitPart(dc, rect.left, rect.top, m_stretchX, m_stretchY, sx, 0, sw, size.cy);
        return;
    }
    BlitPart(dc, rect.left, rect.top, sw, size.cy, sx, 0, sw, size.cy);
}

// The image's own result code is not passed on: whatever it accepts is reported as 0. Derived
// skins rely on the -1 to go on to their own rows.
int CBkImageBackedSkin::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    const int handled = CBkSkinBase::SetAttribute(name, value, loading);
    if (handled >= 0)
        return handled;
    // The image attributes belong to the skin's image.
    return m_image.SetAttribute(name, value, loading) >= 0 ? 0 : -1;
}

bool CBkImageBackedSkin::Prepare()
{
    return m_image.Prepare();
}

bool CBkImageBackedSkin::IgnoreState()
{
    return m_image.IgnoreState();
}

void CBkImageBackedSkin::Draw(HDC dc, const RECT& rect, int state)
{
    DrawScaled(dc, rect, state, false, 255);
}

int CBkSkinImgFrame::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeChoice<unsigned> kParts[] = {
        {"all", 0x2F},  {"top", 0x2B},    {"middle", 0x2A}, {"bottom", 0x2E},
        {"left", 0x0F}, {"center", 0x07}, {"right", 0x27}};
    using Row = BkAttributeRow<CBkSkinImgFrame>;
    static const Row kRows[] = {
        {"left", &CBkSkinImgFrame::m_left, BkReadDecimal, 0, "x of the one-pixel column that stretches sideways"},
        {"top", &CBkSkinImgFrame::m_top, BkReadDecimal, 0, "y of the one-pixel row that stretches downwards"},
        {"crbg", &CBkSkinImgFrame::m_crBg, BkReadHexColor, 0, "colour the inner area is filled with"},
        // Another part keeps the one before.
        {"part",
         [](CBkSkinImgFrame& s, const std::string& v, bool) {
             BkPickChoice(v, kParts, s.m_parts);
             return true;
         },
         0, BkChoicesOf(kParts), "which sides of the frame are drawn"},
    };
    const int handled = CBkImageBackedSkin::SetAttribute(name, value, loading);
    return handled >= 0 ? handled : BkApplyAttributeRow(kRows, *this, name, value, loading).result;
}

SIZE CBkSkinImgFrame::GetSkinSize()
{
    return SIZE{0, 0};
}

// Cuts the bitmap into fixed corners and one-pixel edges around column m_left and row m_top.
// State, dpi and alpha are ignored, and alpha-mode images are not drawn.
void CBkSkinImgFrame::DrawScaled(HDC dc, const RECT& rect, int, bool, BYTE)
{
    if (!m_image.GetBitmap() || m_image.GetMode() == CBkImage::Mode::kAlpha)
        return;
    const SIZE size = m_image.GetBitmapSize();
    const int lx = m_left;
    const int ty = m_top;
    // The column and row that stretch belong to neither side, hence the -1. An 11 by 11 bitmap
    // with left and top 5 splits into 5 + 1 + 5 both ways.
    const int rw = size.cx - lx - 1;
    const int bh = size.cy - ty - 1;
    const bool top = m_parts & kTop, bottom = m_parts & kBottom, left = m_parts & kLeft,
               right = m_parts & kRight;

    // A side that is not drawn takes nothing off, so the adjoining edges and the fill run to the
    // rectangle's own border. With 5-pixel sides all round, 0, 0, 100, 40 leaves 5, 5, 95, 35.
    RECT inner = rect;
    if (left)
        inner.left += lx;
    if (top)
        inner.top += ty;
    if (right)
        inner.right -= rw;
    if (bottom)
        inner.bottom -= bh;
    const int innerWidth = inner.right - inner.left;
    const int innerHeight = inner.bottom - inner.top;

    // Corners are copied unscaled, and only where both of their sides are drawn.
    if (left && top)
        m_image.BlitPart(dc, rect.left, rect.top, lx, ty, 0, 0, lx, ty);
    if (right && top)
        m_image.BlitPart(dc, inner.right, rect.top, rw, ty, lx + 1, 0, rw, ty);
    if (left && bottom)
        m_image.BlitPart(dc, rect.left, inner.bottom, lx, bh, 0, ty + 1, lx, bh);
    if (right && bottom)
        m_image.BlitPart(dc, inner.right, inner.bottom, rw, bh, lx + 1, ty + 1, rw, bh);

    // Each edge stretches a source one pixel thick along the inner area. If the rectangle is too
    // small for both sides, the inner size is zero or negative and BlitPart skips the edge.
    if (top)
        m_image.BlitPart(dc, inner.left, rect.top, innerWidth, ty, lx, 0, 1, ty);
    if (left)
        m_image.BlitPart(dc, rect.left, inner.top, lx, innerHeight, 0, ty, lx, 1);
    if (bottom)
        m_image.BlitPart(dc, inner.left, inner.bottom, innerWidth, bh, lx, ty + 1, 1, bh);
    if (right)
        m_image.BlitPart(dc, inner.right, inner.top, rw, innerHeight, lx + 1, ty, rw, 1);

    // The middle comes from `crbg` and not from the bitmap; when that colour is not set, whatever
    // lies beneath stays visible.
    BkFillSolid(dc, inner, m_crBg);
}

int CBkSkinImgHorzExtend::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBkSkinImgHorzExtend> kRows[] = {
        {"left", &CBkSkinImgHorzExtend::m_left, BkReadDecimal, 0,
         "x of the one-pixel column that stretches sideways"},
    };
    const int handled = CBkImageBackedSkin::SetAttribute(name, value, loading);
    return handled >= 0 ? handled : BkApplyAttributeRow(kRows, *this, name, value, loading).result;
}

SIZE CBkSkinImgHorzExtend::GetSkinSize()
{
    // The width is free, since the middle stretches; only the height is fixed by the bitmap.
    return SIZE{0, m_image.GetBitmapSize().cy};
}

void CBkSkinImgHorzExtend::DrawScaled(HDC dc, const RECT& rect, int state, bool, BYTE)
{
    if (!m_image.GetBitmap())
        return;
    const SIZE size = m_image.GetBitmapSize();
    int index = -1;
    // Reads state bits, unlike CBkImageSkin::Draw. Disabled is tested before pushed and pushed
    // before hover, so 0x03 selects cell 2 and 0x11 selects cell 3.
    if (state != -1)
        index = (state & 0x10) ? 3 : (state & 0x02) ? 2 : (state & 0x01) ? 1 : 0;
    // The whole-image state -1 starts at the left edge of the bitmap, as state 0 does.
    const int offset = index == -1 ? 0 : index * m_image.GetSubWidth();

    RECT target = rect;
    if (target.right - target.left < size.cx)
        target.right = target.left + size.cx;
    const int w0 = target.right - target.left;
    const int sw = m_image.GetSubWidth() ? m_image.GetSubWidth() : size.cx;
    const int a = m_left;
    const int h = size.cy;
    // What remains of the cell after the left cap and the stretching column: a cell 21 wide with
    // m_left 10 has a right cap of 10.
    const int capRight = sw - a - 1;

    m_image.BlitPart(dc, target.left, target.top, a, h, offset, 0, a, h);
    m_image.BlitPart(dc, target.right - capRight, target.top, capRight, h, offset + a + 1, 0, capRight, h);
    // w0 - sw + 1 is the width between the two caps: for a target 100 wide and a cell 21 wide it
    // is 80, filled from the single column next to the left cap.
    m_image.BlitPart(dc, target.left + a, target.top, w0 - sw + 1, h, offset + a, 0, 1, h);
}

}  // namespace BkWin
