#include "ui/resources/bkskincolor.h"

#include "base/bkhandle.h"
#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkskindraw.h"

namespace BkWin {

int CBkSkinButton::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    const int handled = CBkSkinBase::SetAttribute(name, value, loading);
    if (handled >= 0)
        return handled;
    static const struct {
        const char* name;
        COLORREF CBkSkinButton::*field;
    } kColors[] = {
        {"bg", &CBkSkinButton::m_bg},
        {"border", &CBkSkinButton::m_border},
        {"bgup", &CBkSkinButton::m_bgUp},
        {"bguphover", &CBkSkinButton::m_bgUpHover},
        {"bguppush", &CBkSkinButton::m_bgUpPush},
        {"bgdown", &CBkSkinButton::m_bgDown},
        {"bgdownhover", &CBkSkinButton::m_bgDownHover},
        {"bgdownpush", &CBkSkinButton::m_bgDownPush},
    };
    for (const auto& color : kColors) {
        if (name == color.name) {
            this->*color.field = BkParseHexColor(value.c_str());
            return 0;
        }
    }
    if (name == "useborder") {
        m_useBorder = BkParseDecimal(value.c_str());
        return 0;
    }
    return -1;
}

void CBkSkinButton::Draw(HDC dc, const RECT& rect, int state)
{
    BkFillSolid(dc, rect, m_bg);
    if (state == -1)
        state = 0;
    // Element state bits, or the standard state index whose 3 is disabled.
    const bool disabled = (state & 0x10) != 0 || state == 3;
    if (!disabled) {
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
    const int handled = CBkSkinBase::SetAttribute(name, value, loading);
    if (handled >= 0)
        return handled;
    if (name == "from") {
        m_from = BkParseHexColor(value.c_str());
    } else if (name == "to") {
        m_to = BkParseHexColor(value.c_str());
    } else if (name == "direction") {
        if (value == "horz")
            m_vertical = false;
        else if (value == "vert")
            m_vertical = true;
    } else if (name == "size") {
        m_size = BkParseDecimal(value.c_str());
    } else {
        return -1;
    }
    return 0;
}

void CBkSkinGradation::Draw(HDC dc, const RECT& rect, int state)
{
    DrawScaled(dc, rect, state, false, 255);
}

void CBkSkinGradation::DrawScaled(HDC dc, const RECT& rect, int, bool, BYTE)
{
    BkFillSolid(dc, rect, m_to);
    RECT gradient = rect;
    if (m_size > 0) {
        if (m_vertical)
            gradient.bottom = rect.top + m_size;
        else
            gradient.right = rect.left + m_size;
    }
    CBkSaveDC saved(dc);
    ::IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    BkGradientFill(dc, gradient, m_from, m_to, m_vertical);
}

}  // namespace BkWin
