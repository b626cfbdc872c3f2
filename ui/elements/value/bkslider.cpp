// slider: thumb layout, presses and drags offered to the owner, the end of a
// drag; and hr, the line.
#include <algorithm>

#include "ui/core/bkaccessible.h"
#include "ui/core/bkelementregistry.h"
#include "ui/elements/common/bkdrawhelpers.h"
#include "ui/elements/common/bkelementnotify.h"
#include "ui/elements/value/bkvaluectrl.h"
#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkskin.h"
#include "ui/resources/bkstyle.h"

namespace BkWin {

namespace {

constexpr int kDefaultThumbWidth = 10;

}  // namespace

int BkSlider::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    using Row = BkAttributeRow<BkSlider>;
    static const Row kRows[] = {
        {"sliderpos",
         [](BkSlider& e, const std::string& v, bool) {
             e.SetPosition(BkReadDecimal(v));
             return true;
         },
         1, BkInvalidate::kRepaint, BkValueType::kDecimal, "thumb position, 0-100"},
        {"bgleftmargin", &BkSlider::m_bgLeftMargin, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "left edge of the track skin kept unstretched"},
        {"bgrightmargin", &BkSlider::m_bgRightMargin, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "right edge of the track skin kept unstretched"},
        {"bgtopmargin", &BkSlider::m_bgTopMargin, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "top edge of the track skin kept unstretched"},
        {"bgbottommargin", &BkSlider::m_bgBottomMargin, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "bottom edge of the track skin kept unstretched"},
        {"skinbg", &BkSlider::m_skinBg, BkReadText, 1, BkInvalidate::kRepaint, "skin of the track"},
        {"skin", &BkSlider::m_skin, BkReadText, 1, BkInvalidate::kRepaint, "skin of the thumb"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    if (result >= 0)
        return result;
    const int own = ApplyAttributeRows(*this, kRows, name, value, loading);
    // A new thumb skin can change the thumb width.
    if (own >= 0 && name == "skin")
        LayoutThumb();
    return own;
}

void BkSlider::SetPosition(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (percent == m_position)
        return;
    m_position = percent;
    LayoutThumb();
}

int BkSlider::GetThumbWidth() const
{
    if (CBkSkinBase* thumb = BkFindSkin(m_skin))
        return thumb->GetSkinSize().cx;
    return kDefaultThumbWidth;
}

void BkSlider::LayoutThumb()
{
    const int width = GetThumbWidth();
    m_thumb.top = m_rect.top;
    m_thumb.bottom = m_rect.bottom;
    m_thumb.left = m_rect.left + (BkRectWidth(m_rect) - width) * m_position / 100;
    m_thumb.right = m_thumb.left + width;
}

int BkSlider::PercentOf(int thumbLeft) const
{
    const int room = BkRectWidth(m_rect) - GetThumbWidth();
    if (room == 0)
        return 0;
    return (thumbLeft - m_rect.left) * 100 / room;
}

int BkSlider::ClampThumbLeft(int left) const
{
    // A track narrower than the thumb keeps the thumb at its left edge.
    const int last = m_rect.right - GetThumbWidth();
    return std::max<int>(m_rect.left, std::min(left, last));
}

bool BkSlider::MoveThumbTo(int left)
{
    const RECT oldThumb = m_thumb;
    // The stored position, not the thumb's pixel read back: a position does
    // not always survive the round trip through the thumb's left edge.
    const int oldPercent = m_position;
    const int newPercent = PercentOf(left);
    ::OffsetRect(&m_thumb, left - m_thumb.left, 0);
    if (newPercent == oldPercent)
        return true;
    // The owner may change the tree in its handler (reload the layout,
    // remove this slider): the slider looks itself up before going on.
    const UINT self = m_handle;
    const bool refused = BkSendValueChange(*this, BKNM_SLIDER_POSCHANGING, newPercent, oldPercent);
    if (FindElement(self) != this)
        return false;
    if (refused)
        m_thumb = oldThumb;
    else
        m_position = newPercent;
    return true;
}

bool BkSlider::ChangePosition(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (percent == m_position)
        return true;
    const UINT self = m_handle;
    const int oldPercent = m_position;
    const bool refused = BkSendValueChange(*this, BKNM_SLIDER_POSCHANGING, percent, oldPercent);
    if (FindElement(self) != this)
        return false;
    if (refused)
        return true;
    m_position = percent;
    LayoutThumb();
    NotifyInvalidate();
    BkNotifyAccessibleEvent(this, EVENT_OBJECT_VALUECHANGE);
    BkSendValueChange(*this, BKNM_SLIDER_POSCHANGED, m_position, m_position);
    return FindElement(self) == this;
}

bool BkSlider::OnFocusKey(UINT key)
{
    int percent = m_position;
    switch (key) {
    case VK_LEFT:
    case VK_DOWN:
        percent -= 1;
        break;
    case VK_RIGHT:
    case VK_UP:
        percent += 1;
        break;
    case VK_PRIOR:
        percent += 10;
        break;
    case VK_NEXT:
        percent -= 10;
        break;
    case VK_HOME:
        percent = 0;
        break;
    case VK_END:
        percent = 100;
        break;
    default:
        return false;
    }
    ChangePosition(percent);
    return true;
}

bool BkSlider::SetAccessibleValue(const std::wstring& value, bool apply)
{
    int percent = 0;
    if (!BkParseAccessibleNumber(value, percent) || percent < 0 || percent > 100)
        return false;
    if (apply)
        ChangePosition(percent);
    return true;
}

DWORD BkSlider::ModifyState(DWORD add, DWORD remove)
{
    const DWORD old = CBkWindow::ModifyState(add, remove);
    // The host removes exactly the pushed bit when the button goes up (or the
    // pointer leaves the window): the drag is over. Refusing code 12 leaves
    // the position as the drag left it; every step was offered with code 11.
    if (remove == kBkStatePushed && add == 0) {
        m_dragging = false;
        NotifyInvalidate();
        BkSendValueChange(*this, BKNM_SLIDER_POSCHANGED, m_position, m_position);
    }
    return old;
}

void BkSlider::OnPaintSlider(HDC dc)
{
    const bool dpi = BkSkinDpiFlag(*this);
    if (CBkSkinBase* track = BkFindSkin(m_skinBg)) {
        const RECT inner = {m_rect.left + m_bgLeftMargin, m_rect.top + m_bgTopMargin,
                            m_rect.right - m_bgRightMargin, m_rect.bottom - m_bgBottomMargin};
        track->DrawScaled(dc, inner, 0, dpi, 255);
    }
    if (CBkSkinBase* thumb = BkFindSkin(m_skin)) {
        const int state = m_dragging ? 2 : (m_thumbHover ? 1 : 0);
        thumb->DrawScaled(dc, m_thumb, state, dpi, 255);
    }
}

void BkSlider::OnLButtonDown(UINT /*keys*/, POINT point)
{
    m_dragging = true;
    if (::PtInRect(&m_thumb, point)) {
        m_dragOffset = point.x - m_thumb.left;
    } else {
        if (!MoveThumbTo(ClampThumbLeft(point.x - GetThumbWidth() / 2)))
            return;
        // A drag that goes on from here keeps the thumb where it is under the pointer.
        m_dragOffset = point.x - m_thumb.left;
    }
    NotifyInvalidate();
}

void BkSlider::OnMouseMove(UINT /*keys*/, POINT point)
{
    m_thumbHover = ::PtInRect(&m_thumb, point) != FALSE;
    if (m_dragging) {
        const int left = ClampThumbLeft(point.x - m_dragOffset);
        if (left == m_thumb.left)
            return;
        if (!MoveThumbTo(left))
            return;
    }
    NotifyInvalidate();
}

void BkSlider::OnMouseLeave()
{
    m_thumbHover = false;
    NotifyInvalidate();
}

void BkSlider::OnWindowPosChangedSlider(const WINDOWPOS* pos)
{
    OnWindowPosChanged(pos);
    LayoutThumb();
}

// ---------------------------------------------------------------------------
// hr

int CBkLine::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeChoice<int> kStyles[] = {
        {"solid", PS_SOLID}, {"dash", PS_DASH}, {"dot", PS_DOT},
        {"dashdot", PS_DASHDOT}, {"dashdotdot", PS_DASHDOTDOT},
    };
    using Row = BkAttributeRow<CBkLine>;
    static const Row kRows[] = {
        {"size", &CBkLine::m_penWidth, BkReadDecimal, 1, BkInvalidate::kRepaint, "width of the pen"},
        {"style",
         [](CBkLine& e, const std::string& v, bool) { return BkPickChoice(v, kStyles, e.m_penStyle); },
         1, BkInvalidate::kRepaint, BkChoicesOf(kStyles), "dash pattern of the pen"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

void CBkLine::OnPaintLine(HDC dc)
{
    COLORREF color = BkIsColorSet(m_crBg) ? m_crBg : GetStyle().crBg;
    // A line needs some colour; black when neither the element nor its class gives one.
    if (!BkIsColorSet(color))
        color = RGB(0, 0, 0);
    CBkPen pen(::CreatePen(m_penStyle, m_penWidth, color));
    CBkSelectObject selectPen(dc, pen.get());
    POINT previous;
    ::MoveToEx(dc, m_rect.left, m_rect.top, &previous);
    ::LineTo(dc, m_rect.right, m_rect.bottom);
    ::MoveToEx(dc, previous.x, previous.y, nullptr);
}

}  // namespace BkWin
