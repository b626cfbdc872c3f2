// Background and text painting and text measuring of CBkWindow.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/bkhandle.h"
#include "ui/core/bkshadowtext.h"
#include "ui/core/bksystemcolours.h"
#include "ui/core/bkwindow.h"
#include "ui/resources/bkdpiconfig.h"
#include "ui/resources/bkfontpool.h"
#include "ui/resources/bkgdihelpers.h"
#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkskin.h"
#include "ui/resources/bkstyle.h"

namespace BkWin {
namespace {

// The GDI+ string format for DrawText flags and the style's extra bits.
void BuildStringFormat(Gdiplus::StringFormat& format, UINT textFormat, UINT textModeEx)
{
    // The DrawText flags are applied first and the style's extra bits after them, so a later test
    // overrides an earlier one on the same axis: DT_CENTER with 0x02 ends as Far, and 0x01 set
    // beside 0x02 ends centred again.
    if (textFormat & DT_CENTER)
        format.SetAlignment(Gdiplus::StringAlignmentCenter);
    if (textFormat & DT_VCENTER)
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    // OR-ing into the current flags keeps the ones already set; LineLimit lays out whole lines
    // only, so no line is cut through at the bottom edge.
    if (textModeEx & 0x20)
        format.SetFormatFlags(format.GetFormatFlags() | Gdiplus::StringFormatFlagsLineLimit);
    if (textModeEx & 0x02)
        format.SetAlignment(Gdiplus::StringAlignmentFar);
    if (textModeEx & 0x01)
        format.SetAlignment(Gdiplus::StringAlignmentCenter);
    if (textModeEx & 0x04)
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    if (textModeEx & 0x08)
        format.SetLineAlignment(Gdiplus::StringAlignmentFar);
    BkSetEllipsisTrimming(format, textFormat);
}

using DrawShadowTextFn = int(WINAPI*)(HDC, LPCWSTR, UINT, RECT*, DWORD, COLORREF, COLORREF, int, int);

}  // namespace

// A result of 0 tells the caller to draw the text itself. The function is looked up at run time
// because not every comctl32 exports it, and a plain import would then stop the program from
// loading.
int BkDrawShadowText(HDC dc, LPCWSTR text, UINT length, RECT* rect, DWORD format, COLORREF textColor,
                     COLORREF shadowColor)
{
    CBkLibrary library(::LoadLibraryW(L"comctl32.dll"));
    if (!library)
        return 0;
    const auto draw = reinterpret_cast<DrawShadowTextFn>(
        reinterpret_cast<void*>(::GetProcAddress(library.get(), "DrawShadowText")));
    if (!draw)
        return 0;
    // The shadow offset of 2 right and 2 down is passed as it is, without DPI scaling.
    return draw(dc, text, length, rect, format, textColor, shadowColor, 2, 2);
}

bool BkDrawSystemBackground(CBkWindow& element, HDC dc)
{
    if (!BkUsesSystemColours())
        return false;
    // Fills, gradients and skins give way; a button shows its face even
    // where the skin drew it.
    const RECT& rect = element.GetRect();
    const BkStyle& style = element.GetStyle();
    const bool filled = !style.skin.empty() || BkIsColorSet(element.GetStateBgColor());
    const DWORD role = element.GetAccessibleRole();
    const bool button = BkIsAccessibleActionRole(role) && role != ROLE_SYSTEM_LINK;
    if ((filled || button) && !::IsRectEmpty(&rect)) {
        const COLORREF old = ::SetBkColor(dc, BkSystemBackColour(element));
        ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
        ::SetBkColor(dc, old);
    }
    if (button && !::IsRectEmpty(&rect)) {
        // The edge tells one button from the next on the same colour.
        CBkBrush edge(::CreateSolidBrush(::GetSysColor(COLOR_BTNTEXT)));
        if (edge)
            ::FrameRect(dc, &rect, edge.get());
    }
    return true;
}

void CBkWindow::DrawBackground(HDC dc)
{
    if (BkDrawSystemBackground(*this, dc))
        return;
    const BkStyle& style = GetStyle();
    if (m_border)
        ::Rectangle(dc, m_rect.left, m_rect.top, m_rect.right, m_rect.bottom);

    if (!style.skin.empty()) {
        // A named skin replaces the colour fill even when the table lacks it.
        if (CBkSkinBase* skin = BkSkinTable::GetSkin(style.skin)) {
            const int state = m_correctDrawBg ? GetStateIndex() : static_cast<int>(m_state);
            skin->DrawScaled(dc, m_rect, state, IsDpiAware(), 255);
        }
        return;
    }

    const COLORREF color = GetStateBgColor();
    if (!BkIsColorSet(color) || ::IsRectEmpty(&m_rect))
        return;
    if (style.bgGdiPlus && BkGdiPlusStartup()) {
        Gdiplus::Graphics graphics(dc);
        Gdiplus::SolidBrush brush(BkGdiPlusColor(color, style.alphaBg));
        graphics.FillRectangle(&brush, static_cast<INT>(m_rect.left), static_cast<INT>(m_rect.top),
                               static_cast<INT>(m_rect.right - m_rect.left),
                               static_cast<INT>(m_rect.bottom - m_rect.top));
        return;
    }
    const COLORREF old = ::SetBkColor(dc, color);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &m_rect, nullptr, 0, nullptr);
    ::SetBkColor(dc, old);
}

RECT CBkWindow::PrepareDC(HDC dc, BkDCState& saved)
{
    saved.bkMode = ::GetBkMode(dc);
    saved.bkColor = ::GetBkColor(dc);
    saved.textColor = ::GetTextColor(dc);
    saved.font = ::GetCurrentObject(dc, OBJ_FONT);

    const BkStyle& style = GetStyle();
    RECT textRect = m_rect;
    ::InflateRect(&textRect, -style.xMargin, -style.yMargin);

    if (!style.skin.empty())
        ::SetBkMode(dc, TRANSPARENT);
    const COLORREF background = BkIsColorSet(m_crBg) ? m_crBg : style.crBg;
    if (BkIsColorSet(background))
        ::SetBkColor(dc, background);

    HFONT font = GetFont(true);
    COLORREF textColor = CLR_INVALID;
    if (IsDisabledDeep()) {
        textColor = style.crDisabled;
    } else {
        textColor = BkIsColorSet(m_crText) ? m_crText : style.crText;
        bool pushFontChosen = false;
        bool pushColorChosen = false;
        if (m_state & kBkStatePushed) {
            if (style.pushFont) {
                font = BkFontPool::Instance().GetFont(style.pushFont, IsDpiAware());
                pushFontChosen = true;
            }
            if (BkIsColorSet(style.crPush)) {
                textColor = style.crPush;
                pushColorChosen = true;
            }
        }
        if (m_state & kBkStateHover) {
            if (style.hoverFont && !pushFontChosen)
                font = BkFontPool::Instance().GetFont(style.hoverFont, IsDpiAware());
            if (BkIsColorSet(style.crHover) && !pushColorChosen)
                textColor = style.crHover;
        }
    }
    if (BkUsesSystemColours()) {
        textColor = BkSystemTextColour(*this);
        ::SetBkColor(dc, BkSystemBackColour(*this));
    }
    if (font)
        ::SelectObject(dc, font);
    if (BkIsColorSet(textColor))
        ::SetTextColor(dc, textColor);
    return textRect;
}

void CBkWindow::RestoreDC(HDC dc, const BkDCState& saved)
{
    ::SetBkMode(dc, saved.bkMode);
    ::SetBkColor(dc, saved.bkColor);
    ::SetTextColor(dc, saved.textColor);
    if (saved.font)
        ::SelectObject(dc, saved.font);
}

void CBkWindow::OnPaint(HDC dc)
{
    if (m_text.empty() || !dc)
        return;
    BkDCState saved;
    const RECT textRect = PrepareDC(dc, saved);
    DrawElementText(dc, m_text, textRect, GetTextFormat());
    RestoreDC(dc, saved);
}

// Expects the font and text colour to be selected in the DC already, as PrepareDC does; both
// drawing paths read them from there. `rect` is a copy, so the shifts below do not reach the
// caller.
void CBkWindow::DrawElementText(HDC dc, const std::wstring& text, RECT rect, UINT format)
{
    if (text.empty() || !dc)
        return;
    const BkStyle& style = GetStyle();
    BkFontPool& fonts = BkFontPool::Instance();

    // YaHei draws its glyphs lower in the cell than the fonts the layouts
    // were designed with; lift the rectangle by the size difference.
    if (fonts.IsYaHei() && style.yhResizeDisable != 1) {
        HFONT font = static_cast<HFONT>(::GetCurrentObject(dc, OBJ_FONT));
        const int step = fonts.GetHeightStep(font, IsDpiAware());
        const int baseHeight = std::abs(ScaleValue(fonts.GetBaseHeight()));
        // Bottom-aligned text moves up by 2 * step + 2 and top-aligned text by 3 * step + 3, so a
        // step of 1 gives 4 and 6 pixels. Vertically centred text is not moved.
        if (format & DT_BOTTOM) {
            const LONG originalTop = rect.top;
            ::OffsetRect(&rect, 0, -(2 * step + 2));
            // This can only extend the rectangle downwards. With top 100, step 1 and baseHeight 12
            // the shifted top is 96, so bottom becomes at least 96 + 12 + 4 + 3 = 115, then at
            // least 100 + 12 + 3 + 1 = 116.
            if (m_autoFixTextRect) {
                rect.bottom = std::max<LONG>(rect.bottom, rect.top + baseHeight + 4 + 3 * step);
                rect.bottom = std::max<LONG>(rect.bottom, originalTop + baseHeight + 3 + step);
            }
        } else if (!(format & DT_VCENTER)) {
            ::OffsetRect(&rect, 0, -(3 * step + 3));
        }
    }

    if (!style.gdiPlus || !BkGdiPlusStartup()) {
        // A shadow is drawn on the GDI path only. If it reports 0, DrawTextW below still shows the
        // text.
        if (style.shadow && BkDrawShadowText(dc, text.c_str(), static_cast<UINT>(text.size()), &rect, format,
                                             ::GetTextColor(dc), style.crShadow) != 0)
            return;
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
        return;
    }

    // An m_alphaText of -1 defers to the style. The upper limit is 254, so 255 is drawn as 254.
    int alpha = m_alphaText != -1 ? m_alphaText : style.alphaText;
    alpha = std::clamp(alpha, 0, 254);
    Gdiplus::Graphics graphics(dc);
    // The clamp keeps the cast within the GDI+ enumeration, whose values run from 0 to 5.
    graphics.SetTextRenderingHint(
        static_cast<Gdiplus::TextRenderingHint>(std::clamp(style.gdiTextRenderingHint, 0, 5)));
    // Built from the font selected in the DC, so a pushed or hover font chosen by PrepareDC
    // carries over.
    std::unique_ptr<Gdiplus::Font> font =
        fonts.CreateGdiPlusFont(dc, static_cast<HFONT>(::GetCurrentObject(dc, OBJ_FONT)));
    if (!font)
        return;
    Gdiplus::StringFormat stringFormat;
    BuildStringFormat(stringFormat, format, style.textModeEx);
    Gdiplus::SolidBrush brush(BkGdiPlusColor(::GetTextColor(dc), alpha));
    const Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(rect.left),
                                static_cast<Gdiplus::REAL>(rect.top),
                                static_cast<Gdiplus::REAL>(rect.right - rect.left),
                                static_cast<Gdiplus::REAL>(rect.bottom - rect.top));
    graphics.DrawString(text.c_str(), static_cast<INT>(text.size()), font.get(), layout,
                        &stringFormat, &brush);
}

// Returns a zero size for empty text, a missing screen DC or a failed GDI+ font. The width of
// `rect` limits wrapped text.
SIZE CBkWindow::MeasureText(RECT rect)
{
    SIZE size = {0, 0};
    if (m_text.empty())
        return size;
    CBkClientDC screen(nullptr);
    HDC dc = screen.get();
    if (!dc)
        return size;
    const BkStyle& style = GetStyle();
    const UINT format = GetTextFormat();
    HFONT font = BkFontPool::Instance().GetFont(GetMeasureFontCode(), IsDpiAware());
    CBkSelectObject selectFont(dc, font);

    // The huge height keeps wrapped text from being cut off at the caller's rectangle while it is
    // measured.
    if (format & DT_WORDBREAK)
        rect.bottom = rect.top + 0x3FFFFFF;

    // Measuring follows gdiPlusCalcText while painting follows gdiPlus, so a style must set both
    // alike for the measured size to match the drawn text.
    if (style.gdiPlusCalcText && BkGdiPlusStartup()) {
        Gdiplus::Graphics graphics(dc);
        std::unique_ptr<Gdiplus::Font> gdiFont = BkFontPool::Instance().CreateGdiPlusFont(dc, font);
        if (!gdiFont)
            return size;
        Gdiplus::StringFormat stringFormat;
        BuildStringFormat(stringFormat, format, style.textModeEx);
        Gdiplus::RectF bounds;
        const int width = rect.right - rect.left;
        // Without a positive width there is nothing to wrap against, so the text is measured from
        // a point, with no layout limit.
        if (width > 0 && (format & DT_WORDBREAK)) {
            const Gdiplus::RectF layout(0, 0, static_cast<Gdiplus::REAL>(width),
                                        static_cast<Gdiplus::REAL>(rect.bottom - rect.top));
            graphics.MeasureString(m_text.c_str(), static_cast<INT>(m_text.size()), gdiFont.get(),
                                   layout, &stringFormat, &bounds);
        } else {
            graphics.MeasureString(m_text.c_str(), static_cast<INT>(m_text.size()), gdiFont.get(),
                                   Gdiplus::PointF(0, 0), &stringFormat, &bounds);
        }
        // Rounding up keeps the last fraction of a pixel: a width of 41.2 gives 42.
        size.cx = static_cast<LONG>(std::ceil(bounds.Width));
        size.cy = static_cast<LONG>(std::ceil(bounds.Height));
        return size;
    }

    // DT_CALCRECT draws nothing and writes the needed extent into the rectangle.
    RECT measured = rect;
    ::DrawTextW(dc, m_text.c_str(), static_cast<int>(m_text.size()), &measured, format | DT_CALCRECT);
    size.cx = std::max<LONG>(0, measured.right - measured.left);
    size.cy = std::max<LONG>(0, measured.bottom - measured.top);
    return size;
}

}  // namespace BkWin
