// shadowtext: text with a blurred white halo while hovered.
#include <algorithm>
#include <memory>

#include "ui/elements/drawing/bkdrawing.h"
#include "ui/resources/bkbitmap.h"
#include "ui/resources/bkfontpool.h"
#include "ui/resources/bkgdihelpers.h"
#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkstyle.h"

namespace BkWin {

namespace {

// The halo is white at this alpha before the blur spreads it.
constexpr int kHaloAlpha = 0x7D;
// The blur: the halo is shrunk to this fraction of its size and drawn back up.
constexpr int kHaloShrink = 6;

void BuildGlowFormat(Gdiplus::StringFormat& format, UINT textFormat)
{
    if (textFormat & DT_CENTER)
        format.SetAlignment(Gdiplus::StringAlignmentCenter);
    if (textFormat & DT_VCENTER)
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    BkSetEllipsisTrimming(format, textFormat);
}

// The em size of a GDI+ font in pixels of `dc`, as a path needs it.
Gdiplus::REAL EmPixels(const Gdiplus::Font& font, HDC dc)
{
    const Gdiplus::REAL size = font.GetSize();
    switch (font.GetUnit()) {
    case Gdiplus::UnitPoint:
        return size * static_cast<Gdiplus::REAL>(::GetDeviceCaps(dc, LOGPIXELSY)) / 72.0f;
    case Gdiplus::UnitInch:
        return size * static_cast<Gdiplus::REAL>(::GetDeviceCaps(dc, LOGPIXELSY));
    default:
        return size;
    }
}

// The text's bold outline filled white into `halo`, blurred by a shrink and
// a bicubic enlargement.
void PaintHalo(Gdiplus::Bitmap& halo, const std::wstring& text, const Gdiplus::Font& font, HDC dc,
               const Gdiplus::StringFormat& format)
{
    const int width = static_cast<int>(halo.GetWidth());
    const int height = static_cast<int>(halo.GetHeight());
    Gdiplus::FontFamily family;
    if (font.GetFamily(&family) != Gdiplus::Ok)
        return;
    {
        Gdiplus::Graphics graphics(&halo);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
        graphics.SetCompositingQuality(Gdiplus::CompositingQualityAssumeLinear);
        Gdiplus::GraphicsPath path;
        const Gdiplus::RectF layout(0, 0, static_cast<Gdiplus::REAL>(width), static_cast<Gdiplus::REAL>(height));
        path.AddString(text.c_str(), static_cast<INT>(text.size()), &family, Gdiplus::FontStyleBold,
                       EmPixels(font, dc), layout, &format);
        Gdiplus::SolidBrush white(Gdiplus::Color(kHaloAlpha, 0xFF, 0xFF, 0xFF));
        graphics.FillPath(&white, &path);
    }
    const int smallWidth = width / kHaloShrink;
    const int smallHeight = height / kHaloShrink;
    if (smallWidth <= 0 || smallHeight <= 0)
        return;
    Gdiplus::Bitmap reduced(smallWidth, smallHeight, PixelFormat32bppARGB);
    if (reduced.GetLastStatus() != Gdiplus::Ok)
        return;
    {
        Gdiplus::Graphics graphics(&reduced);
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        graphics.DrawImage(&halo, 0, 0, smallWidth, smallHeight);
    }
    Gdiplus::Graphics graphics(&halo);
    graphics.Clear(Gdiplus::Color(0, 0, 0, 0));
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    graphics.DrawImage(&reduced, 0, 0, width, height);
}

}  // namespace

int CBKShadowText::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBKShadowText> kRows[] = {
        {"hovershadow", &CBKShadowText::m_hoverShadow, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "non-zero: the text glows while hovered"},
        {"normalshadow", &CBKShadowText::m_normalShadow, BkReadDecimal, 1, BkInvalidate::kNone, BkRowEffect::kInert,
         "shadow flag kept for older documents"},
        {"crshaow", &CBKShadowText::m_shadowColor, BkReadHexNumber, 1, BkInvalidate::kNone, BkRowEffect::kInert,
         "shadow colour kept for older documents"},
        {"crshadowalpha", &CBKShadowText::m_shadowAlpha, BkReadDecimal, 1, BkInvalidate::kNone, BkRowEffect::kInert,
         "shadow opacity kept for older documents"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

bool CBKShadowText::NeedRedrawOnStateChange()
{
    return m_hoverShadow != 0 || CBkWindow::NeedRedrawOnStateChange();
}

void CBKShadowText::OnPaintGlow(HDC dc)
{
    if (!m_text.empty() && m_hoverShadow && (m_state & kBkStateHover) && dc)
        DrawGlowingText(dc);
    else
        OnPaint(dc);
}

void CBKShadowText::DrawGlowingText(HDC dc)
{
    const int width = BkRectWidth(m_rect);
    const int height = BkRectHeight(m_rect);
    if (width <= 0 || height <= 0 || !BkGdiPlusStartup())
        return;
    BkDCState saved;
    PrepareDC(dc, saved);
    UINT format = GetTextFormat();
    if (GetPosCount() != 4)
        format |= DT_CENTER | DT_VCENTER;

    CBkBitmap surface;
    if (surface.Create(width, height)) {
        // The surface is blended only after its DC has let go of it.
        PaintGlowSurface(surface, dc, format);
        surface.Draw(dc, m_rect.left, m_rect.top, width, height, 0, 0, width, height, 255);
    }
    RestoreDC(dc, saved);
}

void CBKShadowText::PaintGlowSurface(CBkBitmap& surface, HDC dc, UINT format)
{
    const int width = surface.GetWidth();
    const int height = surface.GetHeight();
    const BkStyle& style = GetStyle();
    {
        HFONT font = static_cast<HFONT>(::GetCurrentObject(dc, OBJ_FONT));
        CBkBitmapDC surfaceDC(surface.GetHandle());
        CBkSelectObject selectFont(surfaceDC.get(), font);
        std::unique_ptr<Gdiplus::Font> gdiFont = BkFontPool::Instance().CreateGdiPlusFont(surfaceDC.get(), font);
        if (gdiFont) {
            Gdiplus::StringFormat stringFormat;
            BuildGlowFormat(stringFormat, format);
            Gdiplus::Bitmap view = surface.GetGdiPlusView();
            Gdiplus::Bitmap halo(width, height, PixelFormat32bppARGB);
            Gdiplus::Graphics graphics(&view);
            if (halo.GetLastStatus() == Gdiplus::Ok) {
                PaintHalo(halo, m_text, *gdiFont, surfaceDC.get(), stringFormat);
                graphics.DrawImage(&halo, 0, 0, width, height);
            }
            graphics.SetTextRenderingHint(
                static_cast<Gdiplus::TextRenderingHint>(std::clamp(style.gdiTextRenderingHint, 0, 5)));
            Gdiplus::SolidBrush brush(BkGdiPlusColor(::GetTextColor(dc), 0xFE));
            const Gdiplus::RectF layout(0, 0, static_cast<Gdiplus::REAL>(width),
                                        static_cast<Gdiplus::REAL>(height));
            graphics.DrawString(m_text.c_str(), static_cast<INT>(m_text.size()), gdiFont.get(), layout,
                                &stringFormat, &brush);
        }
    }
}

}  // namespace BkWin
