// CRichTextGdiGraphics and CRichTextGdiPlusGraphics.
#include "ui/elements/richtext/bkrichtextgraphics.h"

#include <algorithm>
#include <cmath>

#include "ui/resources/bkfontpool.h"
#include "ui/resources/bkgdihelpers.h"

namespace BkWin {

namespace {

// Rounds to the nearest pixel, with halves away from zero. Two rectangles that share an edge, say
// at 10.5, both get 11, so neighbouring pieces neither overlap nor leave a gap.
RECT ToRect(const BkRectF& rect)
{
    return RECT{static_cast<LONG>(std::lround(rect.left)), static_cast<LONG>(std::lround(rect.top)),
                static_cast<LONG>(std::lround(rect.right)), static_cast<LONG>(std::lround(rect.bottom))};
}

// The vertical placement both graphics share; `half` is the GDI+ half-pixel
// widening of a centred line.
void PlaceVertically(BkRectF& rect, float width, float height, UINT textMode, float half)
{
    // The right edge is set before the early return below, so the width is correct even when there
    // is no height to place the text in.
    rect.right = rect.left + width;
    const float lineHeight = rect.bottom - rect.top;
    // With no line height, or text at least as tall as the line, top and bottom stay as given.
    if (lineHeight == 0 || lineHeight <= height)
        return;
    if (textMode & DT_BOTTOM) {
        rect.top = rect.bottom - height;
    } else if (textMode & DT_VCENTER) {
        // For a line from 0 to 20 and text 13 high, the offset 3.5 is cut to 3. GDI gets 3 to 16,
        // and GDI+ with a half of 0.5 gets 2.5 to 16.
        rect.top += std::trunc((lineHeight - height) * 0.5f) - half;
        rect.bottom = rect.top + height + half;
    } else {
        rect.bottom = rect.top + height;
    }
}

// What both graphics keep, and the layout of a measured text in its line.
class CRichTextGraphicsBase : public IRichTextGraphics {
public:
    // MeasureText is the derived class's own, so each graphics places text by the measurements of
    // the library that will draw it.
    void LayoutText(const wchar_t* chars, int count, BkRectF& rect) override
    {
        const Gdiplus::SizeF size = MeasureText(chars, count);
        PlaceVertically(rect, size.Width, size.Height, m_setup.textMode, m_half);
    }
    HDC GetDC() const override { return m_dc; }

protected:
    CRichTextGraphicsBase(HDC dc, const BkRichGraphicsSetup& setup, float half)
        : m_dc(dc), m_setup(setup), m_half(half)
    {
    }

    HDC m_dc;
    BkRichGraphicsSetup m_setup;
    float m_half;  // PlaceVertically's widening of a centred line
};

// Selects the font and text colour into the device context for as long as it lives. The device
// context must therefore outlast it, and two of these on one context have to be released in
// reverse order.
class CRichTextGdiGraphics : public CRichTextGraphicsBase {
public:
    CRichTextGdiGraphics(HDC dc, const BkRichGraphicsSetup& setup) : CRichTextGraphicsBase(dc, setup, 0.0f)
    {
        // Stays null when there is no font to select or selecting failed, which tells Release that
        // there is no font to put back.
        m_oldFont = setup.font ? ::SelectObject(dc, setup.font) : nullptr;
        m_oldColor = ::SetTextColor(dc, setup.text);
    }
    // Covers owners that never call Release; after an explicit call it does nothing.
    ~CRichTextGdiGraphics() override { Release(); }

    void DrawText(const wchar_t* chars, int count, const BkRectF& rect) override
    {
        RECT box = ToRect(rect);
        ::DrawTextW(m_dc, chars, count, &box, m_setup.textMode);
    }
    Gdiplus::SizeF MeasureText(const wchar_t* chars, int count) override
    {
        SIZE size = {0, 0};
        if (count > 0)
            ::GetTextExtentPoint32W(m_dc, chars, count, &size);
        else {
            // Empty text still reports the font's height with a width of 0, so it can be placed in
            // a line like any other.
            TEXTMETRICW metrics{};
            ::GetTextMetricsW(m_dc, &metrics);
            size.cy = metrics.tmHeight;
        }
        return Gdiplus::SizeF(static_cast<float>(size.cx), static_cast<float>(size.cy));
    }
    void FillBackground(const BkRectF& rect) override
    {
        if (!BkIsColorSet(m_setup.background))
            return;
        const RECT box = ToRect(rect);
        // ExtTextOutW with ETO_OPAQUE and no characters fills the box with the background colour,
        // so no brush has to be created. The old colour is put back at once.
        const COLORREF old = ::SetBkColor(m_dc, m_setup.background);
        ::ExtTextOutW(m_dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
        ::SetBkColor(m_dc, old);
    }
    void Release() override
    {
        // Runs its body only once. A second pass from the destructor could otherwise overwrite a
        // font or colour that someone else has set since.
        if (m_released)
            return;
        m_released = true;
        if (m_oldFont)
            ::SelectObject(m_dc, m_oldFont);
        ::SetTextColor(m_dc, m_oldColor);
    }

private:
    HGDIOBJ m_oldFont = nullptr;
    COLORREF m_oldColor = 0;
    bool m_released = false;
};

// Draws through its own GDI+ graphics, font and brush. The DT_ bits of the style are translated
// once, in the constructor, into the string format that measuring and drawing share.
class CRichTextGdiPlusGraphics : public CRichTextGraphicsBase {
public:
    CRichTextGdiPlusGraphics(HDC dc, const BkRichGraphicsSetup& setup, std::unique_ptr<Gdiplus::Font> font)
        : CRichTextGraphicsBase(dc, setup, 0.5f), m_graphics(dc), m_font(std::move(font)),
          m_brush(BkGdiPlusColor(setup.text, setup.alphaText < 255 ? std::max(setup.alphaText, 0) : 254))
    {
        const UINT mode = setup.textMode;
        if (mode & DT_CENTER)
            m_format.SetAlignment(Gdiplus::StringAlignmentCenter);
        if (mode & DT_VCENTER)
            m_format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        if (mode & DT_SINGLELINE)
            m_format.SetFormatFlags(m_format.GetFormatFlags() | Gdiplus::StringFormatFlagsLineLimit);
        BkSetEllipsisTrimming(m_format, mode);
    }

    void DrawText(const wchar_t* chars, int count, const BkRectF& rect) override
    {
        const Gdiplus::RectF box(rect.left, rect.top, rect.Width(), rect.Height());
        m_graphics.DrawString(chars, count, m_font.get(), box, &m_format, &m_brush);
    }
    Gdiplus::SizeF MeasureText(const wchar_t* chars, int count) override
    {
        Gdiplus::RectF bounds;
        // The large box keeps text of ordinary length from wrapping while it is measured. A
        // centred format shifts the bounds inside the box, so only their width and height are
        // used.
        m_graphics.MeasureString(chars, count, m_font.get(), Gdiplus::RectF(0, 0, 10000, 10000), &m_format,
                                 &bounds);
        return Gdiplus::SizeF(bounds.Width, bounds.Height);
    }
    void FillBackground(const BkRectF& rect) override
    {
        if (!BkIsColorSet(m_setup.background))
            return;
        Gdiplus::SolidBrush brush(BkGdiPlusColor(m_setup.background, m_setup.alphaBg));
        m_graphics.FillRectangle(&brush, rect.left, rect.top, rect.Width(), rect.Height());
    }
    // The constructor selects nothing into the device context, so there is nothing to put back.
    void Release() override {}

private:
    Gdiplus::Graphics m_graphics;
    std::unique_ptr<Gdiplus::Font> m_font;
    Gdiplus::SolidBrush m_brush;
    Gdiplus::StringFormat m_format;
};

}  // namespace

BkRichGraphicsPtr BkCreateGdiRichGraphics(HDC dc, const BkRichGraphicsSetup& setup)
{
    return std::make_unique<CRichTextGdiGraphics>(dc, setup);
}

// Returns null when GDI+ can't start or the font has no GDI+ counterpart, so callers must check
// the result. Startup comes first because the font and the graphics are GDI+ objects themselves.
BkRichGraphicsPtr BkCreateGdiPlusRichGraphics(HDC dc, const BkRichGraphicsSetup& setup)
{
    if (!BkGdiPlusStartup())
        return nullptr;
    std::unique_ptr<Gdiplus::Font> font = BkFontPool::Instance().CreateGdiPlusFont(dc, setup.font);
    if (!font)
        return nullptr;
    return std::make_unique<CRichTextGdiPlusGraphics>(dc, setup, std::move(font));
}

}  // namespace BkWin
