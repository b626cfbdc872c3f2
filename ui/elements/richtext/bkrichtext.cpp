// richtext: the markup laid out and drawn with GDI in whole pixels, and the
// link list it collects on its first paint.
#include "ui/elements/richtext/bkrichtext.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "base/bkstrconv.h"
#include "ui/core/bksystemcolours.h"
#include "ui/elements/richtext/bkrichfit.h"
#include "ui/elements/richtext/bkrichmarkup.h"
#include "ui/resources/bkdpiconfig.h"
#include "ui/resources/bkfontpool.h"
#include "ui/resources/bkgdihelpers.h"
#include "ui/resources/bkvalue.h"

namespace BkWin {

namespace {

constexpr WORD kHandCursor = 32649;
constexpr WORD kArrowCursor = 32512;

// The height as the font was created with, which may be negative; callers compare two of them by
// absolute difference. 0 when there is no font or it cannot be read.
int LogFontHeight(HFONT font)
{
    LOGFONTW logFont{};
    if (!font || ::GetObjectW(font, sizeof(logFont), &logFont) == 0)
        return 0;
    return logFont.lfHeight;
}

SIZE TextExtent(HDC dc, const wchar_t* text, size_t count)
{
    SIZE size = {0, 0};
    if (count > 0)
        ::GetTextExtentPoint32W(dc, text, static_cast<int>(std::min<size_t>(count, INT_MAX)), &size);
    return size;
}

// How many of `count` characters fit in `room` pixels in the selected font.
// GDI answers the fitting count itself; only a window of characters somewhat
// longer than the last line is measured, widened while it all fits.
size_t FitGdi(HDC dc, const wchar_t* text, size_t count, int room, size_t guess)
{
    // A pen already past the line's end gives negative room, and nothing fits there.
    if (room < 0 || count == 0)
        return 0;
    // After a line of 100 characters the first window is 200, or less if the text ends sooner;
    // short guesses still measure up to 64.
    size_t window = std::min(count, std::max<size_t>(64, guess * 2));
    while (true) {
        INT fit = 0;
        SIZE size = {0, 0};
        if (!::GetTextExtentExPointW(dc, text, static_cast<int>(std::min<size_t>(window, INT_MAX)), room, &fit,
                                     nullptr, &size)) {
            // Measuring failed: fall back to probing prefixes.
            return BkLongestFittingPrefix(count, guess, [&](size_t n) { return TextExtent(dc, text, n).cx <= room; });
        }
        // A fit below the window means a character that did not fit was seen, so the count is
        // final. When the whole window fits, the answer may lie beyond it, unless the window
        // already holds all the text.
        if (static_cast<size_t>(fit) < window || window == count)
            return static_cast<size_t>(std::max(fit, 0));
        window = std::min(count, window * 2);
    }
}

// Pen coordinates stay far from overflow whatever the offsets say.
int ClampCoordinate(int64_t value)
{
    // A quarter of the range leaves room to add or subtract two clamped values in plain int
    // arithmetic.
    constexpr int64_t kLimit = INT_MAX / 4;
    return static_cast<int>(std::clamp<int64_t>(value, -kLimit, kLimit));
}

}  // namespace

// ---------------------------------------------------------------------------
// CBkRichText

void CBkRichTextLink::Update(const std::wstring& text, const RECT& rect)
{
    m_text = text;
    m_rect = rect;
}

CBkRichText::CBkRichText() = default;
CBkRichText::~CBkRichText() = default;

std::wstring CBkRichText::GetAccessibleName()
{
    std::wstring text;
    // Breaks become newlines here, so words on both sides of a `br` do not run together. Markup
    // without text falls back to the base class's name.
    if (m_markup)
        BkAppendMarkupText(*m_markup, text, true);
    return text.empty() ? CBkWindow::GetAccessibleName() : text;
}

bool CBkRichText::GetLinkInfo(size_t index, std::wstring& text, RECT& rect) const
{
    if (index >= m_links.size())
        return false;
    text = m_links[index].text;
    rect = m_links[index].rect;
    return true;
}

// Links exist only as a product of layout, so asking for them before the first paint, or after
// DiscardLayout(), runs a paint into a memory DC. An element with an empty rectangle is not laid
// out and reports the links it has.
size_t CBkRichText::LaidOutLinkCount()
{
    if (!m_layoutValid && !::IsRectEmpty(&m_rect)) {
        // The paint lays the markup out; the memory DC's own one-pixel
        // bitmap takes what it draws.
        CBkMemDC dc(::CreateCompatibleDC(nullptr));
        if (dc) {
            LRESULT result = 0;
            ProcessMessage(0, WM_PAINT, reinterpret_cast<WPARAM>(dc.get()), 0, result);
        }
    }
    return LinkCount();
}

// Parts are created on demand, owned by m_linkParts and refreshed from the current link on each
// request. A returned pointer stays valid until the layout shrinks below its index and the part is
// asked for no more than that: the resize here destroys it.
CBkWindow* CBkRichText::GetAccessibleChild(size_t index)
{
    const size_t count = LaidOutLinkCount();
    // Objects of links gone from the layout go with them.
    if (m_linkParts.size() > count)
        m_linkParts.resize(count);
    if (index >= count)
        return nullptr;
    // Fills every gap up to `index`, so a part's place in the vector equals the index it was made
    // with: asking first for 2 creates 0, 1 and 2.
    while (m_linkParts.size() <= index) {
        auto part = std::make_unique<CBkRichTextLink>(m_linkParts.size());
        part->SetParent(m_handle);
        part->SetHostWindow(m_hostWnd);
        m_linkParts.push_back(std::move(part));
    }
    std::wstring text;
    RECT rect = {0, 0, 0, 0};
    GetLinkInfo(index, text, rect);
    CBkRichTextLink& part = *m_linkParts[index];
    part.SetHostWindow(m_hostWnd);
    part.Update(text, rect);
    return &part;
}

bool CBkRichText::ActivateAccessibleChild(CBkWindow& child)
{
    for (const auto& part : m_linkParts) {
        if (part.get() != &child)
            continue;
        // A part can outlive its link when the layout was discarded after it was handed out. The
        // child is still recognised as this element's, but nothing is clicked.
        if (part->GetIndex() < LinkCount())
            ClickLink(static_cast<int>(part->GetIndex()));
        return true;
    }
    return false;
}

// Two equal keys mean the kept pieces and links can be drawn as they are. Any new input that
// layout reads has to be compared here and filled in CurrentLayoutKey(), or a change of it would
// keep drawing the old positions.
bool CBkRichText::LayoutKey::operator==(const LayoutKey& other) const
{
    return generation == other.generation && ::EqualRect(&rect, &other.rect) &&
           ::EqualRect(&textRect, &other.textRect) && margin.cx == other.margin.cx && margin.cy == other.margin.cy &&
           spacing == other.spacing && lineSpacing == other.lineSpacing && textMode == other.textMode &&
           renderingHint == other.renderingHint && font == other.font && baseFace == other.baseFace &&
           baseHeight == other.baseHeight && dpiAware == other.dpiAware && scale == other.scale;
}

CBkRichText::LayoutKey CBkRichText::CurrentLayoutKey(const RECT& textRect) const
{
    const BkStyle& style = GetStyle();
    BkFontPool& fonts = BkFontPool::Instance();
    LayoutKey key;
    // Stands for the inputs not compared one by one: the markup itself and attributes set after
    // loading.
    key.generation = m_layoutGeneration;
    key.rect = m_rect;
    key.textRect = textRect;
    key.margin = {style.xMargin, style.yMargin};
    key.spacing = style.spacing;
    key.lineSpacing = style.lineSpacing;
    key.textMode = style.textMode;
    key.renderingHint = style.gdiTextRenderingHint;
    // Compared as a handle, so a different font handed out by the pool for the same code also
    // causes a new layout.
    key.font = fonts.GetFont(m_defaultFont, IsDpiAware());
    key.baseFace = fonts.GetBaseFace();
    key.baseHeight = fonts.GetBaseHeight();
    key.dpiAware = IsDpiAware();
    key.scale = BkDpiConfig::Instance().GetScale();
    return key;
}

void CBkRichText::KeepLayout(const LayoutKey& key)
{
    m_layoutKey = key;
    m_layoutValid = true;
    // Set only after LayoutMarkup() has run, because LayoutLink() adds links while this is still
    // false.
    m_linksCollected = true;
    ++m_layoutCount;
}

// Returns an index and not a pointer: pieces refer to their run by number, which stays right when
// the vector grows and moves its strings.
size_t CBkRichText::AddRunText(const char* utf8)
{
    m_runTexts.push_back(BkUtf8ToWide(utf8 ? utf8 : ""));
    return m_runTexts.size() - 1;
}

int CBkRichText::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBkRichText> kRows[] = {
        {"defaultfont", &CBkRichText::m_defaultFont, BkReadFontCode, 1, BkInvalidate::kRepaint,
         "font of the whole text; markup adds style bits and size to it"},
        {"linkclass",
         [](CBkRichText& self, const std::string& className, bool) {
             // A copy: later changes of the class table do not reach the links.
             self.m_linkStyle = BkStyle::GetStyle(className);
             return true;
         },
         1, BkInvalidate::kRepaint, "style class whose record links use"},
        {"forcecursor", &CBkRichText::m_forceCursor, BkReadDecimal, 1,
         "non-zero: the hand cursor over the whole element"},
        {"adjustpos",
         [](CBkRichText& self, const std::string& text, bool) {
             // The value is kept beside the flag because each new placement resets m_adjusted from
             // it.
             self.m_adjustPos = BkReadDecimal(text);
             self.m_adjusted = self.m_adjustPos != 0;
             return true;
         },
         1, "non-zero marks the YaHei correction as already done"},
        {"autoadjustyahei", &CBkRichText::m_autoAdjustYaHei, BkReadDecimal, 1,
         "non-zero enables the YaHei correction"},
    };
    // The base class is asked first; the rows above are tried only for what it rejects with a
    // negative result.
    int result = CBkWindow::SetAttribute(name, value, loading);
    if (result < 0)
        result = ApplyAttributeRows(*this, kRows, name, value, loading);
    // Any attribute accepted at run time, the base class's included, makes the next paint lay out
    // again. During loading this is left to Load(), which raises the generation once.
    if (!loading && result >= 0)
        ++m_layoutGeneration;
    return result;
}

bool CBkRichText::Load(const TiXmlElement* xml)
{
    if (!xml)
        return false;
    // The element's own copy, with the inline whitespace rule applied, is
    // what it loads from and shows.
    std::unique_ptr<TiXmlElement> markup(static_cast<TiXmlElement*>(xml->Clone()));
    BkApplyMarkupWhitespace(*markup);
    // The old markup and its layout stay in place when this fails, since nothing of them has been
    // touched yet.
    if (!CBkWindow::Load(markup.get()))
        return false;
    DiscardLayout();
    ++m_layoutGeneration;
    m_markup = std::move(markup);
    return true;
}

// Everything here goes together: pieces index m_runTexts, and the hovered and pressed numbers
// index m_links, so clearing one without the others would leave numbers that point at nothing or
// at another link.
void CBkRichText::DiscardLayout()
{
    m_links.clear();
    m_linksCollected = false;
    m_hoverLink = -1;
    m_pressedLink = -1;
    m_pieces.clear();
    m_runTexts.clear();
    m_layoutValid = false;
}

void CBkRichText::SetCursor()
{
    const WORD cursor = (m_forceCursor || m_hoverLink >= 0) ? kHandCursor : kArrowCursor;
    ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(cursor)));
}

// Runs at most once per placement, guarded by m_adjusted, because it moves m_rect itself: repeated
// on each paint, the element would creep upwards.
void CBkRichText::ApplyYaHeiCorrection(HDC dc, RECT& textRect)
{
    BkFontPool& fonts = BkFontPool::Instance();
    if (!m_autoAdjustYaHei || m_adjusted || !fonts.IsYaHei())
        return;
    // With a step of 1 the shift is -6 pixels, with 0 it is -3.
    const int k = fonts.GetHeightStep(static_cast<HFONT>(::GetCurrentObject(dc, OBJ_FONT)), IsDpiAware());
    const int shift = -3 * k - 3;
    const UINT format = GetStyle().textMode;
    RECT corrected = textRect;
    if (format & DT_BOTTOM) {
        ::OffsetRect(&corrected, 0, shift);
        // Example with step 0 and base height -12: the minimum is 12 + 0 + 4 = 16. A text
        // rectangle from 0 to 10 moves to -3 to 7 and, being only 10 high, is stretched to end at
        // 13.
        const int minHeight = std::abs(fonts.GetBaseHeight()) + 3 * k + 4;
        if (corrected.bottom - corrected.top < minHeight)
            corrected.bottom = corrected.top + minHeight;
    } else if (!(format & DT_VCENTER)) {
        ::OffsetRect(&corrected, 0, shift);
    }
    // The element keeps its margins: only the vertical change of the text
    // rectangle moves it, so later paints deflate it once, as the first did.
    m_rect.top += corrected.top - textRect.top;
    m_rect.bottom += corrected.bottom - textRect.bottom;
    textRect = corrected;
    // Set for vertically centred text too, although its rectangle is left as it was.
    m_adjusted = true;
}

void CBkRichText::OnPaintRichText(HDC dc)
{
    if (!dc)
        return;
    BkDCState saved;
    RECT textRect = PrepareDC(dc, saved);
    if (HFONT font = BkFontPool::Instance().GetFont(m_defaultFont, IsDpiAware()))
        ::SelectObject(dc, font);
    // Has to precede the key: it changes both m_rect and textRect, and a key taken before it would
    // never match on the next paint.
    ApplyYaHeiCorrection(dc, textRect);

    const LayoutKey key = CurrentLayoutKey(textRect);
    if (!IsLayoutCurrent(key)) {
        // Clearing first also resets m_linksCollected, without which the new layout would record
        // no links.
        DiscardLayout();
        LayoutMarkup(dc, textRect);
        KeepLayout(key);
    }

    // Pieces may lie outside the text rectangle, as layout wraps at the right but does not stop at
    // the bottom; the clip cuts them. It is undone before RestoreDC() puts back what PrepareDC()
    // changed.
    const int savedDc = ::SaveDC(dc);
    ::IntersectClipRect(dc, textRect.left, textRect.top, textRect.right, textRect.bottom);
    DrawPieces(dc);
    DrawLinks(dc);
    ::RestoreDC(dc, savedDc);
    RestoreDC(dc, saved);
}

void CBkRichText::LayoutMarkup(HDC dc, const RECT& textRect)
{
    if (!m_markup)
        return;
    Pen pen;
    pen.x = textRect.left;
    pen.y = textRect.top;
    if (GetStyle().textMode & DT_CENTER) {
        // A trial run on a copy of the pen, which records neither pieces nor links and only tells
        // where the text ends.
        Pen measure = pen;
        measure.measuring = true;
        LayoutElement(dc, *m_markup, m_defaultFont, kAlignTop, measure);
        // Half of the free space goes to the left: with a rectangle from 10 to 110 and a trial
        // that ended at 50, the pen starts at 10 + 60 / 2 = 40.
        pen.x = textRect.left + (textRect.right - measure.x) / 2;
    }
    LayoutElement(dc, *m_markup, m_defaultFont, kAlignTop, pen);
}

void CBkRichText::DrawPieces(HDC dc)
{
    RECT clip = {0, 0, 0, 0};
    const bool hasClip = ::GetClipBox(dc, &clip) != ERROR;
    const COLORREF own = ::GetTextColor(dc);
    COLORREF color = own;
    WORD font = m_defaultFont;
    BkFontPool& fonts = BkFontPool::Instance();
    for (const Piece& piece : m_pieces) {
        // Only the vertical extent is tested. Skipping before the font and colour checks is
        // harmless, because `font` and `color` record what the DC holds and not what the last
        // piece wanted.
        if (hasClip && (piece.y >= clip.bottom || piece.y + piece.height <= clip.top))
            continue;
        if (piece.text.font != font) {
            font = piece.text.font;
            if (HFONT handle = fonts.GetFont(font, IsDpiAware()))
                ::SelectObject(dc, handle);
        }
        // A piece outside any `c` tag carries no colour and takes the one the DC had on entry.
        const COLORREF wanted = BkIsColorSet(piece.text.color) ? piece.text.color : own;
        if (wanted != color) {
            color = wanted;
            ::SetTextColor(dc, color);
        }
        ::TextOutW(dc, piece.x, piece.y, PieceChars(piece.text), static_cast<int>(piece.text.count));
    }
    ::SetTextColor(dc, own);
    // DrawPieces() starts from the assumption that the default font is selected, and leaves the DC
    // that way.
    if (font != m_defaultFont) {
        if (HFONT handle = fonts.GetFont(m_defaultFont, IsDpiAware()))
            ::SelectObject(dc, handle);
    }
}

// Selects the child's font for the length of a scope, so that measuring inside an element uses its
// font and measuring after it uses the parent's again. It relies on `outer` being selected on
// entry; equal codes cost no GDI call.
CBkRichText::ChildFontScope::ChildFontScope(HDC dc, WORD outer, WORD inner, bool dpiAware)
    : m_dc(dc), m_outer(outer), m_changed(inner != outer), m_dpiAware(dpiAware)
{
    if (!m_changed)
        return;
    if (HFONT font = BkFontPool::Instance().GetFont(inner, m_dpiAware))
        ::SelectObject(m_dc, font);
}

CBkRichText::ChildFontScope::~ChildFontScope()
{
    if (!m_changed)
        return;
    if (HFONT font = BkFontPool::Instance().GetFont(m_outer, m_dpiAware))
        ::SelectObject(m_dc, font);
}

void CBkRichText::NextLine(Pen& pen)
{
    pen.x = LineLeft();
    // The step is the style's scaled line spacing, whatever the height of the fonts on the line.
    pen.y = ClampCoordinate(static_cast<int64_t>(pen.y) + ScaleValue(GetStyle().lineSpacing));
}

void CBkRichText::LayoutNode(HDC dc, const TiXmlNode& node, WORD font, Align align, Pen& pen)
{
    if (node.Type() == TiXmlNode::TINYXML_TEXT) {
        if (pen.measuring) {
            LayoutRun(dc, BkUtf8ToWide(node.Value() ? node.Value() : ""), kMeasureOnly, font, align, pen);
        } else {
            // The run is stored first, then laid out through a reference into m_runTexts. That
            // reference holds because LayoutRun() adds pieces but no runs.
            const size_t run = AddRunText(node.Value());
            LayoutRun(dc, m_runTexts[run], run, font, align, pen);
        }
    } else if (const TiXmlElement* element = node.ToElement()) {
        LayoutElement(dc, *element, font, align, pen);
    }
}

void CBkRichText::LayoutElement(HDC dc, const TiXmlElement& element, WORD font, Align align, Pen& pen)
{
    const BkStyle& style = GetStyle();
    const std::string tag = BkMarkupTag(element);
    WORD childFont = font;
    Align childAlign = align;
    // Font and alignment are passed down by value, but the colour travels in the pen, so it is
    // saved here and put back at the end. The pen's position is meant to stay moved.
    const COLORREF oldColor = pen.color;

    if (tag == "br") {
        NextLine(pen);
    } else if (const unsigned bits = BkMarkupStyleBits(tag)) {
        // Style bits add up through nesting: `i` inside `b` gives 0x04 | 0x01 = 0x05.
        childFont = static_cast<WORD>(childFont | bits);
    } else if (tag == "s") {
        // The size goes into the high byte and the style bits in the low byte stay: a size of 2 on
        // font 0x0004 gives 0x0204.
        if (const char* size = element.Attribute("size"))
            childFont = static_cast<WORD>(childFont | ((BkParseHexNumber(size) << 8) & 0xFF00));
    } else if (tag == "g") {
        if (const char* value = element.Attribute("align")) {
            // Any other value keeps the alignment inherited from the parent.
            const std::string text = value;
            if (text == "t")
                childAlign = kAlignTop;
            else if (text == "c")
                childAlign = kAlignCenter;
            else if (text == "b")
                childAlign = kAlignBottom;
        }
    } else if (tag == "c") {
        if (const char* color = element.Attribute("color"))
            pen.color = BkParseHexColor(color);
    } else if (tag == "o") {
        if (const char* value = element.Attribute("offset")) {
            // Worked example for a line from 10 to 110: a pen at 100 moved by 30 reaches 130,
            // which is 20 past the end. That takes one line of 100, so the pen goes down one line
            // spacing and stands at 10 + 20 = 30. The sums are made in 64 bits and clamped
            // afterwards.
            int64_t x = static_cast<int64_t>(pen.x) + BkParseHexNumber(value);
            int64_t y = pen.y;
            // The part past the line's end continues on the next lines; the
            // rectangle is in host coordinates, so its left edge counts.
            if (BkWrapOffset<int64_t>(x, y, LineLeft(), LineLimit(), ScaleValue(style.lineSpacing)))
                pen.y = ClampCoordinate(y);
            pen.x = ClampCoordinate(x);
        }
    } else if (tag == "a") {
        // Children are not visited: LayoutLink() gathers all text below the element itself, so
        // tags inside a link contribute their text but no formatting.
        LayoutLink(dc, element, pen);
        return;
    }

    {
        const ChildFontScope childFontScope(dc, font, childFont, IsDpiAware());
        for (const TiXmlNode* child = element.FirstChild(); child; child = child->NextSibling())
            LayoutNode(dc, *child, childFont, childAlign, pen);
    }
    pen.color = oldColor;
}

// Cuts the text into one piece per line. If 10 characters fit each line, 25 characters give pieces
// at positions 0, 10 and 20 with counts 10, 10 and 5. The font must already be selected in the DC,
// as `font` is only recorded and used for the shift.
void CBkRichText::LayoutRun(HDC dc, const std::wstring& text, size_t run, WORD font, Align align, Pen& pen)
{
    if (text.empty())
        return;
    int shift = 0;
    if (align != kAlignTop) {
        BkFontPool& fonts = BkFontPool::Instance();
        // Compares the font with the same style at no extra size. For heights -20 and -12 the
        // difference is 8, so the text is raised by 8 pixels for bottom alignment and by 4 for
        // centre.
        const int difference = std::abs(LogFontHeight(fonts.GetFont(font, IsDpiAware())) -
                                        LogFontHeight(fonts.GetFont(static_cast<WORD>(font & 0x00FF), IsDpiAware())));
        shift = align == kAlignCenter ? difference / 2 : difference;
    }
    size_t position = 0;
    while (position < text.size()) {
        const wchar_t* rest = text.c_str() + position;
        const size_t remaining = text.size() - position;
        // Computed in 64 bits and negative when the pen stands past the limit; the clamp to -1
        // keeps that sign for FitGdi(), which then answers 0.
        const int64_t room = static_cast<int64_t>(LineLimit()) - pen.x;
        size_t fit = BkWholeCharacters(
            rest, remaining,
            FitGdi(dc, rest, remaining, static_cast<int>(std::clamp<int64_t>(room, -1, INT_MAX)), pen.fitGuess));
        if (fit == 0) {
            // Retrying on a fresh line cannot repeat forever: NextLine() puts the pen at
            // LineLeft(), where this test fails.
            if (pen.x > LineLeft()) {
                NextLine(pen);
                continue;
            }
            // Not even one character fits a whole line: it takes the line alone,
            // so the layout always moves on.
            fit = BkFirstCharacterLength(rest, remaining);
        }
        // Kept in the pen, so the next line, even one of another run, starts its search near this
        // length.
        pen.fitGuess = fit;
        const SIZE size = TextExtent(dc, rest, fit);
        if (!pen.measuring && run != kMeasureOnly)
            m_pieces.push_back({pen.x, pen.y - shift, size.cy, {font, pen.color, run, position, fit}});
        position += fit;
        // Text left over means this line is full. Otherwise the pen stops behind the last piece
        // plus the style's spacing, where the next run continues.
        if (position < text.size())
            NextLine(pen);
        else
            pen.x = ClampCoordinate(static_cast<int64_t>(pen.x) + size.cx + GetStyle().spacing);
    }
}

void CBkRichText::LayoutLink(HDC dc, const TiXmlElement& element, Pen& pen)
{
    // Every pass places the link whole, the same way, so the text after it
    // stays where the first paint put it.
    std::wstring text;
    // Without the breaks argument a `br` inside the link adds nothing, as the link is a single
    // line of text.
    BkAppendMarkupText(element, text);
    const SIZE size = TextExtent(dc, text.c_str(), text.size());
    // On a line from 0 to 100, a link 40 wide with the pen at 70 would end at 110 and moves down
    // whole. At the line's start it stays, however wide, since a new line would give it no more
    // room.
    if (static_cast<int64_t>(pen.x) + size.cx > LineLimit() && pen.x > LineLeft())
        NextLine(pen);
    const RECT rect = {pen.x, pen.y, ClampCoordinate(static_cast<int64_t>(pen.x) + size.cx),
                       ClampCoordinate(static_cast<int64_t>(pen.y) + size.cy)};
    pen.x = ClampCoordinate(static_cast<int64_t>(rect.right) + GetStyle().spacing);
    // Both passes need the pen moved, so this comes after it; the trial run for centring would
    // otherwise record each link twice.
    if (pen.measuring || m_linksCollected)
        return;
    Link link;
    link.text = std::move(text);
    const char* id = element.Attribute("id");
    // A link without an id reports 0. Missing colours stay empty strings, which DrawLinks() takes
    // as not set.
    link.id = id ? BkParseDecimal(id) : 0;
    link.rect = rect;
    if (const char* color = element.Attribute("color"))
        link.color = color;
    if (const char* hover = element.Attribute("hover_color"))
        link.hoverColor = hover;
    m_links.push_back(std::move(link));
}

void CBkRichText::DrawLinks(HDC dc)
{
    if (m_links.empty())
        return;
    const COLORREF before = ::GetTextColor(dc);
    // Links without a colour use the link style's disabled or text colour, and if that is not set,
    // the colour the DC came with.
    const COLORREF fallback = IsDisabledDeep() ? m_linkStyle.crDisabled : m_linkStyle.crText;
    const COLORREF standard = BkIsColorSet(fallback) ? fallback : before;
    if (HFONT font = BkFontPool::Instance().GetFont(m_defaultFont, IsDpiAware()))
        ::SelectObject(dc, font);
    ::SetTextColor(dc, standard);
    for (size_t i = 0; i < m_links.size(); ++i) {
        const Link& link = m_links[i];
        COLORREF color = kBkColorNotSet;
        // A hovered link takes its own hover colour, then the style's, the latter only if the
        // style also sets a text colour. Its plain `color` is not consulted while hovered, so with
        // neither it shows the standard colour.
        if (static_cast<int>(i) == m_hoverLink) {
            if (!link.hoverColor.empty())
                color = BkParseHexColor(link.hoverColor.c_str());
            else if (BkIsColorSet(m_linkStyle.crText))
                color = m_linkStyle.crHover;
        } else if (!link.color.empty()) {
            color = BkParseHexColor(link.color.c_str());
        }
        // Comes after the choice above because it overrides it, per-link colours included.
        if (BkUsesSystemColours())
            color = IsDisabledDeep() ? ::GetSysColor(COLOR_GRAYTEXT) : ::GetSysColor(COLOR_HOTLIGHT);
        if (BkIsColorSet(color))
            ::SetTextColor(dc, color);
        ::TextOutW(dc, link.rect.left, link.rect.top, link.text.c_str(), static_cast<int>(link.text.size()));
        ::SetTextColor(dc, standard);
    }
    ::SetTextColor(dc, before);
}

// The first link in document order wins where rectangles overlap. Right and bottom edges are
// outside, as PtInRect counts them. -1 when no link is hit.
int CBkRichText::FindLinkAt(POINT point) const
{
    for (size_t i = 0; i < m_links.size(); ++i) {
        if (::PtInRect(&m_links[i].rect, point))
            return static_cast<int>(i);
    }
    return -1;
}

void CBkRichText::InvalidateLink(int index)
{
    // Accepts -1, so callers can pass the hovered link without checking that there is one.
    if (index >= 0 && static_cast<size_t>(index) < m_links.size())
        NotifyInvalidate(m_links[static_cast<size_t>(index)].rect);
}

void CBkRichText::ClickLink(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_links.size() || !m_hostWnd)
        return;
    // To the host's parent; a top-level host has none and hears it itself.
    HWND parent = ::GetParent(m_hostWnd);
    SendLinkClick(parent ? parent : m_hostWnd, m_links[static_cast<size_t>(index)].id);
}

void CBkRichText::OnRichTextPosChanged(const WINDOWPOS* pos)
{
    OnWindowPosChanged(pos);
    // The layout puts the element back where the document says; the
    // correction is due again unless `adjustpos` says it is done.
    m_adjusted = m_adjustPos != 0;
    // Reset even when the layout is kept, since the pointer may no longer be over the same link;
    // the next mouse move finds it again.
    m_hoverLink = -1;
    m_pressedLink = -1;
    // Placed where it was, the element keeps its layout (the correction
    // moves it the same way again); elsewhere its links are gone until the
    // next paint lays it out.
    if (!::EqualRect(&m_placedRect, &m_rect))
        DiscardLayout();
    // Holds the placement before the correction. The next paint may shift m_rect, so comparing
    // against m_rect's own last value would see a move where there was none.
    m_placedRect = m_rect;
}

void CBkRichText::OnRichTextMouseMove(UINT, POINT point)
{
    const int hit = FindLinkAt(point);
    if (hit != m_hoverLink) {
        // The old link has to be repainted before m_hoverLink is overwritten. Moves within one
        // link repaint nothing.
        InvalidateLink(m_hoverLink);
        InvalidateLink(hit);
        m_hoverLink = hit;
    }
    // The common mouse report follows.
    SetMsgHandled(false);
}

void CBkRichText::OnRichTextLButtonDown(UINT, POINT)
{
    // Takes over the link found by the last mouse move instead of testing the point; -1 when the
    // press is beside all links.
    m_pressedLink = m_hoverLink;
    SetMsgHandled(false);
}

void CBkRichText::OnRichTextLButtonUp(UINT, POINT)
{
    // Moves while the button is down reach this element alone, so a release
    // away from the link has cleared the hovered link by now.
    if (m_pressedLink >= 0 && m_pressedLink == m_hoverLink)
        ClickLink(m_pressedLink);
    // Cleared whether or not a click was sent, so each click needs a press of its own.
    m_pressedLink = -1;
    SetMsgHandled(false);
}
void CBkRichText::SendLinkClick(HWND target, int linkId)
{
    if (!target || !m_hostWnd)
        return;
    const int controlId = ::GetDlgCtrlID(m_hostWnd);
    // The record lives on the stack, which is enough because SendMessageW returns only after the
    // target has handled it; a receiver must copy what it wants to keep. The host window appears
    // as the sender, and uItemID tells which link was clicked.
    BKNMRICHTEXTLINK record = {};
    record.hdr.hwndFrom = m_hostWnd;
    record.hdr.idFrom = static_cast<UINT_PTR>(controlId);
    record.hdr.code = 1;
    record.uItemID = linkId;
    record.szItemClass = GetObjectClass();
    ::SendMessageW(target, WM_NOTIFY, static_cast<WPARAM>(controlId), reinterpret_cast<LPARAM>(&record));
}

void CBkRichText::OnRichTextMouseLeave()
{
    // Needs the old index, so it comes before the reset. Dropping the pressed link as well means a
    // later release sends no click.
    InvalidateLink(m_hoverLink);
    m_hoverLink = -1;
    m_pressedLink = -1;
    SetMsgHandled(false);
}

}  // namespace BkWin
