// The objects of richtext2: atoms, text runs and their pieces, breaks and gaps.
#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "base/bkstrconv.h"
#include "ui/elements/richtext/bkrichfit.h"
#include "ui/elements/richtext/bkrichtext2.h"
#include "ui/elements/richtext/bkrichtextgraphics.h"
#include "ui/resources/bkdpiconfig.h"
#include "ui/resources/bkfontpool.h"
#include "ui/resources/bkgdihelpers.h"
#include "ui/resources/bkstyle.h"

namespace BkWin {

namespace {

// GetText returns a reference, so the empty text needs storage that outlives the call.
const std::wstring kNoText;

// The left and top edges belong to the rectangle, the right and bottom ones do not. Two pieces
// that meet at x = 40 therefore never both claim a point there.
bool Contains(const BkRectF& rect, const BkPointF& point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// Rounds outwards, so whole-pixel tests cover fractional text: 10.25 to 20.5 becomes 10 to 21.
// Edge pixels that are only partly covered stay inside the clip test and the bounding rectangle.
RECT Widened(const BkRectF& rect)
{
    return RECT{static_cast<LONG>(std::floor(rect.left)), static_cast<LONG>(std::floor(rect.top)),
                static_cast<LONG>(std::ceil(rect.right)), static_cast<LONG>(std::ceil(rect.bottom))};
}

}  // namespace

// ---------------------------------------------------------------------------
// CBkRichAtomObj

IBkRichtextObj* CBkRichAtomObj::HitTest(const BkPointF& point)
{
    return Contains(m_rectF, point) ? this : nullptr;
}

// An atom with an owner follows the owner's class, so a change of class there reaches it without
// copying.
const BkStyle& CBkRichAtomObj::GetObjStyle() const
{
    return m_owner ? m_owner->GetObjStyle() : BkStyle::GetStyle("");
}

bool CBkRichAtomObj::IntersectsRegion(HRGN region) const
{
    const RECT rect = Widened(m_rectF);
    return region && ::RectInRegion(region, &rect) != FALSE;
}

RECT CBkRichAtomObj::GetBoundingRect() const
{
    return Widened(m_rectF);
}

const std::wstring& CBkRichAtomObj::GetText() const
{
    return kNoText;
}

// Built anew from style and state for each layout and each paint, so a state change shows at the
// next paint. Disabled is tested first and wins over hover and pushed.
BkRichGraphicsPtr CBkRichAtomObj::CreateGraphics(HDC dc)
{
    const BkStyle& style = GetObjStyle();
    const DWORD state = GetState();
    BkFontPool& fonts = BkFontPool::Instance();
    BkRichGraphicsSetup setup;
    WORD font = 0;
    COLORREF text = style.crText;
    COLORREF background = style.crBg;
    if (state & kBkRichStateDisabled) {
        if (BkIsColorSet(style.crDisabled))
            text = style.crDisabled;
        if (style.gdiPlus)
            background = kBkColorNotSet;
    } else if (state & (kBkRichStateHover | kBkRichStatePushed)) {
        if (BkIsColorSet(style.crHover))
            text = style.crHover;
        font = style.hoverFont;
        // In GDI+ a hovered or pushed text has no fill. In GDI it takes the hover background, or
        // the normal one when the class names none.
        background = style.gdiPlus ? kBkColorNotSet : (BkIsColorSet(style.crBgHover) ? style.crBgHover : style.crBg);
    } else {
        font = style.font;
    }
    setup.font = fonts.GetFont(font, m_dpiAware);
    setup.text = BkIsColorSet(text) ? text : RGB(0, 0, 0);
    setup.background = background;
    setup.textMode = style.textMode;
    setup.alphaText = style.alphaText;
    setup.alphaBg = style.alphaBg;
    if (style.gdiPlus) {
        // A null result is not an error here: the same setup is then drawn with GDI.
        if (BkRichGraphicsPtr graphics = BkCreateGdiPlusRichGraphics(dc, setup))
            return graphics;
    }
    return BkCreateGdiRichGraphics(dc, setup);
}

// ---------------------------------------------------------------------------
// CBkRichtextObjBase

bool CBkRichtextObjBase::Load(const TiXmlElement* xml)
{
    if (!xml)
        return false;
    // TinyXML returns null when the element does not begin with text, as an empty element does;
    // that becomes an empty string.
    const char* text = xml->GetText();
    m_text = BkUtf8ToWide(text ? text : "");
    return CBkObject::Load(xml);
}

// Returns 1 for a name it takes and -1 for an unknown one. Derived classes ask here first and look
// only at names that were turned down.
int CBkRichtextObjBase::SetAttribute(const std::string& name, const std::string& value, bool)
{
    if (name == "notifymsg") {
        m_notifyMsg = BkReadDecimal(value);
        return 1;
    }
    if (name == "id") {
        m_id = BkReadDecimal(value);
        return 1;
    }
    return -1;
}

// Bits are added before they are removed, so a bit in both arguments ends up clear. A repaint is
// requested only when the state really changed and the hover look differs; the caller gets the
// state from before.
DWORD CBkRichtextObjBase::ModifyState(DWORD add, DWORD remove)
{
    const DWORD old = m_state;
    m_state = (m_state | add) & ~remove;
    if (m_state != old && HasHoverStyle() && m_container)
        m_container->InvalidateContainer();
    return old;
}

// ---------------------------------------------------------------------------
// CBkRichTextSubTextObj

void CBkRichTextSubTextObj::LayoutPiece(BkPointF& pen)
{
    const float width = m_rectF.Width();
    const float height = m_rectF.Height();
    // Only the position changes; the size measured earlier is kept. The pen moves right but not
    // down.
    m_rectF = {pen.x, pen.y, pen.x + width, pen.y + height};
    pen.x += width;
}

void CBkRichTextSubTextObj::PaintPiece(IRichTextGraphics& graphics)
{
    // The fill comes first, or it would cover the characters.
    graphics.FillBackground(m_rectF);
    graphics.DrawText(m_chars.c_str(), static_cast<int>(m_chars.size()), m_rectF);
}

// ---------------------------------------------------------------------------
// CBkRichtextObj

int CBkRichtextObj::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    const int result = CBkRichtextObjBase::SetAttribute(name, value, loading);
    if (result >= 0)
        return result;
    if (name == "class") {
        m_styleName = value;
        return 1;
    }
    if (name == "adjust") {
        m_adjust = BkReadDecimal(value);
        return 1;
    }
    return -1;
}

const BkStyle& CBkRichtextObj::GetObjStyle() const
{
    return BkStyle::GetStyle(m_styleName);
}

bool CBkRichtextObj::HasHoverStyle() const
{
    const BkStyle& style = GetObjStyle();
    // A colour that is not set counts as no difference, because CreateGraphics then falls back to
    // the normal one.
    const auto differ = [](COLORREF a, COLORREF b) { return BkIsColorSet(a) && BkIsColorSet(b) && a != b; };
    return differ(style.crText, style.crHover) ||
           (style.font != 0 && style.hoverFont != 0 && style.font != style.hoverFont) ||
           differ(style.crBg, style.crBgHover);
}

// Answers with the text object itself, not the piece, so callers deal with one object however many
// lines it spans. Points beside a short line hit nothing.
IBkRichtextObj* CBkRichtextObj::HitTest(const BkPointF& point)
{
    for (const auto& piece : m_pieces) {
        if (piece->HitTest(point))
            return this;
    }
    return nullptr;
}

RECT CBkRichtextObj::GetBoundingRect() const
{
    // UnionRect ignores empty rectangles, so this start value does not pull the bounds to the
    // origin. Without pieces the result stays empty.
    RECT bounds = {0, 0, 0, 0};
    for (const auto& piece : m_pieces) {
        const RECT rect = piece->GetBoundingRect();
        ::UnionRect(&bounds, &bounds, &rect);
    }
    return bounds;
}

void CBkRichtextObj::SetCursor()
{
    ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(GetObjStyle().cursor)));
}

void CBkRichtextObj::SetText(const std::wstring& text)
{
    m_text = text;
    // The pieces hold copies of the old characters; until the next layout the object paints
    // nothing and cannot be hit.
    m_pieces.clear();
    m_needLayout = true;
    RequestLayout();
}

// Cuts the text into one piece per line, starting at the pen and leaving the pen where the next
// object continues. Each pass either consumes characters or moves to a line start, where at least
// one character is always taken, so the loop ends even on a line too narrow for any character.
void CBkRichtextObj::Layout(HDC dc, BkPointF& pen, const BkRectF& bounds)
{
    m_pieces.clear();
    m_needLayout = false;
    if (m_text.empty())
        return;
    BkRichGraphicsPtr graphics = CreateGraphics(dc);
    if (!graphics)
        return;
    // The adjustment shifts the stored pieces only. The pen keeps its height, so objects that
    // follow are not moved.
    const float adjust = static_cast<float>(BkDpiConfig::Instance().ScaleValue(m_adjust, m_dpiAware));
    const auto nextLine = [&](float lineHeight) {
        pen.x = bounds.left;
        pen.y += lineHeight;
    };
    if (!GetObjStyle().gdiPlus) {
        // GDI draws at whole pixels; a pen rounded onto the edge has no room
        // left on its line.
        pen.x = std::ceil(pen.x);
        // With a right edge of 100, a pen at 99.4 becomes 100 and wraps. The second test keeps a
        // line without width from wrapping at its own start.
        if (pen.x >= bounds.right && pen.x > bounds.left)
            nextLine(GetLineHeight());
    }
    const auto addPiece = [&](const wchar_t* chars, size_t count, BkRectF rect) {
        rect.top += adjust;
        rect.bottom += adjust;
        m_pieces.push_back(std::make_unique<CBkRichTextSubTextObj>(m_container, m_dpiAware, this,
                                                                   std::wstring(chars, count), rect));
    };

    size_t position = 0;
    // The last fit is the first guess for the next line, since neighbouring lines tend to hold
    // similar counts.
    size_t guess = 1;
    while (position < m_text.size()) {
        const float lineHeight = GetLineHeight();
        const wchar_t* rest = m_text.c_str() + position;
        const auto layoutPrefix = [&](size_t count) {
            BkRectF rect{pen.x, pen.y, bounds.right, pen.y + lineHeight};
            graphics->LayoutText(rest, static_cast<int>(count), rect);
            return rect;
        };
        const size_t remaining = m_text.size() - position;
        const size_t fit = BkWholeCharacters(
            rest, remaining, BkLongestFittingPrefix(remaining, guess, [&](size_t count) {
                return layoutPrefix(count).right <= bounds.right;
            }));
        if (fit == 0) {
            const size_t first = BkFirstCharacterLength(rest, remaining);
            const float width = graphics->MeasureText(rest, static_cast<int>(first)).Width;
            // A character as wide as the line takes a line alone (also at a
            // line start, where nothing narrower than the line is left over).
            if (width >= bounds.Width() || pen.x <= bounds.left) {
                BkRectF rect = layoutPrefix(first);
                // The lone character may be wider than the line; its piece is cut at the right
                // edge.
                rect.right = std::min(rect.right, bounds.right);
                addPiece(rest, first, rect);
                position += first;
            }
            // Reached with or without a piece: a forced character has used up its line, and
            // otherwise the same character is tried again on the next one.
            nextLine(lineHeight);
            continue;
        }
        guess = fit;
        const BkRectF rect = layoutPrefix(fit);
        addPiece(rest, fit, rect);
        position += fit;
        // A line filled exactly is finished at once, so the next object starts on a fresh line.
        if (rect.right == bounds.right)
            nextLine(lineHeight);
        else
            pen.x += rect.right - rect.left;
    }
    ReleaseGraphics(std::move(graphics));
}

void CBkRichtextObj::Paint(HDC dc, HRGN clip)
{
    if (m_pieces.empty())
        return;
    BkRichGraphicsPtr graphics = CreateGraphics(dc);
    if (!graphics)
        return;
    for (const auto& piece : m_pieces) {
        // Without a clip region all pieces are painted.
        if (!clip || piece->IntersectsRegion(clip))
            piece->PaintPiece(*graphics);
    }
    ReleaseGraphics(std::move(graphics));
}

// ---------------------------------------------------------------------------
// CBkRichBreakObj, CBkRichOffsetObj

void CBkRichBreakObj::Layout(HDC, BkPointF& pen, const BkRectF& bounds)
{
    pen.y += GetLineHeight();
    pen.x = bounds.left;
}

int CBkRichOffsetObj::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    const int result = CBkRichtextObjBase::SetAttribute(name, value, loading);
    if (result >= 0)
        return result;
    if (name == "length") {
        m_length = BkReadDecimal(value);
        return 1;
    }
    return -1;
}

void CBkRichOffsetObj::Layout(HDC, BkPointF& pen, const BkRectF& bounds)
{
    const double width = bounds.Width();
    // A pen left of the line start counts as nothing filled.
    const double filled = std::max<double>(pen.x - bounds.left, 0.0);
    if (width <= 0) {
        // No line to wrap into: the gap only moves the pen on.
        pen.x = static_cast<float>(bounds.left + filled + m_length);
        return;
    }
    const double lines = std::trunc((m_length + filled) / width);
    pen.y = static_cast<float>(pen.y + lines * GetLineHeight());
    pen.x = static_cast<float>(bounds.left + filled + m_length - width * lines);
}

}  // namespace BkWin
