// progress and progressex: the ratio bar, its percentage written twice and
// the marquee block.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "ui/core/bksystemcolours.h"
#include "ui/elements/common/bkdrawhelpers.h"
#include "ui/elements/value/bkvaluectrl.h"
#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkskin.h"
#include "ui/resources/bkstyle.h"

namespace BkWin {

namespace {

const COLORREF kFrameColor = RGB(112, 112, 112);
const COLORREF kBarColor = RGB(66, 97, 144);
constexpr int kCorner = 2;
// Marquee: the block grows to just over this width, then slides.
constexpr LONG kMarqueeLength = 30;
constexpr LONG kMarqueeStep = 10;

constexpr UINT kPercentFormat = DT_SINGLELINE | DT_CENTER | DT_VCENTER;

}  // namespace

int CBkProgress::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    using Row = BkAttributeRow<CBkProgress>;
    static const Row kRows[] = {
        {"bgskin", &CBkProgress::m_bgSkin, BkReadText, 1, BkInvalidate::kRepaint, "skin of the empty bar"},
        {"posskin", &CBkProgress::m_posSkin, BkReadText, 1, BkInvalidate::kRepaint, "skin of the filled part"},
        {"skinposx", &CBkProgress::m_skinPosX, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "horizontal inset of the filled part"},
        {"min", &CBkProgress::m_min, BkReadDecimal, 1, BkInvalidate::kRepaint, "value of the empty bar"},
        {"max", &CBkProgress::m_max, BkReadDecimal, 1, BkInvalidate::kRepaint, "value of the full bar"},
        {"value", &CBkProgress::m_value, BkReadDecimal, 1, BkInvalidate::kRepaint, "the current value"},
        {"showpercent", &CBkProgress::m_showPercent, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "non-zero: the percentage is written over the bar"},
        {"progressbar", &CBkProgress::m_marquee, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "non-zero: a moving block instead of a value (marquee)"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

LONG CBkProgress::Fraction::Of(LONG whole) const noexcept
{
    // In 64-bit integers: a fraction in floating point truncates 29/100 of
    // 100 to 28.
    if (range == 0)
        return 0;
    return static_cast<LONG>(static_cast<std::int64_t>(whole) * done / range);
}

CBkProgress::Fraction CBkProgress::UpdateFraction()
{
    if (m_max == m_min)
        return {};
    if (m_max < m_min)
        std::swap(m_min, m_max);
    m_value = std::clamp(m_value, m_min, m_max);
    // Differences as unsigned 32-bit numbers: a range wider than INT_MAX still
    // gives the right fraction.
    Fraction fraction;
    fraction.done = static_cast<std::uint32_t>(static_cast<std::int64_t>(m_value) - m_min);
    fraction.range = static_cast<std::uint32_t>(static_cast<std::int64_t>(m_max) - m_min);
    return fraction;
}

int CBkProgress::UpdatePercent()
{
    return UpdateFraction().Of(100);
}

std::wstring CBkProgress::GetAccessibleValue()
{
    // The percent as the bar writes it, without the extended text of
    // progressex: a reader says what follows it from the name.
    return m_marquee ? std::wstring() : CBkProgress::FormatPercent(UpdatePercent());
}

std::wstring CBkProgress::FormatPercent(int percent) const
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%d%%", percent);
    return text;
}

RECT CBkProgress::GetMarqueeBlock() const noexcept
{
    RECT block = m_block;
    ::OffsetRect(&block, m_rect.left, m_rect.top);
    return block;
}

RECT CBkProgress::SkinBarRect(int skinHeight) const
{
    const int inset = std::min(m_skinPosX, BkRectWidth(m_rect) / 2);
    RECT bar = m_rect;
    ::InflateRect(&bar, -inset, -((BkRectHeight(m_rect) - skinHeight) / 2));
    return bar;
}

RECT CBkProgress::PlainBarRect() const
{
    RECT bar = m_rect;
    ::InflateRect(&bar, -2, -2);
    return bar;
}

RECT CBkProgress::StepMarquee()
{
    // Relative to the element: its right edge is its width.
    const RECT element = {0, 0, BkRectWidth(m_rect), BkRectHeight(m_rect)};
    const LONG end = element.right;
    if (m_firstMarqueePaint) {
        m_firstMarqueePaint = false;
        m_block = element;
        ::InflateRect(&m_block, -2, -2);
        m_block.right = m_block.left;
        m_blockStart = m_block.left;
    }
    if (m_block.right <= m_blockStart + kMarqueeLength) {
        m_block.right += kMarqueeStep;
    } else if (m_block.right > kMarqueeLength && m_block.right <= end) {
        m_block.left += kMarqueeStep;
        m_block.right += kMarqueeStep;
    } else if (m_block.right >= end) {
        m_block.left += kMarqueeStep;
        m_block.right = end;
        if (m_block.left >= end) {
            // Run out at the right edge: start again at the left, empty.
            m_block = element;
            ::InflateRect(&m_block, -2, -2);
            m_block.right = m_block.left;
        }
    }
    return GetMarqueeBlock();
}

void CBkProgress::FillBar(HDC dc, const RECT& bar)
{
    if (bar.right <= bar.left || bar.bottom <= bar.top)
        return;
    CBkBrush brush(::CreateSolidBrush(BkUsesSystemColours() ? ::GetSysColor(COLOR_HIGHLIGHT) : kBarColor));
    CBkSelectObject selectBrush(dc, brush.get());
    ::RoundRect(dc, bar.left, bar.top, bar.right, bar.bottom, kCorner, kCorner);
}

void CBkProgress::OnPaintProgress(HDC dc)
{
    BkDCState saved;
    PrepareDC(dc, saved);
    // The percentage is written over the bar, never boxed in the background colour.
    ::SetBkMode(dc, TRANSPARENT);
    const Fraction filled = UpdateFraction();
    const std::wstring percent = m_showPercent ? FormatPercent(filled.Of(100)) : std::wstring();
    RECT textClip = m_rect;
    // High contrast: the system's colours on a plain bar, without the skins.
    const bool system = BkUsesSystemColours();
    {
        CBkPen pen(::CreatePen(PS_SOLID, 1, system ? ::GetSysColor(COLOR_WINDOWTEXT) : kFrameColor));
        CBkSelectObject selectPen(dc, pen.get());
        CBkBrush track(system ? ::CreateSolidBrush(::GetSysColor(COLOR_WINDOW)) : nullptr);
        CBkSelectObject selectTrack(dc, track.get());

        if (CBkSkinBase* background = system ? nullptr : BkFindSkin(m_bgSkin))
            background->DrawScaled(dc, m_rect, 0, BkSkinDpiFlag(*this), 255);
        else
            ::RoundRect(dc, m_rect.left, m_rect.top, m_rect.right, m_rect.bottom, kCorner, kCorner);

        if (!percent.empty()) {
            RECT textRect = m_rect;
            ::DrawTextW(dc, percent.c_str(), static_cast<int>(percent.size()), &textRect, kPercentFormat);
        }

        if (m_marquee) {
            // The last slide steps past the right edge; only the part inside is drawn.
            RECT block = StepMarquee();
            RECT inner = m_rect;
            ::InflateRect(&inner, -2, -2);
            block.right = std::min(block.right, inner.right);
            FillBar(dc, block);
        } else if (CBkSkinBase* posSkin = system ? nullptr : BkFindSkin(m_posSkin)) {
            RECT bar = SkinBarRect(posSkin->GetSkinSize().cy);
            bar.right = bar.left + filled.Of(BkRectWidth(bar));
            if (bar.right > bar.left)
                posSkin->DrawScaled(dc, bar, 0, BkSkinDpiFlag(*this), 255);
            textClip = bar;
        } else {
            RECT bar = PlainBarRect();
            bar.right = bar.left + filled.Of(BkRectWidth(bar));
            FillBar(dc, bar);
            textClip = bar;
        }
    }

    if (!percent.empty() && textClip.right > textClip.left) {
        // The same text again where the bar covers it, in the contrasting colour.
        const BkStyle& style = GetStyle();
        COLORREF color = BkIsColorSet(m_crBg) ? m_crBg : style.crBg;
        if (!BkIsColorSet(color))
            color = RGB(255, 255, 255);
        if (system)
            color = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        CBkSaveDC keepClip(dc);
        ::IntersectClipRect(dc, textClip.left, textClip.top, textClip.right, textClip.bottom);
        const COLORREF oldColor = ::SetTextColor(dc, color);
        RECT textRect = m_rect;
        ::DrawTextW(dc, percent.c_str(), static_cast<int>(percent.size()), &textRect, kPercentFormat);
        ::SetTextColor(dc, oldColor);
    }
    RestoreDC(dc, saved);
}

LRESULT CBkProgress::OnMeasure(bool calcValidRects, SIZE* size)
{
    OnNcCalcSize(calcValidRects, size);
    if (CBkSkinBase* background = BkFindSkin(m_bgSkin)) {
        if (size)
            size->cy = background->GetSkinSize().cy;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// progressex

int CBkProgressEx::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    using Row = BkAttributeRow<CBkProgressEx>;
    static const Row kRows[] = {
        {"extendtext", &CBkProgressEx::m_extendText, BkReadUtf8, 1, BkInvalidate::kRepaint,
         "text written after the percentage"},
        {"posimg_left", &CBkProgressEx::m_posImgLeft, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "horizontal inset of the filled part, without a clamp"},
    };
    const int result = CBkProgress::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

std::wstring CBkProgressEx::FormatPercent(int percent) const
{
    return CBkProgress::FormatPercent(percent) + m_extendText;
}

RECT CBkProgressEx::SkinBarRect(int skinHeight) const
{
    RECT bar = m_rect;
    ::InflateRect(&bar, -m_posImgLeft, -((BkRectHeight(m_rect) - skinHeight) / 2));
    return bar;
}

RECT CBkProgressEx::PlainBarRect() const
{
    RECT bar = m_rect;
    ::InflateRect(&bar, -m_posImgLeft, -2);
    return bar;
}

}  // namespace BkWin
