// richtextex: the markup measured and drawn with GDI+ at fractional pixel
// positions, with inline images.
#include "ui/elements/richtext/bkrichtext.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "base/bkstrconv.h"
#include "ui/core/bksystemcolours.h"
#include "ui/elements/richtext/bkrichfit.h"
#include "ui/elements/richtext/bkrichmarkup.h"
#include "ui/resources/bkfontpool.h"
#include "ui/resources/bkgdihelpers.h"
#include "ui/resources/bkimagefile.h"
#include "ui/resources/bkvalue.h"

namespace BkWin {

namespace {

// Pen coordinates stay finite and far from the float's integer range.
float ClampCoordinate(double value)
{
    // The limit of 100,000,000 is well below the 2,147,483,647 a LONG can hold, so WholePixels can
    // still cast a clamped position. Callers add in double and narrow only here.
    constexpr double kLimit = 1.0e8;
    return static_cast<float>(std::clamp(value, -kLimit, kLimit));
}

// The name as UTF-8, empty when the bytes are not UTF-8.
std::wstring StrictUtf8ToWide(const std::string& text)
{
    // The size is passed explicitly, so the count covers no terminating null. MB_ERR_INVALID_CHARS
    // makes a bad sequence fail with 0 instead of yielding replacement characters, and empty text
    // gives 0 as well.
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                             static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

// Returns null for an empty path, a file BkReadImageFile refuses, or one GDI+ can't decode, so a
// non-null result is a bitmap whose status was Ok. GDI+ must be started before this runs;
// OnPaintRichTextEx sees to that before any layout.
std::unique_ptr<Gdiplus::Bitmap> DecodeImageFile(const std::wstring& path)
{
    if (path.empty())
        return nullptr;
    // Only a file whose header names a drawable size is decoded.
    BkResBuffer bytes;
    BkImageFileInfo info;
    if (!BkReadImageFile(path, bytes, info))
        return nullptr;
    // FromFile can hand back an object even when decoding failed, so the pointer alone proves
    // nothing and the status is checked too.
    std::unique_ptr<Gdiplus::Bitmap> image(Gdiplus::Bitmap::FromFile(path.c_str()));
    if (image && image->GetLastStatus() != Gdiplus::Ok)
        image.reset();
    return image;
}

// Rounds outwards so that partly covered pixels are included. A rectangle from X 10.4 with width
// 20.3 ends at 30.7 and becomes 10 to 31.
RECT WholePixels(const Gdiplus::RectF& rect)
{
    return RECT{static_cast<LONG>(std::floor(rect.X)), static_cast<LONG>(std::floor(rect.Y)),
                static_cast<LONG>(std::ceil(rect.X + rect.Width)), static_cast<LONG>(std::ceil(rect.Y + rect.Height))};
}

}  // namespace

// The GDI+ side of one paint: the graphics over the device context, the GDI+
// fonts made from the GDI fonts the markup selects, and the string format.
struct CBkRichTextEx::Painter {
    // Reads the clip box once, so the clip must be set on the device context before a Painter is
    // made. Measuring and drawing share this graphics and format, which keeps the measured widths
    // in step with what is drawn.
    Painter(HDC dc, int renderingHint) : dc(dc), graphics(dc)
    {
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        // TextRenderingHint runs from 0 to 5, so a style value outside that range is pulled to the
        // nearest end before the cast.
        graphics.SetTextRenderingHint(static_cast<Gdiplus::TextRenderingHint>(std::clamp(renderingHint, 0, 5)));
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        RECT box = {0, 0, 0, 0};
        // When the clip box can't be read, hasClip stays false and Visible lets everything
        // through.
        hasClip = ::GetClipBox(dc, &box) != ERROR;
        clip = box;
    }

    // Returns the GDI+ twin of whichever font is selected in the device context, so callers choose
    // a font with SelectObject and not by argument. The pointer belongs to this Painter and may be
    // null.
    Gdiplus::Font* CurrentFont()
    {
        HFONT font = static_cast<HFONT>(::GetCurrentObject(dc, OBJ_FONT));
        for (auto& entry : fonts) {
            if (entry.first == font)
                return entry.second.get();
        }
        // A failed creation is stored as null too, so that font isn't tried again during this
        // paint; Measure and Draw then treat it as having no size and nothing to draw.
        fonts.emplace_back(font, BkFontPool::Instance().CreateGdiPlusFont(dc, font));
        return fonts.back().second.get();
    }

    // Measures with no layout width, so text is never wrapped here; breaking lines is left to
    // LayoutRun. Empty text or a missing font gives 0 by 0.
    Gdiplus::SizeF Measure(const wchar_t* text, size_t count)
    {
        Gdiplus::RectF bounds;
        Gdiplus::Font* font = CurrentFont();
        if (!font || count == 0)
            return Gdiplus::SizeF(0, 0);
        graphics.MeasureString(text, static_cast<INT>(count), font, Gdiplus::PointF(0, 0), &format, &bounds);
        return Gdiplus::SizeF(bounds.Width, bounds.Height);
    }

    bool Visible(float top, float height) const
    {
        // Only the vertical extent is tested. With a clip from 100 to 200, a piece at 80 of height
        // 20 ends exactly at 100 and is skipped, while one of height 21 is drawn.
        return !hasClip || (top < static_cast<float>(clip.bottom) && top + height > static_cast<float>(clip.top));
    }

    void Draw(const wchar_t* text, size_t count, float x, float y, const Gdiplus::SizeF& size, COLORREF color)
    {
        Gdiplus::Font* font = CurrentFont();
        if (!font || count == 0 || !Visible(y, size.Height + 1))
            return;
        Gdiplus::SolidBrush brush(BkGdiPlusColor(color, 254));
        // The extra pixel each way leaves room for rounding, since a box of exactly the measured
        // size could make GDI+ wrap or drop the last character. The visibility test above allows
        // for the same extra height.
        const Gdiplus::RectF rect(x, y, size.Width + 1, size.Height + 1);
        graphics.DrawString(text, static_cast<INT>(count), font, rect, &format, &brush);
    }

    HDC dc;
    Gdiplus::Graphics graphics;
    Gdiplus::StringFormat format;
    // Keyed by GDI font handle and kept for one paint only. The few fonts a text uses make a
    // linear search enough.
    std::vector<std::pair<HFONT, std::unique_ptr<Gdiplus::Font>>> fonts;
    bool hasClip = false;
    RECT clip = {0, 0, 0, 0};
};

CBkRichTextEx::CBkRichTextEx() = default;
CBkRichTextEx::~CBkRichTextEx() = default;

bool CBkRichTextEx::Load(const TiXmlElement* xml)
{
    // The base load drops the layout, whose pieces point at the images.
    DiscardLayout();
    // Must follow DiscardLayout, because the pieces hold raw pointers to these bitmaps. Emptying
    // the cache also means that files which failed before are tried again for the new markup.
    m_images.clear();
    return CBkRichText::Load(xml);
}

// Paints from the kept pieces and links, rebuilding them first when the layout key has changed.
// Layout happens here and not earlier because measuring needs the device context with its fonts
// and rendering hint.
void CBkRichTextEx::OnPaintRichTextEx(HDC dc)
{
    // Leaves before PrepareDC, so there is no device context state to undo on this path.
    if (!dc || !BkGdiPlusStartup())
        return;
    BkDCState saved;
    const RECT textRect = PrepareDC(dc, saved);
    // Layout and DrawPieces both take the default font to be the selected one when they start.
    if (HFONT font = BkFontPool::Instance().GetFont(m_defaultFont, IsDpiAware()))
        ::SelectObject(dc, font);
    // Saved after PrepareDC and restored before its counterpart, so the two states unwind in
    // reverse order. This inner one takes back the clip rectangle and any font selected below.
    const int savedDc = ::SaveDC(dc);
    ::IntersectClipRect(dc, textRect.left, textRect.top, textRect.right, textRect.bottom);
    {
        // The inner scope destroys the Painter, and with it the GDI+ graphics on this device
        // context, before the GDI state is restored.
        Painter painter(dc, GetStyle().gdiTextRenderingHint);
        const LayoutKey key = CurrentLayoutKey(textRect);
        if (!IsLayoutCurrent(key)) {
            DiscardLayout();
            LayoutMarkup(painter, textRect);
            // Recorded only after the layout is complete, so that later paints with an equal key
            // can go straight to drawing.
            KeepLayout(key);
        }
        DrawPieces(painter);
        DrawLinks(painter);
    }
    ::RestoreDC(dc, savedDc);
    RestoreDC(dc, saved);
}

// Walks the markup once, or twice when centred: the first walk only moves a copy of the pen to
// find the width, the second stores pieces and links.
void CBkRichTextEx::LayoutMarkup(Painter& painter, const RECT& textRect)
{
    if (!m_markup)
        return;
    PenF pen;
    pen.x = static_cast<float>(textRect.left);
    pen.y = static_cast<float>(textRect.top);
    if (GetStyle().textMode & DT_CENTER) {
        PenF measure = pen;
        measure.measuring = true;
        LayoutElement(painter, *m_markup, m_defaultFont, measure);
        const float width = static_cast<float>(textRect.right - textRect.left);
        // For markup that stays on one line, the distance the measuring pen travelled is the
        // width. With a 200 pixel rectangle starting at 0 and 120 pixels of content, the real pen
        // starts at 40.
        pen.x = static_cast<float>(textRect.left) + (width - (measure.x - pen.x)) * 0.5f;
    }
    LayoutElement(painter, *m_markup, m_defaultFont, pen);
}

// Draws in layout order and selects a font only when it differs from the previous text piece. It
// counts on m_defaultFont being selected on entry and selects it again at the end.
void CBkRichTextEx::DrawPieces(Painter& painter)
{
    HDC dc = painter.dc;
    // Pieces without a colour from the markup use the text colour of the device context, so a
    // change of that colour needs no new layout.
    const COLORREF own = ::GetTextColor(dc);
    WORD font = m_defaultFont;
    BkFontPool& fonts = BkFontPool::Instance();
    for (const PieceF& piece : m_piecesF) {
        // An image piece carries no run, font or colour of its own, so it must be handled before
        // any of the text fields are read.
        if (piece.image) {
            if (painter.Visible(piece.y, piece.height))
                painter.graphics.DrawImage(piece.image, Gdiplus::RectF(piece.x, piece.y, piece.width, piece.height));
            continue;
        }
        if (!painter.Visible(piece.y, piece.height + 1))
            continue;
        if (piece.text.font != font) {
            font = piece.text.font;
            if (HFONT handle = fonts.GetFont(font, IsDpiAware()))
                ::SelectObject(dc, handle);
        }
        const COLORREF color = BkIsColorSet(piece.text.color) ? piece.text.color : own;
        painter.Draw(PieceChars(piece.text), piece.text.count, piece.x, piece.y,
                     Gdiplus::SizeF(piece.width, piece.height), color);
    }
    if (font != m_defaultFont) {
        if (HFONT handle = fonts.GetFont(m_defaultFont, IsDpiAware()))
            ::SelectObject(dc, handle);
    }
}

// Returns to the left edge and moves down by the given spacing, whatever the height of the content
// on the line.
void CBkRichTextEx::NextLineF(PenF& pen, float lineSpacing)
{
    pen.x = static_cast<float>(LineLeft());
    pen.y = ClampCoordinate(static_cast<double>(pen.y) + lineSpacing);
}

void CBkRichTextEx::LayoutNode(Painter& painter, const TiXmlNode& node, WORD font, PenF& pen)
{
    if (node.Type() == TiXmlNode::TINYXML_TEXT) {
        // The measuring pass must not add to m_runTexts, or each centred text would be stored
        // twice. It converts the text into a temporary and passes kMeasureOnly in place of a run
        // index.
        if (pen.measuring) {
            LayoutRun(painter, BkUtf8ToWide(node.Value() ? node.Value() : ""), kMeasureOnly, font, pen);
        } else {
            // The run is stored first and then handed on by reference. That reference holds
            // because LayoutRun adds no runs while it works.
            const size_t run = AddRunText(node.Value());
            LayoutRun(painter, m_runTexts[run], run, font, pen);
        }
    } else if (const TiXmlElement* element = node.ToElement()) {
        LayoutElement(painter, *element, font, pen);
    }
}

// Applies the tag's effect to the pen or font, then lays out the children with it. Font and colour
// are put back at the end so they don't reach the siblings; the position stays where the children
// left it. An unknown tag has no effect of its own, but its children are still laid out.
void CBkRichTextEx::LayoutElement(Painter& painter, const TiXmlElement& element, WORD font, PenF& pen)
{
    const BkStyle& style = GetStyle();
    const std::string tag = BkMarkupTag(element);
    HDC dc = painter.dc;
    WORD childFont = font;
    const COLORREF oldColor = pen.color;

    if (tag == "br") {
        NextLineF(pen, static_cast<float>(ScaleValue(style.lineSpacing)));
    } else if (const unsigned bits = BkMarkupStyleBits(tag)) {
        // The bits are added to the inherited font, so nested style tags combine instead of
        // replacing one another.
        childFont = static_cast<WORD>(childFont | bits);
    } else if (tag == "c") {
        if (const char* color = element.Attribute("color"))
            pen.color = BkParseHexColor(color);
    } else if (tag == "o") {
        if (const char* value = element.Attribute("offset")) {
            double x = static_cast<double>(pen.x) + BkParseHexNumber(value);
            double y = pen.y;
            // The part past the line's end continues on the next lines.
            if (BkWrapOffset<double>(x, y, LineLeft(), LineLimit(), ScaleValue(style.lineSpacing)))
                pen.y = ClampCoordinate(y);
            pen.x = ClampCoordinate(x);
        }
    } else if (tag == "a") {
        LayoutLink(painter, element, pen);
        // Returns without visiting the children, since LayoutLink has already gathered their text
        // and they would appear a second time as plain text.
        return;
    } else if (tag == "img") {
        LayoutImage(painter, element, pen);
    }

    {
        // The scope selects the child font in the device context, which is where
        // Painter::CurrentFont looks when the children are measured.
        const ChildFontScope childFontScope(dc, font, childFont, IsDpiAware());
        for (const TiXmlNode* child = element.FirstChild(); child; child = child->NextSibling())
            LayoutNode(painter, *child, childFont, pen);
    }
    pen.color = oldColor;
}

// Cuts one run into pieces of at most a line each. If 10 characters fit a line, 25 characters
// starting at the left edge give pieces at 0, 10 and 20 with lengths 10, 10 and 5, and the pen
// stays behind the last one.
void CBkRichTextEx::LayoutRun(Painter& painter, const std::wstring& text, size_t run, WORD font, PenF& pen)
{
    const float lineSpacing = static_cast<float>(ScaleValue(GetStyle().lineSpacing));
    const float limit = static_cast<float>(LineLimit());
    const float left = static_cast<float>(LineLeft());
    size_t position = 0;
    while (position < text.size()) {
        const wchar_t* rest = text.c_str() + position;
        const size_t remaining = text.size() - position;
        // The search starts from the length that fitted last time, as neighbouring lines tend to
        // hold similar counts and each probe costs a GDI+ measurement. The result is then cut back
        // to whole characters.
        size_t fit = BkWholeCharacters(rest, remaining, BkLongestFittingPrefix(remaining, pen.fitGuess, [&](size_t n) {
            return pen.x + painter.Measure(rest, n).Width <= limit;
        }));
        if (fit == 0) {
            if (pen.x > left) {
                NextLineF(pen, lineSpacing);
                // The position hasn't moved, so the same text is tried again with the full line
                // width.
                continue;
            }
            // Not even one character fits a whole line: it takes the line alone.
            fit = BkFirstCharacterLength(rest, remaining);
        }
        pen.fitGuess = fit;
        const Gdiplus::SizeF size = painter.Measure(rest, fit);
        // A piece names its text by run index, start and length instead of a pointer, so it stays
        // valid while m_runTexts grows. The measured size is stored and reused for drawing.
        if (!pen.measuring && run != kMeasureOnly)
            m_piecesF.push_back(
                {pen.x, pen.y, size.Width, size.Height, {font, pen.color, run, position, fit}, nullptr});
        position += fit;
        // Only a run with text left over starts a new line. One that ends exactly at the limit
        // leaves the pen there, and whatever follows decides whether to wrap.
        if (position < text.size())
            NextLineF(pen, lineSpacing);
        else
            pen.x = ClampCoordinate(static_cast<double>(pen.x) + size.Width + GetStyle().spacing);
    }
}

// A link is one unbroken box: if it doesn't fit it moves to the next line as a whole, and at the
// left edge it stays even when wider than the line. This gives each link a single rectangle for
// hit testing and repainting.
void CBkRichTextEx::LayoutLink(Painter& painter, const TiXmlElement& element, PenF& pen)
{
    std::wstring text;
    BkAppendMarkupText(element, text);
    const Gdiplus::SizeF size = painter.Measure(text.c_str(), text.size());
    if (pen.x + size.Width > static_cast<float>(LineLimit()) && pen.x > static_cast<float>(LineLeft()))
        NextLineF(pen, static_cast<float>(ScaleValue(GetStyle().lineSpacing)));
    const Gdiplus::RectF rect(pen.x, pen.y, size.Width, size.Height);
    pen.x = ClampCoordinate(static_cast<double>(pen.x) + size.Width + GetStyle().spacing);
    // The pen has already moved on, so the content after the link lands in the same place whether
    // or not the link is stored.
    if (pen.measuring || m_linksCollected)
        return;
    LinkF link;
    link.text = std::move(text);
    const char* id = element.Attribute("id");
    link.id = id ? BkParseDecimal(id) : 0;
    link.rect = rect;
    m_linksF.push_back(std::move(link));
}

// Returns a bitmap owned by m_images, or null. Each entry holds its bitmap through a unique_ptr,
// so pointers in the pieces stay good while more images are added.
Gdiplus::Bitmap* CBkRichTextEx::GetImage(const std::string& src)
{
    auto found = m_images.find(src);
    if (found == m_images.end()) {
        // The document is UTF-8, so its names are; a name written in the
        // system code page is still found.
        const std::wstring utf8 = StrictUtf8ToWide(src);
        std::unique_ptr<Gdiplus::Bitmap> image = DecodeImageFile(utf8);
        if (!image) {
            const std::wstring ansi = BkAnsiToWide(src);
            // When both readings give the same path, a second attempt would only fail again.
            if (ansi != utf8)
                image = DecodeImageFile(ansi);
        }
        // A failure is cached as null as well, so a missing file isn't looked for on each layout;
        // Load clears the cache.
        found = m_images.emplace(src, std::move(image)).first;
    }
    return found->second.get();
}

// An image that can't be loaded takes no space, and one that can becomes a piece with an image
// pointer and no text.
void CBkRichTextEx::LayoutImage(Painter&, const TiXmlElement& element, PenF& pen)
{
    const char* src = element.Attribute("src");
    Gdiplus::Bitmap* image = src ? GetImage(src) : nullptr;
    if (!image || image->GetWidth() == 0 || image->GetHeight() == 0)
        return;
    const BkStyle& style = GetStyle();
    int width = static_cast<int>(image->GetWidth());
    int height = static_cast<int>(image->GetHeight());
    // Image and line height are compared before scaling, and only the result is scaled. A 40 by 30
    // image on a line of 20 becomes 26 by 20, as the division drops the fraction. Smaller images
    // keep their size, and a line spacing of 0 or less turns shrinking off.
    if (height > style.lineSpacing && style.lineSpacing > 0) {
        width = static_cast<int>(static_cast<long long>(width) * style.lineSpacing / height);
        height = style.lineSpacing;
    }
    if (pen.x + static_cast<float>(width) > static_cast<float>(LineLimit()) && pen.x > static_cast<float>(LineLeft()))
        NextLineF(pen, static_cast<float>(ScaleValue(style.lineSpacing)));
    const float drawWidth = static_cast<float>(ScaleValue(width));
    const float drawHeight = static_cast<float>(ScaleValue(height));
    if (!pen.measuring)
        m_piecesF.push_back({pen.x, pen.y, drawWidth, drawHeight, {0, kBkColorNotSet, 0, 0, 0}, image});
    pen.x = ClampCoordinate(static_cast<double>(pen.x) + drawWidth);
}

void CBkRichTextEx::DrawLinks(Painter& painter)
{
    if (m_linksF.empty())
        return;
    HDC dc = painter.dc;
    if (HFONT font = BkFontPool::Instance().GetFont(m_defaultFont, IsDpiAware()))
        ::SelectObject(dc, font);
    // The colour is settled in steps: the link style's colour for the state, the device context's
    // own if that is unset, then the hover colour, and last the system colour, which overrides the
    // others when system colours are in use.
    const COLORREF fallback = IsDisabledDeep() ? m_linkStyle.crDisabled : m_linkStyle.crText;
    const COLORREF standard = BkIsColorSet(fallback) ? fallback : ::GetTextColor(dc);
    for (size_t i = 0; i < m_linksF.size(); ++i) {
        const LinkF& link = m_linksF[i];
        COLORREF color = standard;
        if (static_cast<int>(i) == m_hoverLink && BkIsColorSet(m_linkStyle.crText) &&
            BkIsColorSet(m_linkStyle.crHover))
            color = m_linkStyle.crHover;
        if (BkUsesSystemColours())
            color = IsDisabledDeep() ? ::GetSysColor(COLOR_GRAYTEXT) : ::GetSysColor(COLOR_HOTLIGHT);
        painter.Draw(link.text.c_str(), link.text.size(), link.rect.X, link.rect.Y,
                     Gdiplus::SizeF(link.rect.Width, link.rect.Height), color);
    }
}

// Returns the index of the first link holding the point, or -1 for none. Indexes refer to m_linksF
// and lose their meaning once the layout is discarded.
int CBkRichTextEx::FindLinkAt(POINT point) const
{
    for (size_t i = 0; i < m_linksF.size(); ++i) {
        if (m_linksF[i].rect.Contains(static_cast<Gdiplus::REAL>(point.x), static_cast<Gdiplus::REAL>(point.y)))
            return static_cast<int>(i);
    }
    return -1;
}

void CBkRichTextEx::InvalidateLink(int index)
{
    // The range check lets FindLinkAt's -1 be passed straight in; it also covers an index kept
    // from before the links were rebuilt.
    if (index >= 0 && static_cast<size_t>(index) < m_linksF.size())
        NotifyInvalidate(WholePixels(m_linksF[static_cast<size_t>(index)].rect));
}

void CBkRichTextEx::ClickLink(int index)
{
    if (index >= 0 && static_cast<size_t>(index) < m_linksF.size())
        SendLinkClick(m_hostWnd, m_linksF[static_cast<size_t>(index)].id);
}

// Leaves both outputs untouched when the index is out of range. The rectangle comes from the last
// layout, so there are no links to report before the first paint.
bool CBkRichTextEx::GetLinkInfo(size_t index, std::wstring& text, RECT& rect) const
{
    if (index >= m_linksF.size())
        return false;
    text = m_linksF[index].text;
    rect = WholePixels(m_linksF[index].rect);
    return true;
}

// Pieces refer to run texts and images and links hold positions, so all of them are dropped
// together with the base's layout.
void CBkRichTextEx::DiscardLayout()
{
    CBkRichText::DiscardLayout();
    m_linksF.clear();
    m_piecesF.clear();
}

}  // namespace BkWin
