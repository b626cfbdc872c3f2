// richtextex: the markup measured and drawn with GDI+ at fractional pixel
// positions, with inline images.
#include "ui/elements/bkrichtext.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "base/bkstrconv.h"
#include "ui/elements/bkrichfit.h"
#include "ui/elements/bkrichmarkup.h"
#include "ui/resources/bkfontpool.h"
#include "ui/resources/bkgdihelpers.h"
#include "ui/resources/bkimagefile.h"
#include "ui/resources/bkvalue.h"

namespace BkWin {

namespace {

// Pen coordinates stay finite and far from the float's integer range.
float ClampCoordinate(double value)
{
    // The limit is applied while the value is still a double, so a huge offset such as 1e12
    // becomes 1e8. That leaves pen positions small enough for WholePixels to convert to LONG
    // without overflow.
    constexpr double kLimit = 1.0e8;
    return static_cast<float>(std::clamp(value, -kLimit, kLimit));
}

// Rounds outwards so that partly covered pixels are repainted too: X 10.3 with width 5.2 gives 10
// to 16.
RECT WholePixels(const Gdiplus::RectF& rect)
{
    return RECT{static_cast<LONG>(std::floor(rect.X)), static_cast<LONG>(std::floor(rect.Y)),
                static_cast<LONG>(std::ceil(rect.X + rect.Width)), static_cast<LONG>(std::ceil(rect.Y + rect.Height))};
}

}  // namespace

// The GDI+ side of one paint: the graphics over the device context, the GDI+
// fonts made from the GDI fonts the markup selects, and the string format.
struct CBkRichTextEx::Painter {
    // Build this after the text rectangle has been intersected into the clip, because the clip box
    // is read once here and then used for the whole paint.
    Painter(HDC dc, int renderingHint) : dc(dc), graphics(dc)
    {
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        // The GDI+ hints run from 0 to 5, so a style value outside that range is brought to the
        // nearer end before the cast.
        graphics.SetTextRenderingHint(static_cast<Gdiplus::TextRenderingHint>(std::clamp(renderingHint, 0, 5)));
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        RECT box = {0, 0, 0, 0};
        // When the box can't be read, hasClip stays false and Visible lets everything through.
        hasClip = ::GetClipBox(dc, &box) != ERROR;
        clip = box;
    }

    // The font follows whatever GDI font is selected in the device context, so the layout changes
    // fonts with SelectObject alone. Each HFONT is converted once per Painter.
    Gdiplus::Font* CurrentFont()
    {
        HFONT font = static_cast<HFONT>(::GetCurrentObject(dc, OBJ_FONT));
        for (auto& entry : fonts) {
            if (entry.first == font)
                return entry.second.get();
        }
        // A failed conversion is stored as null as well and is not tried again in this paint.
        // Pointers handed out earlier survive growth of the vector, since the fonts live on the
        // heap.
        fonts.emplace_back(font, BkFontPool::Instance().CreateGdiPlusFont(dc, font));
        return fonts.back().second.get();
    }

    // Without a usable font the size is zero, which the layout takes as fitting anywhere; Draw
    // then skips the same text.
    Gdiplus::SizeF Measure(const wchar_t* text, size_t count)
    {
        Gdiplus::RectF bounds;
        Gdiplus::Font* font = CurrentFont();
        if (!font || count == 0)
            return Gdiplus::SizeF(0, 0);
        graphics.MeasureString(text, static_cast<INT>(count), font, Gdiplus::PointF(0, 0), &format, &bounds);
        return Gdiplus::SizeF(bounds.Width, bounds.Height);
    }

    // Tests the vertical extent only, and touching an edge does not count: with a clip from 100 to
    // 200, a piece at 80 with height 20 is skipped.
    bool Visible(float top, float height) const
    {
        return !hasClip || (top < static_cast<float>(clip.bottom) && top + height > static_cast<float>(clip.top));
    }

    // Takes the size already measured by the caller and adds a pixel each way, so the layout
    // rectangle is a little larger than the text it has to hold.
    void Draw(const wchar_t* text, size_t count, float x, float y, const Gdiplus::SizeF& size, COLORREF color)
    {
        Gdiplus::Font* font = CurrentFont();
        if (!font || count == 0 || !Visible(y, size.Height + 1))
            return;
        Gdiplus::SolidBrush brush(BkGdiPlusColor(color, 254));
        const Gdiplus::RectF rect(x, y, size.Width + 1, size.Height + 1);
        graphics.DrawString(text, static_cast<INT>(count), font, rect, &format, &brush);
    }

    HDC dc;
    Gdiplus::Graphics graphics;
    Gdiplus::StringFormat format;
    // Keyed by the GDI handle, which is not owned here; the GDI+ fonts are freed with the Painter.
    std::vector<std::pair<HFONT, std::unique_ptr<Gdiplus::Font>>> fonts;
    bool hasClip = false;
    RECT clip = {0, 0, 0, 0};
};

CBkRichTextEx::CBkRichTextEx() = default;
CBkRichTextEx::~CBkRichTextEx() = default;

// Clearing the images makes a reloaded element open its files again; otherwise GetImage keeps its
// first result for a path, even a failed one.
bool CBkRichTextEx::Load(const TiXmlElement* xml)
{
    // The base load empties the link lists.
    m_images.clear();
    return CBkRichText::Load(xml);
}

// Lays out and draws in one walk over the markup, except for links: the walk only records their
// rectangles, and DrawLinks paints them afterwards. Centred text needs an extra walk beforehand to
// learn its width.
void CBkRichTextEx::OnPaintRichTextEx(HDC dc)
{
    if (!dc || !BkGdiPlusStartup())
        return;
    BkDCState saved;
    const RECT textRect = PrepareDC(dc, saved);
    if (HFONT font = BkFontPool::Instance().GetFont(m_defaultFont, IsDpiAware()))
        ::SelectObject(dc, font);
    // This inner save covers the clip and is undone before the state kept in `saved`, so the two
    // restores at the end must stay in this order.
    const int savedDc = ::SaveDC(dc);
    ::IntersectClipRect(dc, textRect.left, textRect.top, textRect.right, textRect.bottom);
    {
        // The inner block destroys the GDI+ graphics before the device context is restored
        // underneath it.
        Painter painter(dc, GetStyle().gdiTextRenderingHint);
        PenF pen;
        pen.x = static_cast<float>(textRect.left);
        pen.y = static_cast<float>(textRect.top);
        if (m_markup) {
            if (GetStyle().textMode & DT_CENTER) {
                // The measuring walk runs on a copy of the pen and draws and records nothing. If
                // it ends 80 pixels past the start in a rectangle 200 wide, the real walk starts
                // (200 - 80) * 0.5 = 60 pixels in.
                PenF measure = pen;
                measure.measuring = true;
                LayoutElement(painter, *m_markup, m_defaultFont, measure);
                const float width = static_cast<float>(textRect.right - textRect.left);
                pen.x = static_cast<float>(textRect.left) + (width - (measure.x - pen.x)) * 0.5f;
            }
            LayoutElement(painter, *m_markup, m_defaultFont, pen);
        }
        DrawLinks(painter);
    }
    // From now on LayoutLink only moves the pen, so a repaint does not append the same links a
    // second time.
    m_linksCollected = true;
    ::RestoreDC(dc, savedDc);
    RestoreDC(dc, saved);
}

// The new line starts at the left margin even when the first line was centred.
void CBkRichTextEx::NextLineF(PenF& pen, float lineSpacing)
{
    pen.x = static_cast<float>(LineLeft());
    pen.y = ClampCoordinate(static_cast<double>(pen.y) + lineSpacing);
}

// Nodes that are neither text nor elements, such as comments, are skipped.
void CBkRichTextEx::LayoutNode(Painter& painter, const TiXmlNode& node, WORD font, PenF& pen)
{
    if (node.Type() == TiXmlNode::TINYXML_TEXT)
        LayoutRun(painter, BkUtf8ToWide(node.Value() ? node.Value() : ""), pen);
    else if (const TiXmlElement* element = node.ToElement())
        LayoutElement(painter, *element, font, pen);
}

// Handles the tag, then lays out the children with the resulting font and colour, and puts both
// back for the siblings that follow. The device context carries this state, because Painter and
// LayoutRun read the font and colour from it. An unknown tag just passes its children through.
void CBkRichTextEx::LayoutElement(Painter& painter, const TiXmlElement& element, WORD font, PenF& pen)
{
    const BkStyle& style = GetStyle();
    const std::string tag = BkMarkupTag(element);
    HDC dc = painter.dc;
    WORD childFont = font;
    bool colorChanged = false;
    COLORREF oldColor = 0;

    if (tag == "br") {
        NextLineF(pen, static_cast<float>(ScaleValue(style.lineSpacing)));
    } else if (tag == "b") {
        // The bits are added to the inherited font, so nested tags combine: a `b` inside an `i`
        // yields 0x05.
        childFont |= 0x04;
    } else if (tag == "i") {
        childFont |= 0x01;
    } else if (tag == "u") {
        childFont |= 0x02;
    } else if (tag == "c") {
        if (const char* color = element.Attribute("color")) {
            // SetTextColor returns the colour it replaces, which is kept so that the enclosing
            // colour comes back after the children.
            oldColor = ::SetTextColor(dc, BkParseHexColor(color));
            colorChanged = true;
        }
    } else if (tag == "o") {
        if (const char* value = element.Attribute("offset")) {
            // Summed as a double and narrowed only after clamping, as the number comes straight
            // from the markup.
            double x = static_cast<double>(pen.x) + BkParseHexNumber(value);
            const double margin = style.xMargin;
            const double right = m_rect.right;
            if (x > right - margin) {
                const double width = right - m_rect.left - 2 * margin;
                // With margins as wide as the element there is no line width to divide by, so the
                // pen just moves to the start of the next line.
                if (width > 0) {
                    const double lines = std::floor((x - margin - right + width - 1) / width);
                    pen.y = ClampCoordinate(pen.y + lines * style.lineSpacing);
                    x = std::fmod(x - margin - right, width) + margin + m_rect.left;
                } else {
                    pen.y = ClampCoordinate(static_cast<double>(pen.y) + style.lineSpacing);
                    x = LineLeft();
                }
            }
            pen.x = ClampCoordinate(x);
        }
    } else if (tag == "a") {
        // LayoutLink has already gathered the text of the whole subtree; going on to the children
        // would lay it out twice. Nothing has been selected yet, so there is nothing to restore.
        LayoutLink(painter, element, pen);
        return;
    } else if (tag == "img") {
        LayoutImage(painter, element, pen);
    }

    BkFontPool& fonts = BkFontPool::Instance();
    if (childFont != font) {
        if (HFONT child = fonts.GetFont(childFont, IsDpiAware()))
            ::SelectObject(dc, child);
    }
    for (const TiXmlNode* child = element.FirstChild(); child; child = child->NextSibling())
        LayoutNode(painter, *child, childFont, pen);
    if (childFont != font) {
        if (HFONT own = fonts.GetFont(font, IsDpiAware()))
            ::SelectObject(dc, own);
    }
    if (colorChanged)
        ::SetTextColor(dc, oldColor);
}

// Cuts the text into pieces that fit between the pen and the line limit. If 10 characters fit on a
// line, a run of 25 starting at the left becomes pieces of 10, 10 and 5, and the next node
// continues behind the last one.
void CBkRichTextEx::LayoutRun(Painter& painter, const std::wstring& text, PenF& pen)
{
    const float lineSpacing = static_cast<float>(GetStyle().lineSpacing);
    const float limit = static_cast<float>(LineLimit());
    const float left = static_cast<float>(LineLeft());
    const COLORREF color = ::GetTextColor(painter.dc);
    size_t position = 0;
    while (position < text.size()) {
        const wchar_t* rest = text.c_str() + position;
        const size_t remaining = text.size() - position;
        // The guess is the previous piece's length, carried in the pen from run to run.
        size_t fit = BkLongestFittingPrefix(remaining, pen.fitGuess, [&](size_t n) {
            return pen.x + painter.Measure(rest, n).Width <= limit;
        });
        // Nothing fits behind earlier content, so the same text is tried again on a fresh line.
        // There the pen is at the left edge, and the forced single character below keeps the loop
        // from running forever.
        if (fit == 0) {
            if (pen.x > left) {
                NextLineF(pen, lineSpacing);
                continue;
            }
            // Not even one character fits a whole line: it takes the line alone.
            fit = 1;
        }
        pen.fitGuess = fit;
        const Gdiplus::SizeF size = painter.Measure(rest, fit);
        if (!pen.measuring)
            painter.Draw(rest, fit, pen.x, pen.y, size, color);
        position += fit;
        // The style's spacing is added only behind the end of the run, not where it wraps.
        if (position < text.size())
            NextLineF(pen, lineSpacing);
        else
            pen.x = ClampCoordinate(static_cast<double>(pen.x) + size.Width + GetStyle().spacing);
    }
}

// A link is kept in one piece: it moves to the next line when it does not fit, unless it already
// starts at the left edge, where moving would gain nothing.
void CBkRichTextEx::LayoutLink(Painter& painter, const TiXmlElement& element, PenF& pen)
{
    std::wstring text;
    BkAppendMarkupText(element, text);
    const Gdiplus::SizeF size = painter.Measure(text.c_str(), text.size());
    if (pen.x + size.Width > static_cast<float>(LineLimit()) && pen.x > static_cast<float>(LineLeft()))
        NextLineF(pen, static_cast<float>(GetStyle().lineSpacing));
    // Taken before the pen moves on, as this rectangle later serves for drawing, hit testing and
    // invalidation.
    const Gdiplus::RectF rect(pen.x, pen.y, size.Width, size.Height);
    pen.x = ClampCoordinate(static_cast<double>(pen.x) + size.Width + GetStyle().spacing);
    if (pen.measuring || m_linksCollected)
        return;
    LinkF link;
    link.text = std::move(text);
    const char* id = element.Attribute("id");
    // A link without an id is still recorded and reports 0 when clicked.
    link.id = id ? BkParseDecimal(id) : 0;
    link.rect = rect;
    m_linksF.push_back(std::move(link));
}

Gdiplus::Bitmap* CBkRichTextEx::GetImage(const std::string& src)
{
    auto found = m_images.find(src);
    if (found == m_images.end()) {
        const std::wstring path = BkAnsiToWide(src);
        // Only a file whose header names a drawable size is decoded.
        BkResBuffer bytes;
        BkImageFileInfo info;
        std::unique_ptr<Gdiplus::Bitmap> image;
        if (BkReadImageFile(path, bytes, info))
            image.reset(Gdiplus::Bitmap::FromFile(path.c_str()));
        if (image && image->GetLastStatus() != Gdiplus::Ok)
            image.reset();
        found = m_images.emplace(src, std::move(image)).first;
    }
    return found->second.get();
}

void CBkRichTextEx::LayoutImage(Painter& painter, const TiXmlElement& element, PenF& pen)
{
    const char* src = element.Attribute("src");
    Gdiplus::Bitmap* image = src ? GetImage(src) : nullptr;
    // An image that can't be loaded takes up no room.
    if (!image || image->GetWidth() == 0 || image->GetHeight() == 0)
        return;
    const BkStyle& style = GetStyle();
    int width = static_cast<int>(image->GetWidth());
    int height = static_cast<int>(image->GetHeight());
    // Taller images shrink to the line height and keep their proportions: 200 x 100 with a line
    // spacing of 20 becomes 40 x 20. The product is formed in 64 bits so that it can't overflow.
    if (height > style.lineSpacing && style.lineSpacing > 0) {
        width = static_cast<int>(static_cast<long long>(width) * style.lineSpacing / height);
        height = style.lineSpacing;
    }
    if (pen.x + static_cast<float>(width) > static_cast<float>(LineLimit()) && pen.x > static_cast<float>(LineLeft()))
        NextLineF(pen, static_cast<float>(style.lineSpacing));
    const float drawWidth = static_cast<float>(ScaleValue(width));
    const float drawHeight = static_cast<float>(ScaleValue(height));
    // The pen advances below even when the drawing is skipped, otherwise the content after a
    // clipped image would shift.
    if (!pen.measuring && painter.Visible(pen.y, drawHeight))
        painter.graphics.DrawImage(image, Gdiplus::RectF(pen.x, pen.y, drawWidth, drawHeight));
    pen.x = ClampCoordinate(static_cast<double>(pen.x) + drawWidth);
}

void CBkRichTextEx::DrawLinks(Painter& painter)
{
    if (m_linksF.empty())
        return;
    HDC dc = painter.dc;
    if (HFONT font = BkFontPool::Instance().GetFont(m_defaultFont, IsDpiAware()))
        ::SelectObject(dc, font);
    // An unset link colour falls back to the text colour of the device context, which the layout
    // has already put back after any `c` tags.
    const COLORREF fallback = IsDisabledDeep() ? m_linkStyle.crDisabled : m_linkStyle.crText;
    const COLORREF standard = BkIsColorSet(fallback) ? fallback : ::GetTextColor(dc);
    for (size_t i = 0; i < m_linksF.size(); ++i) {
        const LinkF& link = m_linksF[i];
        COLORREF color = standard;
        // The hover colour applies only when the normal link colour is set as well.
        if (static_cast<int>(i) == m_hoverLink && BkIsColorSet(m_linkStyle.crText) &&
            BkIsColorSet(m_linkStyle.crHover))
            color = m_linkStyle.crHover;
        painter.Draw(link.text.c_str(), link.text.size(), link.rect.X, link.rect.Y,
                     Gdiplus::SizeF(link.rect.Width, link.rect.Height), color);
    }
}

// Links are known only once a paint has collected them; before that this returns -1. Where
// rectangles overlap, the first in document order wins.
int CBkRichTextEx::FindLinkAt(POINT point) const
{
    for (size_t i = 0; i < m_linksF.size(); ++i) {
        if (m_linksF[i].rect.Contains(static_cast<Gdiplus::REAL>(point.x), static_cast<Gdiplus::REAL>(point.y)))
            return static_cast<int>(i);
    }
    return -1;
}

// The range check makes -1, meaning no link, and an index left over from a longer list harmless.
void CBkRichTextEx::InvalidateLink(int index)
{
    if (index >= 0 && static_cast<size_t>(index) < m_linksF.size())
        NotifyInvalidate(WholePixels(m_linksF[static_cast<size_t>(index)].rect));
}

void CBkRichTextEx::ClickLink(int index)
{
    if (index >= 0 && static_cast<size_t>(index) < m_linksF.size())
        SendLinkClick(m_hostWnd, m_linksF[static_cast<size_t>(index)].id);
}

// The list must be emptied here because a paint that collects links appends to it.
void CBkRichTextEx::ResetLinks()
{
    CBkRichText::ResetLinks();
    m_linksF.clear();
}

}  // namespace BkWin
