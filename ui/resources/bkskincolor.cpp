/*
 * Paints rectangles from colours alone, without images, so neither skin here overrides Prepare.
 * Attributes go to the base class first and then to a static table of rows that write straight
 * into the members. Drawing rests on BkFillSolid and BkGradientFill, which paint nothing for a
 * colour that is not set. The button chooses its gradient from the state bits, while the gradation
 * looks the same in every state.
 */
#include "ui/resources/bkskincolor.h"

#include "base/bkhandle.h"
#include "ui/resources/bkattributes.h"
#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkskindraw.h"

namespace BkWin {

int CBkSkinButton::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    using Row = BkAttributeRow<CBkSkinButton>;
    static const Row kRows[] = {
        {"bg", &CBkSkinButton::m_bg, BkReadHexColor, 0, "fill of the whole rectangle"},
        {"border", &CBkSkinButton::m_border, BkReadHexColor, 0, "colour of the one-pixel outline"},
        {"bgup", &CBkSkinButton::m_bgUp, BkReadHexColor, 0, "top colour of the gradient in the normal state"},
        {"bguphover", &CBkSkinButton::m_bgUpHover, BkReadHexColor, 0, "top colour of the gradient while hovered"},
        {"bguppush", &CBkSkinButton::m_bgUpPush, BkReadHexColor, 0, "top colour of the gradient while pressed"},
        {"bgdown", &CBkSkinButton::m_bgDown, BkReadHexColor, 0, "bottom colour of the gradient in the normal state"},
        {"bgdownhover", &CBkSkinButton::m_bgDownHover, BkReadHexColor, 0,
         "bottom colour of the gradient while hovered"},
        {"bgdownpush", &CBkSkinButton::m_bgDownPush, BkReadHexColor, 0,
         "bottom colour of the gradient while pressed"},
        {"useborder", &CBkSkinButton::m_useBorder, BkReadDecimal, 0, "non-zero: the outline is drawn and the gradient inset by 2 pixels"},
    };
    const int handled = CBkSkinBase::SetAttribute(name, value, loading);
    // A result of 0 or more means the base class took the attribute; the rows are tried only after
    // a negative one.
    return handled >= 0 ? handled : BkApplyAttributeRow(kRows, *this, name, value, loading).result;
}

void CBkSkinButton::Draw(HDC dc, const RECT& rect, int state)
{
    // Stays visible as a one-pixel ring between the outline and the inset gradient, and is all
    // that a disabled button shows inside its outline.
    BkFillSolid(dc, rect, m_bg);
    // The element's state bits (0x01 hover, 0x02 pushed, 0x10 disabled): 3 is
    // a pressed button under the pointer, which looks pushed. -1, the whole
    // image of the image skins, is the normal look.
    if (state == -1)
        state = 0;
    // -1 has every bit set, so without the change to 0 above it would count as disabled and lose
    // its gradient.
    const bool disabled = (state & 0x10) != 0;
    if (!disabled) {
        // With the border on, a rectangle of 0, 0, 100, 30 gets its gradient in 2, 2, 98, 28.
        RECT gradient = rect;
        if (m_useBorder)
            ::InflateRect(&gradient, -2, -2);
        if (state & 0x02)
            BkGradientFill(dc, gradient, m_bgUpPush, m_bgDownPush, true);
        else if (state & 0x01)
            BkGradientFill(dc, gradient, m_bgUpHover, m_bgDownHover, true);
        else
            BkGradientFill(dc, gradient, m_bgUp, m_bgDown, true);
    }
    if (m_useBorder) {
        CBkBrush brush(::CreateSolidBrush(m_border));
        if (brush)
            ::FrameRect(dc, &rect, brush.get());
    }
}

int CBkSkinGradation::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeChoice<bool> kDirections[] = {{"horz", false}, {"vert", true}};
    using Row = BkAttributeRow<CBkSkinGradation>;
    static const Row kRows[] = {
        {"from", &CBkSkinGradation::m_from, BkReadHexColor, 0, "start colour of the gradient"},
        {"to", &CBkSkinGradation::m_to, BkReadHexColor, 0, "end colour; also fills everything beyond the gradient"},
        // Another direction keeps the default.
        {"direction",
         [](CBkSkinGradation& s, const std::string& v, bool) {
             BkPickChoice(v, kDirections, s.m_vertical);
             return true;
         },
         0, BkChoicesOf(kDirections), "direction of the gradient"},
        {"size", &CBkSkinGradation::m_size, BkReadDecimal, 0,
         "length of the gradient in pixels (0: the whole rectangle)"},
    };
    const int handled = CBkSkinBase::SetAttribute(name, value, loading);
    return handled >= 0 ? handled : BkApplyAttributeRow(kRows, *this, name, value, loading).result;
}

void CBkSkinGradation::Draw(HDC dc, const RECT& rect, int state)
{
    DrawScaled(dc, rect, state, false, 255);
}

// State, dpi and alpha have no influence: the colours are painted opaque and `size` stays in
// unscaled pixels.
void CBkSkinGradation::DrawScaled(HDC dc, const RECT& rect, int, bool, BYTE)
{
    // Comes first so that the part beyond `size` keeps the end colour. Without `from` this fill is
    // the whole result; without `to` nothing is painted at all.
    BkFillSolid(dc, rect, m_to);
    RECT gradient = rect;
    // With size 40 and a vertical direction, a rectangle from y 10 to 200 has its gradient from 10
    // to 50 and plain `to` below. Zero and negative sizes use the whole rectangle.
    if (m_size > 0) {
        if (m_vertical)
            gradient.bottom = rect.top + m_size;
        else
            gradient.right = rect.left + m_size;
    }
    // `size` may exceed the rectangle, and the clip stops the gradient at its edge: size 300 in a
    // height of 200 shows the first two thirds of the colour run. The state is saved first because
    // the clip belongs to the caller's DC.
    CBkSaveDC saved(dc);
    ::IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    BkGradientFill(dc, gradient, m_from, m_to, m_vertical);
}

}  // namespace BkWin
