// The other members of the skin image family: imgbtnsized, imgex, imgrotale,
// imggray, imgbg and scrollimg.
#include "ui/elements/basic/bkbasic.h"

#include <algorithm>

#include "ui/elements/common/bkdrawhelpers.h"
#include "ui/resources/bkskin.h"

namespace BkWin {

namespace {

// Frame `sub` of a strip whose frames are the skin's size wide.
RECT FrameSource(CBkSkinBase* skin, int sub)
{
    const SIZE size = skin->GetSkinSize();
    return RECT{size.cx * sub, 0, size.cx * (sub + 1), size.cy};
}

}  // namespace

// ---------------------------------------------------------------------------
// imgbtnsized

int CBkImgbtnsized::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBkImgbtnsized> kRows[] = {
        {"skin", &CBkImgbtnsized::m_skin, BkReadText, 1, "skin drawn over the whole element in the current state"},
        {"skinmid", &CBkImgbtnsized::m_skinMid, BkReadText, 1,
         "skin drawn over the middle, narrowed by `left` on both sides"},
        {"left", &CBkImgbtnsized::m_left, BkReadDecimal, 1, "how far `skinmid` is inset from each side"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

void CBkImgbtnsized::OnPaintSized(HDC dc)
{
    // No disabled look: only pushed and hover count.
    const int state = (m_state & kBkStatePushed) ? 2 : (m_state & kBkStateHover) ? 1 : 0;
    const bool dpi = BkSkinDpiFlag(*this);
    if (CBkSkinBase* skin = BkFindSkin(m_skin))
        skin->DrawScaled(dc, m_rect, state, dpi, 255);
    if (CBkSkinBase* middle = BkFindSkin(m_skinMid)) {
        RECT rect = m_rect;
        rect.left += m_left;
        rect.right -= m_left;
        middle->DrawScaled(dc, rect, state, dpi, 255);
    }
}

LRESULT CBkImgbtnsized::OnMeasure(bool calcValidRects, SIZE* size)
{
    OnNcCalcSize(calcValidRects, size);
    BkApplySkinSize(m_skin, size);
    return 0;
}

// ---------------------------------------------------------------------------
// imgex

int CBkImageEx::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBkImageEx> kRows[] = {
        {"skin", &CBkImageEx::m_skin, BkReadText, 1, "skin of the image"},
        {"alpha", &CBkImageEx::m_alpha, BkReadAlpha, 1, "opacity the skin is drawn with, 0-255"},
        {"sub", &CBkImageEx::m_sub, BkReadDecimal, 1, "state image of the skin that is drawn"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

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
        {"skin", &CBkImageRotale::m_skin, BkReadText, 1, "skin of the image"},
        {"angle", &CBkImageRotale::m_angle, BkReadDecimal, 1, "rotation of the image in degrees"},
        {"sub", &CBkImageRotale::m_sub, BkReadDecimal, 1, "state image of the skin that is drawn"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

void CBkImageRotale::OnPaintRotated(HDC dc)
{
    CBkSkinBase* skin = BkFindSkin(m_skin);
    if (skin == nullptr)
        return;
    const RECT source = FrameSource(skin, m_sub);
    if (m_angle == 0) {
        skin->DrawPart(dc, m_rect, source);
        return;
    }
    const int width = BkRectWidth(m_rect);
    const int height = BkRectHeight(m_rect);
    Gdiplus::Graphics graphics(dc);
    graphics.TranslateTransform(static_cast<Gdiplus::REAL>(m_rect.left + width / 2),
                                static_cast<Gdiplus::REAL>(m_rect.top + height / 2));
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
        {"skin", &CBkImgGray::m_skin, BkReadText, 1, "skin of the image"},
        {"gray", &CBkImgGray::m_gray, BkReadDecimal, 1, "non-zero: the image is drawn in grey scale"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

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
    static const BkAttributeRow<CBkImageBg> kRows[] = {
        {"skin", &CBkImageBg::m_skin, BkReadText, 1, "skin tiled over the element"},
        {"fill", &CBkImageBg::m_fill, BkReadDecimal, 1, "non-zero: the skin fills the element with its tiled image"},
        {"cx", &CBkImageBg::m_cx, BkReadDecimal, 1, "width the element measures at"},
        {"cy", &CBkImageBg::m_cy, BkReadDecimal, 1, "height the element measures at"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

void CBkImageBg::OnPaintTiles(HDC dc)
{
    if (m_fill == 0)
        return;
    if (CBkSkinBase* skin = BkFindSkin(m_skin))
        skin->DrawTiled(dc, m_rect);
}

LRESULT CBkImageBg::OnMeasure(bool calcValidRects, SIZE* size)
{
    OnNcCalcSize(calcValidRects, size);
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
        {"skin", &CBkImageScroll::m_skin, BkReadText, 1, "skin the element is a window onto"},
        {"hscroll", &CBkImageScroll::m_hScroll, BkReadDecimal, 1,
         "non-zero: the window onto the image moves horizontally"},
        {"vscroll", &CBkImageScroll::m_vScroll, BkReadDecimal, 1,
         "non-zero: the window onto the image moves vertically"},
        {"cx", &CBkImageScroll::m_cx, BkReadDecimal, 1, "width the element measures at"},
        {"cy", &CBkImageScroll::m_cy, BkReadDecimal, 1, "height the element measures at"},
        {"hpos", &CBkImageScroll::m_hPos, BkReadDecimal, 1, "horizontal offset of the window into the image"},
        {"vpos", &CBkImageScroll::m_vPos, BkReadDecimal, 1, "vertical offset of the window into the image"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

RECT CBkImageScroll::GetSourceRect(int imageHeight) const
{
    const int width = BkRectWidth(m_rect);
    const int height = BkRectHeight(m_rect);
    if (m_hScroll != 0)
        return RECT{m_hPos, 0, width + m_hPos, height};
    if (m_vScroll != 0)
        return RECT{0, imageHeight - height - m_vPos, width, imageHeight - m_vPos};
    return RECT{0, 0, 0, 0};
}

void CBkImageScroll::OnPaintWindow(HDC dc)
{
    CBkSkinBase* skin = BkFindSkin(m_skin);
    if (skin == nullptr)
        return;
    skin->DrawPart(dc, m_rect, GetSourceRect(skin->GetSkinSize().cy));
}

LRESULT CBkImageScroll::OnMeasure(bool calcValidRects, SIZE* size)
{
    OnNcCalcSize(calcValidRects, size);
    if (size != nullptr) {
        size->cx = m_cx;
        size->cy = m_cy;
    }
    return 0;
}

}  // namespace BkWin
