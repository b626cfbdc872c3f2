// sliderviewex: a slider of children with fixed ids on an owner-event
// container, moved by its track, its buttons, its thumb, the wheel and keys.
#include <algorithm>

#include "ui/elements/composite/bkcomposite.h"
#include "ui/elements/composite/bkcompositeparts.h"

namespace BkWin {

namespace {

// The filled part keeps its own left.
constexpr BkTrackParts kSliderParts = {CBkSliderViewEx::kTrackId, CBkSliderViewEx::kFilledId,
                                       CBkSliderViewEx::kThumbId, false};

}  // namespace

bool CBkSliderViewEx::Load(const TiXmlElement* xml)
{
    m_loading = true;
    const bool loaded = CBkOwnerEventDlg::Load(xml);
    m_loading = false;
    if (CBkWindow* filled = Part(kFilledId))
        filled->SetAttribute("transparent", "1", false);
    return loaded;
}

bool CBkSliderViewEx::SetCurrentValue(CBkSliderViewEx& self, const std::string& value, bool)
{
    self.SetValue(BkReadDecimal(value), kReasonSet);
    return true;
}

bool CBkSliderViewEx::SetMaxValue(CBkSliderViewEx& self, const std::string& value, bool loading)
{
    const int maxValue = std::max(1, BkReadDecimal(value));
    if (maxValue == self.m_maxValue)
        return true;
    self.m_maxValue = maxValue;
    if (!loading && !self.m_loading) {
        self.RepositionChildren();
        self.NotifyInvalidate();
    }
    return true;
}

int CBkSliderViewEx::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBkSliderViewEx> kRows[] = {
        {"current_value", &CBkSliderViewEx::SetCurrentValue, 1, "the slider's current value"},
        {"max_value", &CBkSliderViewEx::SetMaxValue, 1, "the slider's largest value"},
        {"step_value", &CBkSliderViewEx::m_stepValue, BkReadDecimal, 1,
         "amount one wheel or key step moves the slider"},
        {"enable_mousewhell", &CBkSliderViewEx::m_wheelEnabled, BkReadDecimal, 1,
         "non-zero: the mouse wheel moves the slider"},
    };
    const int result = CBkOwnerEventDlg::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

CBkWindow* CBkSliderViewEx::Part(int id) const
{
    return const_cast<CBkSliderViewEx*>(this)->FindChildById(id);
}

bool CBkSliderViewEx::StepValue(long long step, int reason)
{
    // In 64 bits: a step from near a large maximum must not wrap around.
    return SetValue(static_cast<int>(std::clamp<long long>(m_value + step, 0, m_maxValue)), reason);
}

bool CBkSliderViewEx::SetValue(int value, int reason)
{
    value = std::clamp(value, 0, m_maxValue);
    if (value == m_value)
        return false;
    m_value = value;
    if (!(reason == kReasonSet && m_loading)) {
        RepositionChildren();
        NotifyInvalidate();
        BkNotifyAccessibleEvent(this, EVENT_OBJECT_VALUECHANGE);
    }
    if (m_observer)
        m_observer->OnValueChanged(this, m_value, reason);
    return true;
}

bool CBkSliderViewEx::OnFocusKey(UINT key)
{
    const long long step = std::max(1, m_stepValue);
    const long long page = std::max(1, m_maxValue / 10);
    switch (key) {
    case VK_LEFT:
    case VK_DOWN:
        StepValue(-step, kReasonKey);
        return true;
    case VK_RIGHT:
    case VK_UP:
        StepValue(step, kReasonKey);
        return true;
    case VK_PRIOR:
        StepValue(page, kReasonKey);
        return true;
    case VK_NEXT:
        StepValue(-page, kReasonKey);
        return true;
    case VK_HOME:
        SetValue(0, kReasonKey);
        return true;
    case VK_END:
        SetValue(m_maxValue, kReasonKey);
        return true;
    default:
        return false;
    }
}

bool CBkSliderViewEx::SetAccessibleValue(const std::wstring& value, bool apply)
{
    int parsed = 0;
    if (!BkParseAccessibleNumber(value, parsed) || parsed < 0 || parsed > m_maxValue)
        return false;
    if (apply)
        SetValue(parsed, kReasonKey);
    return true;
}

void CBkSliderViewEx::RepositionChildren()
{
    CBkOwnerEventDlg::RepositionChildren();
    BkPlaceTrackParts(*this, kSliderParts, Ratio());
}

void CBkSliderViewEx::RepositionChild(CBkWindow* child)
{
    CBkOwnerEventDlg::RepositionChild(child);
    if (child)
        BkPlaceTrackPart(*this, kSliderParts, Ratio(), *child);
}

double CBkSliderViewEx::Ratio() const noexcept
{
    return std::min(static_cast<double>(m_value) / m_maxValue, 1.0);
}

int CBkSliderViewEx::ValueAt(int x) const
{
    CBkWindow* track = Part(kTrackId);
    if (track == nullptr)
        return m_value;
    const RECT& rect = track->GetRect();
    const int width = rect.right - rect.left;
    if (width <= 0)
        return m_value;
    // Clamped before the conversion: past the track's ends the product leaves
    // the range of int for a large maximum.
    const double value = static_cast<double>(x - rect.left) / width * m_maxValue;
    return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(m_maxValue)));
}

void CBkSliderViewEx::EndDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (m_observer)
        m_observer->OnDragEnded(this);
}

void CBkSliderViewEx::OnChildLButtonDown(CBkOwnerEventDlg*, CBkWindow* child, POINT point)
{
    if (child == Part(kThumbId)) {
        m_dragging = true;
        m_pressPoint = point;
        if (m_observer)
            m_observer->OnDragStarted(this);
    } else if (child == Part(kTrackId)) {
        SetValue(ValueAt(point.x), kReasonTrack);
    }
}

void CBkSliderViewEx::OnChildMouseMove(CBkOwnerEventDlg*, CBkWindow* child, POINT point)
{
    if (m_dragging && child == Part(kThumbId) && GetPressedChild() == child)
        SetValue(ValueAt(point.x), kReasonDrag);
}

void CBkSliderViewEx::OnChildClick(CBkOwnerEventDlg*, CBkWindow* child, POINT)
{
    if (child == Part(kThumbId)) {
        EndDrag();
        return;
    }
    if (child->GetCmdID() == kIncreaseId)
        StepValue(m_stepValue, kReasonIncrease);
    else if (child->GetCmdID() == kDecreaseId)
        StepValue(-static_cast<long long>(m_stepValue), kReasonDecrease);
}

void CBkSliderViewEx::OnChildLeave(CBkOwnerEventDlg*, CBkWindow* child)
{
    if (child == Part(kThumbId))
        EndDrag();
}

LRESULT CBkSliderViewEx::OnSliderWheel(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (OnMouseWheel(msg, wParam, lParam) != 0 || !m_wheelEnabled)
        return 0;
    // A turn toward the user (negative delta) moves toward the maximum.
    const long long step = m_stepValue;
    return StepValue(GET_WHEEL_DELTA_WPARAM(wParam) < 0 ? step : -step, kReasonWheel) ? 1 : 0;
}

}  // namespace BkWin
