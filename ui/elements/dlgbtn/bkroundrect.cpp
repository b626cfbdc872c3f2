// roundrectdlgbtn, rundrect and rundrectpath: the shapes drawn along the
// rounded outline path.
#include "ui/elements/dlgbtn/bkdlgbtn.h"

#include <algorithm>

#include "base/bkhandle.h"
#include "ui/core/bksystemcolours.h"
#include "ui/elements/common/bkdrawhelpers.h"
#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkstyle.h"
#include "ui/resources/bkvalue.h"

namespace BkWin {

namespace {

bool IsEmptyRect(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

// False when an update region is given and misses the rectangle.
bool TouchesRegion(HRGN region, const RECT& rect)
{
    return region == nullptr || ::RectInRegion(region, &rect) != FALSE;
}

// Hexadecimal 0xAARRGGBB; a value written with fewer than eight digits is opaque.
DWORD ReadArgbColor(const std::string& value)
{
    DWORD color = BkParseHexNumber(value.c_str());
    if (value.size() < 8)
        color |= 0xFF000000u;
    return color;
}

// The state background colour filled at the style's background alpha.
void FillStatePath(Gdiplus::Graphics& graphics, Gdiplus::GraphicsPath& path, const CBkWindow& element)
{
    const COLORREF color = element.GetStateBgColor();
    if (!BkIsColorSet(color))
        return;
    Gdiplus::SolidBrush brush(BkGdiPlusColor(color, element.GetStyle().alphaBg));
    graphics.FillPath(&brush, &path);
}

}  // namespace

// ---------------------------------------------------------------------------
// roundrectdlgbtn

int BkRoundRectDlgBtn::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    using Row = BkAttributeRow<BkRoundRectDlgBtn>;
    static const Row kRows[] = {
        {"rndwidth", &BkRoundRectDlgBtn::m_roundWidth, BkReadDecimal, 1, "width of the rounded corners"},
        {"rndwidht", &BkRoundRectDlgBtn::m_roundWidth, BkReadDecimal, 1, "old spelling of `rndwidth`"},
        {"rndheight", &BkRoundRectDlgBtn::m_roundHeight, BkReadDecimal, 1, "height of the rounded corners"},
        {"bdrawbg", &BkRoundRectDlgBtn::m_drawBackground, BkReadDecimal, 1, BkInvalidate::kNone, BkRowEffect::kInert,
         "read for older documents; the background is always drawn"},
        {"linesize", &BkRoundRectDlgBtn::m_lineSize, BkReadDecimal, 1, "width of the outline"},
        {"clipregion", &BkRoundRectDlgBtn::m_clipRegion, BkReadDecimal, 1,
         "non-zero: children are clipped to the rounded shape"},
        {"linecolor", &BkRoundRectDlgBtn::m_lineColor, ReadArgbColor, 1, "outline colour (ARGB) in the normal state"},
        {"linecolorhover", &BkRoundRectDlgBtn::m_lineColorHover, ReadArgbColor, 1,
         "outline colour (ARGB) while hovered"},
        {"linecolorpush", &BkRoundRectDlgBtn::m_lineColorPush, ReadArgbColor, 1,
         "outline colour (ARGB) while pressed"},
    };
    const int result = CBkDialogButton::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

DWORD BkRoundRectDlgBtn::GetLineColorForState() const
{
    const bool enabled = (m_state & kBkStateDisabled) == 0;
    if (enabled && (m_state & kBkStatePushed) && m_lineColorPush != 0)
        return m_lineColorPush;
    if (enabled && (m_state & kBkStateHover) && m_lineColorHover != 0)
        return m_lineColorHover;
    return m_lineColor;
}

void BkRoundRectDlgBtn::DrawBackground(HDC dc)
{
    if (BkDrawSystemBackground(*this, dc))
        return;
    // The outline's room at the right and bottom edges; a negative width draws
    // no outline and must not push the fill outside the rectangle.
    const int inset = std::max(0, ScaleValue(m_lineSize));
    Gdiplus::GraphicsPath path;
    BkAddRoundRectPath(path, m_rect, 2 * ScaleValue(m_roundWidth), 2 * ScaleValue(m_roundHeight), inset);

    Gdiplus::Graphics graphics(dc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    FillStatePath(graphics, path, *this);

    const DWORD lineColor = GetLineColorForState();
    if (lineColor != 0 && m_lineSize > 0) {
        Gdiplus::Pen pen(Gdiplus::Color(static_cast<Gdiplus::ARGB>(lineColor)),
                         static_cast<Gdiplus::REAL>(inset));
        graphics.DrawPath(&pen, &path);
    }
}

HRGN BkRoundRectDlgBtn::CreateClipRegion()
{
    if (m_roundWidth > 0 && m_roundHeight > 0)
        return ::CreateRoundRectRgn(m_rect.left, m_rect.top, m_rect.right, m_rect.bottom,
                                    2 * ScaleValue(m_roundHeight), 2 * ScaleValue(m_roundWidth));
    return ::CreateRectRgnIndirect(&m_rect);
}

bool BkRoundRectDlgBtn::RedrawRegion(HDC dc, HRGN region)
{
    if (IsEmptyRect(m_rect) || !TouchesRegion(region, m_rect))
        return false;
    if (m_clipRegion == 0)
        return CBkDialogButton::RedrawRegion(dc, region);

    CBkRgn clip(CreateClipRegion());
    if (!clip)
        return CBkDialogButton::RedrawRegion(dc, region);
    if (region != nullptr)
        ::CombineRgn(clip.get(), clip.get(), region, RGN_AND);
    // The children's update region: those wholly outside the shape are skipped.
    CBkRgn update(::CreateRectRgn(0, 0, 0, 0));
    ::CombineRgn(update.get(), clip.get(), nullptr, RGN_COPY);

    CBkSaveDC saved(dc);
    // Clip regions are in device units; the elements draw in logical ones.
    POINT origin = {0, 0};
    ::GetViewportOrgEx(dc, &origin);
    ::OffsetRgn(clip.get(), origin.x, origin.y);
    ::ExtSelectClipRgn(dc, clip.get(), RGN_AND);
    return CBkDialogButton::RedrawRegion(dc, update.get());
}

// ---------------------------------------------------------------------------
// rundrect

int CBkRoundRect::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBkRoundRect> kRows[] = {
        {"rndwidth", &CBkRoundRect::m_roundWidth, BkReadDecimal, 1, "width of the rounded corners"},
        {"rndwidht", &CBkRoundRect::m_roundWidth, BkReadDecimal, 1, "old spelling of `rndwidth`"},
        {"rndheight", &CBkRoundRect::m_roundHeight, BkReadDecimal, 1, "height of the rounded corners"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

bool CBkRoundRect::RedrawRegion(HDC dc, HRGN region)
{
    if (!TouchesRegion(region, m_rect))
        return false;
    // No rectangular background: the shape is the background.
    BkDCState saved;
    PrepareDC(dc, saved);
    SendElementMessage(this, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);
    return true;
}

void CBkRoundRect::PaintShape(HDC dc, bool fill, bool stroke, COLORREF lineColor, int lineAlpha, int lineSize)
{
    Gdiplus::GraphicsPath path;
    const int cornerWidth = m_roundWidth < 1 || m_roundHeight < 1 ? 0 : 2 * ScaleValue(m_roundWidth);
    BkAddRoundRectPath(path, m_rect, cornerWidth, 2 * ScaleValue(m_roundHeight), 1);

    Gdiplus::Graphics graphics(dc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    if (fill)
        FillStatePath(graphics, path, *this);
    if (stroke) {
        Gdiplus::Pen pen(BkGdiPlusColor(lineColor, lineAlpha), static_cast<Gdiplus::REAL>(ScaleValue(lineSize)));
        graphics.DrawPath(&pen, &path);
    }
}

void CBkRoundRect::OnPaintRoundRect(HDC dc)
{
    PaintShape(dc, true, false, 0, 0, 0);
}

// ---------------------------------------------------------------------------
// rundrectpath

int CBkRoundRectPath::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBkRoundRectPath> kRows[] = {
        {"bdrawbg", &CBkRoundRectPath::m_drawBackground, BkReadDecimal, 1,
         "non-zero: the inside is filled with the background colour"},
        {"crline", &CBkRoundRectPath::m_lineColor, BkReadHexColor, 1, "outline colour"},
        {"crlinealpha", &CBkRoundRectPath::m_lineAlpha, BkReadDecimal, 1, "opacity of the outline, 0-255"},
        {"linesize", &CBkRoundRectPath::m_lineSize, BkReadDecimal, 1, "width of the outline"},
    };
    const int result = CBkRoundRect::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

void CBkRoundRectPath::OnPaintOutline(HDC dc)
{
    PaintShape(dc, m_drawBackground != 0, true, m_lineColor, m_lineAlpha, m_lineSize);
}

}  // namespace BkWin
