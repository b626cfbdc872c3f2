// The other members of the skin image family: imgbtnsized, imgex, imgrotale,
// imggray, imgbg and scrollimg.
#include "ui/elements/bkbasic.h"

#include <algorithm>

#include "ui/elements/bkdrawhelpers.h"
#include "ui/resources/bkskin.h"

namespace BkWin {

namespace {

// Frame `sub` of a strip whose frames are the skin's size wide.
RECT FrameSource(CBkSkinBase* skin, int sub)
{
    // The skin's size is that of one frame, so the strip is cut by multiples of its width and
    // `sub` counts from 0. With a 16 by 16 skin, `sub` 2 gives {32, 0, 48, 16}.
    const SIZE size = skin->GetSkinSize();
    return RECT{size.cx * sub, 0, size.cx * (sub + 1), size.cy};
}

}  // namespace

// ---------------------------------------------------------------------------
// imgbtnsized

int CBkImgbtnsized::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBkImgbtnsized> kRows[] = {
        {"skin", &CBkImgbtnsized::m_skin, BkReadText, 1},
        {"skinmid", &CBkImgbtnsized::m_skinMid, BkReadText, 1},
        {"left", &CBkImgbtnsized::m_left, BkReadDecimal, 1},
    };
    // The base sees every name first. Only a negative result, meaning it did not take the name,
    // lets the table above be tried, so a row whose name the base also takes would never be
    // reached.
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

// Paints two layers with the same state and DPI flag: the frame skin over the whole rectangle,
// then the middle skin on top. Either one may be missing without stopping the other.
void CBkImgbtnsized::OnPaintSized(HDC dc)
{
    // No disabled look: only pushed and hover count.
    const int state = (m_state & kBkStatePushed) ? 2 : (m_state & kBkStateHover) ? 1 : 0;
    const bool dpi = BkSkinDpiFlag(*this);
    if (CBkSkinBase* skin = BkFindSkin(m_skin))
        skin->DrawScaled(dc, m_rect, state, dpi, 255);
    // `left` is taken off both sides, not just the left one. A rectangle from 10 to 110 with
    // `left` 8 puts the middle skin at 18 to 102, at full height.
    if (CBkSkinBase* middle = BkFindSkin(m_skinMid)) {
        RECT rect = m_rect;
        rect.left += m_left;
        rect.right -= m_left;
        middle->DrawScaled(dc, rect, state, dpi, 255);
    }
}

LRESULT CBkImgbtnsized::OnMeasure(bool calcValidRects, SIZE* size)
{
    // The base calculation must come before the skin's size is applied, or it could overwrite what
    // the skin gave.
    OnNcCalcSize(calcValidRects, size);
    BkApplySkinSize(m_skin, size);
    return 0;
}

// ---------------------------------------------------------------------------
// imgex

int CBkImageEx::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    // `alpha` has a reader of its own, while `sub` is a plain decimal that picks the frame in
    // OnPaintFrame.
    static const BkAttributeRow<CBkImageEx> kRows[] = {
        {"skin", &CBkImageEx::m_skin, BkReadText, 1},
        {"alpha", &CBkImageEx::m_alpha, BkReadAlpha, 1},
        {"sub", &CBkImageEx::m_sub, BkReadDecimal, 1},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

// Draws one frame of the strip at a constant alpha. The cast keeps the low 8 bits of m_alpha, so
// the stored value has to be within 0 to 255. Without a skin nothing is drawn.
void CBkImageEx::OnPaintFrame(HDC dc)
{
    if (CBkSkinBase* skin = BkFindSkin(m_skin))
        skin->DrawPartAlpha(dc, m_rect, FrameSource(skin, m_sub), static_cast<BYTE>(m_alpha));
}

LRESULT CBkImageEx::OnMeasure(bool calcValidRects, SIZE* size)
{
    OnNcCalcSize(calcValidRects, size);
    BkApplySkinSize(m_skin, size);
    return 0;
}

// ---------------------------------------------------------------------------
// imgrotale

int CBkImageRotale::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBkImageRotale> kRows[] = {
        {"skin", &CBkImageRotale::m_skin, BkReadText, 1},
        {"angle", &CBkImageRotale::m_angle, BkReadDecimal, 1},
        {"sub", &CBkImageRotale::m_sub, BkReadDecimal, 1},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

// Draws one frame turned about the centre of the element's rectangle. The drawing is not limited
// to that rectangle here, so the corners of a turned image can reach outside it.
void CBkImageRotale::OnPaintRotated(HDC dc)
{
    CBkSkinBase* skin = BkFindSkin(m_skin);
    if (skin == nullptr)
        return;
    const RECT source = FrameSource(skin, m_sub);
    // Without an angle the frame goes through the plain skin drawing and no GDI+ object is made.
    // Only exactly 0 counts: 360 still takes the rotated path.
    if (m_angle == 0) {
        skin->DrawPart(dc, m_rect, source);
        return;
    }
    const int width = BkRectWidth(m_rect);
    const int height = BkRectHeight(m_rect);
    Gdiplus::Graphics graphics(dc);
    // The origin moves to the rectangle's centre and the image is then drawn around (0, 0). For
    // {10, 20, 50, 80} the origin becomes (30, 50) and the target is (-20, -30) with size 40 by
    // 60. Both places halve with the same integer division, so an odd width does not shift the
    // image.
    graphics.TranslateTransform(static_cast<Gdiplus::REAL>(m_rect.left + width / 2),
                                static_cast<Gdiplus::REAL>(m_rect.top + height / 2));
    // GDI+ puts a new transform in front of the existing one by default, so points are rotated
    // first and then translated. Swapping the two calls would swing the image around the DC's
    // origin instead of its own centre. Angles are in degrees, clockwise when positive.
    graphics.RotateTransform(static_cast<Gdiplus::REAL>(m_angle));
    skin->DrawToGraphics(graphics, Gdiplus::Rect(-width / 2, -height / 2, width, height),
                         BkGdiPlusRect(source), nullptr);
    graphics.ResetTransform();
}

LRESULT CBkImageRotale::OnMeasure(bool calcValidRects, SIZE* size)
{
    OnNcCalcSize(calcValidRects, size);
    BkApplySkinSize(m_skin, size);
    return 0;
}

// ---------------------------------------------------------------------------
// imggray

int CBkImgGray::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBkImgGray> kRows[] = {
        {"skin", &CBkImgGray::m_skin, BkReadText, 1},
        {"gray", &CBkImgGray::m_gray, BkReadDecimal, 1},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

// Draws the first skin-sized frame, in gray or in colour. `gray` is a switch and not a strength:
// every value but 0 selects DrawGray.
void CBkImgGray::OnPaintGray(HDC dc)
{
    CBkSkinBase* skin = BkFindSkin(m_skin);
    if (skin == nullptr)
        return;
    const SIZE size = skin->GetSkinSize();
    const RECT source = {0, 0, size.cx, size.cy};
    if (m_gray != 0)
        skin->DrawGray(dc, m_rect, source);
    else
        skin->DrawPart(dc, m_rect, source);
}

LRESULT CBkImgGray::OnMeasure(bool calcValidRects, SIZE* size)
{
    OnNcCalcSize(calcValidRects, size);
    BkApplySkinSize(m_skin, size);
    return 0;
}

// ---------------------------------------------------------------------------
// imgbg

int CBkImageBg::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    // `cx` and `cy` are the element's own measured size and have no effect on the tiles.
    static const BkAttributeRow<CBkImageBg> kRows[] = {
        {"skin", &CBkImageBg::m_skin, BkReadText, 1},
        {"fill", &CBkImageBg::m_fill, BkReadDecimal, 1},
        {"cx", &CBkImageBg::m_cx, BkReadDecimal, 1},
        {"cy", &CBkImageBg::m_cy, BkReadDecimal, 1},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

void CBkImageBg::OnPaintTiles(HDC dc)
{
    // With `fill` at 0 the element paints nothing, yet it still takes up its `cx` by `cy` in the
    // layout.
    if (m_fill == 0)
        return;
    if (CBkSkinBase* skin = BkFindSkin(m_skin))
        skin->DrawTiled(dc, m_rect);
}

LRESULT CBkImageBg::OnMeasure(bool calcValidRects, SIZE* size)
{
    OnNcCalcSize(calcValidRects, size);
    // The element's size comes from its attributes and not from the skin, since a tile says
    // nothing about the area to cover. Both values replace the base's result even when they are 0.
    if (size != nullptr) {
        size->cx = m_cx;
        size->cy = m_cy;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// scrollimg

int CBkImageScroll::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBkImageScroll> kRows[] = {
        {"skin", &CBkImageScroll::m_skin, BkReadText, 1},
        {"hscroll", &CBkImageScroll::m_hScroll, BkReadDecimal, 1},
        {"vscroll", &CBkImageScroll::m_vScroll, BkReadDecimal, 1},
        {"cx", &CBkImageScroll::m_cx, BkReadDecimal, 1},
        {"cy", &CBkImageScroll::m_cy, BkReadDecimal, 1},
        {"hpos", &CBkImageScroll::m_hPos, BkReadDecimal, 1},
        {"vpos", &CBkImageScroll::m_vPos, BkReadDecimal, 1},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

// Picks the part of the image to show, as large as the element. `hscroll` wins when both switches
// are set, and with neither the result is an empty rectangle. Horizontally the window starts at
// `hpos`: 30 with a width of 100 gives 30 to 130.
RECT CBkImageScroll::GetSourceRect(int imageHeight) const
{
    const int width = BkRectWidth(m_rect);
    const int height = BkRectHeight(m_rect);
    if (m_hScroll != 0)
        return RECT{m_hPos, 0, width + m_hPos, height};
    // Vertical positions count from the bottom of the image. With an image 500 high, an element
    // 100 high and `vpos` 30, the source runs from 370 to 470; `vpos` 0 shows the last 100 rows,
    // and larger values move towards the top.
    if (m_vScroll != 0)
        return RECT{0, imageHeight - height - m_vPos, width, imageHeight - m_vPos};
    return RECT{0, 0, 0, 0};
}

void CBkImageScroll::OnPaintWindow(HDC dc)
{
    CBkSkinBase* skin = BkFindSkin(m_skin);
    if (skin == nullptr)
        return;
    // The skin's height is handed in because the vertical case measures from the image's bottom
    // edge; the horizontal case ignores it.
    skin->DrawPart(dc, m_rect, GetSourceRect(skin->GetSkinSize().cy));
}

LRESULT CBkImageScroll::OnMeasure(bool calcValidRects, SIZE* size)
{
    OnNcCalcSize(calcValidRects, size);
    // The size is the visible window given by `cx` and `cy`, not the image's, which may be larger
    // and is reached through `hpos` and `vpos`.
    if (size != nullptr) {
        size->cx = m_cx;
        size->cy = m_cy;
    }
    return 0;
}

}  // namespace BkWin
