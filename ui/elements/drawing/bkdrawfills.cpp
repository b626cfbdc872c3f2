// hrex, lineviewex, lineargradient and drawableview.
#include <cmath>
#include <cstdlib>

#include "base/bkhandle.h"
#include "ui/elements/drawing/bkdrawing.h"
#include "ui/resources/bkgdihelpers.h"
#include "ui/resources/bkstyle.h"

namespace BkWin {

namespace {

// An ARGB colour; one written without its alpha pair is opaque.
DWORD ReadArgb(const std::string& value)
{
    // The test counts characters, not the value: "FF0000" becomes 0xFFFF0000, while the
    // eight-digit "00FF0000" keeps its zero alpha and stays fully transparent.
    const DWORD color = BkReadHexNumber(value);
    return value.size() < 8 ? (color | 0xFF000000u) : color;
}

// Joins a 0xRRGGBB colour with a separately given opacity, as the gradient keeps the two in
// different attributes.
Gdiplus::Color ArgbColor(DWORD rgb, int alpha)
{
    // Clamped before the shift, since only the low eight bits survive it: 300 (0x12C) would
    // otherwise wrap to an alpha of 44.
    alpha = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
    // The mask drops whatever the colour carries in its top byte, so the opacity comes from
    // `alpha` alone.
    return Gdiplus::Color((static_cast<DWORD>(alpha) << 24) | (rgb & 0xFFFFFFu));
}

}  // namespace

// ---------------------------------------------------------------------------
// hrex

DWORD CBkLineEx::GetLineColor() const
{
    // The element's own background colour wins over the one of its style class.
    COLORREF color = BkIsColorSet(m_crBg) ? m_crBg : GetStyle().crBg;
    // Black, as for `hr`, when neither the element nor its class gives one.
    if (!BkIsColorSet(color))
        color = RGB(0, 0, 0);
    // The alpha is the style's in every case, also when the colour is the element's own or the
    // black fallback.
    return BkGdiPlusColor(color, GetStyle().alphaBg).GetValue();
}

void CBkLineEx::OnPaintLineEx(HDC dc)
{
    // GDI+ objects work only once the library is started; without it the line is simply not drawn.
    if (!BkGdiPlusStartup())
        return;
    Gdiplus::Graphics graphics(dc);
    Gdiplus::Pen pen(Gdiplus::Color(GetLineColor()), static_cast<Gdiplus::REAL>(GetPenWidth()));
    // The pen styles of `hr` share their numbers with the GDI+ dash styles.
    pen.SetDashStyle(static_cast<Gdiplus::DashStyle>(GetPenStyle()));
    // The casts pick the integer overload: a LONG converts equally well to INT and REAL, so the
    // call would be ambiguous without them.
    graphics.DrawLine(&pen, static_cast<int>(m_rect.left), static_cast<int>(m_rect.top),
                      static_cast<int>(m_rect.right), static_cast<int>(m_rect.bottom));
}

// ---------------------------------------------------------------------------
// lineviewex

bool CBkLineViewEx::SetHoverColor(CBkLineViewEx& self, const std::string& value, bool)
{
    self.m_hoverColor = ReadArgb(value);
    // A separate flag marks the colour as given, because every DWORD, 0 included, is a valid ARGB
    // value and none is left to mean "not set".
    self.m_hoverColorSet = true;
    return true;
}

bool CBkLineViewEx::SetPushColor(CBkLineViewEx& self, const std::string& value, bool)
{
    self.m_pushColor = ReadArgb(value);
    // Without this flag GetStateLineColor would skip the push colour and go on to the hover or
    // normal one.
    self.m_pushColorSet = true;
    return true;
}

int CBkLineViewEx::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    // One static table serves all instances, so its rows hold member pointers rather than
    // addresses. The hover and push colours go through setters because each must also raise its
    // flag; the other rows just convert the text and store it.
    static const BkAttributeRow<CBkLineViewEx> kRows[] = {
        {"linecolor", &CBkLineViewEx::m_lineColor, ReadArgb, 1, BkInvalidate::kRepaint,
         "line colour in the normal state"},
        {"hover_linecolor", &CBkLineViewEx::SetHoverColor, 1, BkInvalidate::kRepaint,
         "line colour while the mouse is over the element"},
        {"push_linecolor", &CBkLineViewEx::SetPushColor, 1, BkInvalidate::kRepaint,
         "line colour while the element is pressed"},
        {"dashstyle", &CBkLineViewEx::m_dashStyle, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "GDI+ dash style: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot"},
        {"startcap", &CBkLineViewEx::m_startCap, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "GDI+ cap of the line's start: 0 flat, 1 square, 2 round, 3 triangle"},
        {"endcap", &CBkLineViewEx::m_endCap, BkReadDecimal, 1, BkInvalidate::kRepaint, "GDI+ cap of the line's end: 0 flat, 1 square, 2 round, 3 triangle"},
        {"vertical", &CBkLineViewEx::m_vertical, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "non-zero: the line runs top to bottom instead of left to right"},
        {"adjust", &CBkLineViewEx::m_adjust, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "length taken off the line's far end"},
    };
    // The base class gets the name first, and the rows are tried only when it answers with a
    // negative result. A row whose name the base already takes would therefore never be reached.
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

bool CBkLineViewEx::NeedRedrawOnStateChange()
{
    // A state colour equal to the normal one changes nothing on screen, so it does not ask for a
    // repaint. With `linecolor` and `hover_linecolor` both FF0000 and no push colour, only the
    // base class decides.
    return CBkWindow::NeedRedrawOnStateChange() || (m_hoverColorSet && m_hoverColor != m_lineColor) ||
           (m_pushColorSet && m_pushColor != m_lineColor);
}

DWORD CBkLineViewEx::GetStateLineColor() const
{
    // Pressed is tested before hover because an element under the mouse is usually in both states;
    // the other order would hide the push colour. A pressed element without a push colour falls
    // through to the hover colour, then to the normal one.
    if (m_pushColorSet && (m_state & kBkStatePushed))
        return m_pushColor;
    if (m_hoverColorSet && (m_state & kBkStateHover))
        return m_hoverColor;
    return m_lineColor;
}

void CBkLineViewEx::OnPaintLine(HDC dc)
{
    // An empty rectangle would also give a pen of zero or negative width, as the thickness below
    // is taken from the element's size.
    if (::IsRectEmpty(&m_rect) || !BkGdiPlusStartup())
        return;
    const int width = BkRectWidth(m_rect);
    const int height = BkRectHeight(m_rect);
    Gdiplus::Graphics graphics(dc);
    // A negative or oversized `adjust` and the caps reach past the element,
    // where its repaints would never clear them.
    graphics.SetClip(BkGdiPlusRect(m_rect), Gdiplus::CombineModeIntersect);
    // The pen is as thick as the element is across the line: a horizontal line in a 200 by 4
    // element gets a pen of width 4, a vertical one in the same element a pen of width 200.
    Gdiplus::Pen pen(Gdiplus::Color(GetStateLineColor()),
                     static_cast<Gdiplus::REAL>(m_vertical ? width : height));
    // Custom dashes (5) need a pattern no attribute gives: solid then.
    if (m_dashStyle >= Gdiplus::DashStyleSolid && m_dashStyle <= Gdiplus::DashStyleDashDotDot)
        pen.SetDashStyle(static_cast<Gdiplus::DashStyle>(m_dashStyle));
    pen.SetStartCap(static_cast<Gdiplus::LineCap>(m_startCap));
    pen.SetEndCap(static_cast<Gdiplus::LineCap>(m_endCap));
    if (m_vertical) {
        // A pen is centred on its line, so the middle coordinate spreads the thickness over the
        // whole element: left 10 and width 4 give x = 12, with two units on each side.
        const int x = m_rect.left + width / 2;
        // The bottom of a RECT lies just outside it. With the default `adjust` of 1, an element
        // from 0 to 100 gets a line ending at 99, its last row.
        graphics.DrawLine(&pen, x, static_cast<int>(m_rect.top), x, static_cast<int>(m_rect.bottom) - m_adjust);
    } else {
        const int y = m_rect.top + height / 2;
        // Here `adjust` shortens the right end; a negative value lengthens the line instead, up to
        // the clip set above.
        graphics.DrawLine(&pen, static_cast<int>(m_rect.left), y, static_cast<int>(m_rect.right) - m_adjust, y);
    }
}

// ---------------------------------------------------------------------------
// lineargradient

int LinearGradientCtrl::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    // Both spellings of the corner width write the same member, so when an element gives both, the
    // one applied last counts.
    static const BkAttributeRow<LinearGradientCtrl> kRows[] = {
        {"startcolor", &LinearGradientCtrl::m_startColor, BkReadHexNumber, 1, BkInvalidate::kRepaint,
         "colour at the start of the gradient"},
        {"stopcolor", &LinearGradientCtrl::m_stopColor, BkReadHexNumber, 1, BkInvalidate::kRepaint,
         "colour at the end of the gradient"},
        {"alpha", &LinearGradientCtrl::m_alpha, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "opacity of the start colour, 0-255"},
        {"alpha_end", &LinearGradientCtrl::m_alphaEnd, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "opacity of the stop colour; -1 takes `alpha`"},
        {"angle", &LinearGradientCtrl::m_angle, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "direction of the gradient in degrees"},
        {"rndwidth", &LinearGradientCtrl::m_roundWidth, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "width of the rounded corners"},
        {"rndwidht", &LinearGradientCtrl::m_roundWidth, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "old spelling of `rndwidth`"},
        {"rndheight", &LinearGradientCtrl::m_roundHeight, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "height of the rounded corners"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

void LinearGradientCtrl::OnPaintGradient(HDC dc)
{
    const int width = BkRectWidth(m_rect);
    const int height = BkRectHeight(m_rect);
    // Checked before any GDI+ object is made; a rectangle without area has no gradient line to
    // build a brush from.
    if (width <= 0 || height <= 0 || !BkGdiPlusStartup())
        return;
    Gdiplus::Graphics graphics(dc);
    // Both corner sizes must be positive; with only one of them set, the element is filled as a
    // plain rectangle.
    if (m_roundWidth > 0 && m_roundHeight > 0) {
        // CreateRoundRectRgn takes the full width and height of the corner ellipse, while the
        // attributes give its radii, hence the doubling: `rndwidth` 8 at a scale of 1 makes an
        // ellipse 16 wide.
        CBkRgn round(::CreateRoundRectRgn(m_rect.left, m_rect.top, m_rect.right, m_rect.bottom,
                                          2 * ScaleValue(m_roundWidth), 2 * ScaleValue(m_roundHeight)));
        // If the region could not be created, the fill goes ahead with square corners. GDI+ builds
        // its own region from the handle and the graphics keeps its own copy of the clip, so both
        // locals may end with this block, before the fill.
        if (round) {
            Gdiplus::Region clip(round.get());
            graphics.SetClip(&clip, Gdiplus::CombineModeIntersect);
        }
    }
    // The gradient line at `angle` through the centre, from the corner where
    // the start colour lies to the opposite one: the rectangle's extent along
    // that direction. This is the angle brush without angle scaling, built
    // from two points because the angle constructor is not honoured everywhere.
    const double radians = static_cast<double>(m_angle % 360) * 3.14159265358979323846 / 180.0;
    // With y growing downwards, 0 degrees runs left to right (dx = 1, dy = 0) and 90 degrees top
    // to bottom (dx = 0, dy = 1).
    const double dx = std::cos(radians);
    const double dy = std::sin(radians);
    // Half the rectangle's extent along the direction. For 200 by 100 it is 100 at 0 degrees, 50
    // at 90 and about 106 at 45. The absolute values keep it positive in every quadrant; the signs
    // of dx and dy alone decide which end is the start.
    const double half = (width * std::fabs(dx) + height * std::fabs(dy)) / 2.0;
    const double cx = m_rect.left + width / 2.0;
    const double cy = m_rect.top + height / 2.0;
    // For a 200 by 100 element at the origin and an angle of 0, the start is (0, 50) and the stop
    // (200, 50); at 180 degrees they change places.
    const Gdiplus::PointF start(static_cast<Gdiplus::REAL>(cx - dx * half), static_cast<Gdiplus::REAL>(cy - dy * half));
    const Gdiplus::PointF stop(static_cast<Gdiplus::REAL>(cx + dx * half), static_cast<Gdiplus::REAL>(cy + dy * half));
    // Exactly -1 takes over the start opacity, and it is tested before ArgbColor clamps. Any other
    // negative `alpha_end` ends up as 0, fully transparent.
    Gdiplus::LinearGradientBrush brush(start, stop, ArgbColor(m_startColor, m_alpha),
                                       ArgbColor(m_stopColor, m_alphaEnd == -1 ? m_alpha : m_alphaEnd));
    brush.SetWrapMode(Gdiplus::WrapModeTile);
    // The whole rectangle is filled; the rounded corners come only from the clip set earlier.
    graphics.FillRectangle(&brush, BkGdiPlusRect(m_rect));
}

// ---------------------------------------------------------------------------
// drawableview

bool BkDrawableView::NeedRedrawOnStateChange()
{
    // A drawable with several states may look different on hover or press, so it forces the
    // repaint; otherwise the base class decides.
    if (m_drawable && m_drawable->GetStateCount() > 1)
        return true;
    return CBkWindow::NeedRedrawOnStateChange();
}

void BkDrawableView::SetDrawable(IBkDrawable* drawable)
{
    // Assigning the smart pointer also lets go of the drawable held before. No repaint or layout
    // is requested here.
    m_drawable = CBkRefPtr<IBkDrawable>(drawable);
}

void BkDrawableView::OnPaintDrawable(HDC dc)
{
    if (m_drawable)
        m_drawable->Draw(dc, *this);
}

LRESULT BkDrawableView::OnMeasureDrawable(bool calcValidRects, SIZE* size)
{
    // The base class measures first, and its result stays for a dimension that none of the
    // branches below sets.
    OnNcCalcSize(calcValidRects, size);
    // Four `pos` coordinates already fix the rectangle, so neither the layout parameters nor the
    // drawable may change it.
    if (size == nullptr || GetPosCount() == 4)
        return 0;
    const BkLayoutParam& layout = GetLayoutParam();
    const SIZE intrinsic = m_drawable ? m_drawable->GetIntrinsicSize() : SIZE{0, 0};
    // A width of zero or more is explicit and wins. kNotSet takes the drawable's own width if
    // there is one, and other negative values keep the base result. Height is decided
    // independently: width 50, no height and a 32 by 16 drawable give 50 by 16, so proportions are
    // not kept.
    if (layout.GetWidth() >= 0)
        size->cx = layout.GetWidth();
    else if (layout.GetWidth() == BkLayoutParam::kNotSet && m_drawable)
        size->cx = intrinsic.cx;
    if (layout.GetHeight() >= 0)
        size->cy = layout.GetHeight();
    else if (layout.GetHeight() == BkLayoutParam::kNotSet && m_drawable)
        size->cy = intrinsic.cy;
    // Clamped last, so the layout's limits bind explicit, intrinsic and base sizes alike.
    size->cx = layout.ClampWidth(size->cx);
    size->cy = layout.ClampHeight(size->cy);
    return 0;
}

}  // namespace BkWin
