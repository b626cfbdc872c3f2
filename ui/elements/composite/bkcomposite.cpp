// ownereventdlg, sliderviewex and composeprogress.
#include "ui/elements/composite/bkcomposite.h"

#include <algorithm>
#include <windowsx.h>

#include "base/bkhandle.h"
#include "base/bkinflight.h"
#include "ui/core/bkelementregistry.h"
#include "ui/host/bkhostnotify.h"
#include "ui/resources/bkgdiscope.h"

namespace BkWin {

namespace {

// Places an element at exactly this rectangle.
void PlaceExactly(CBkWindow* element, const RECT& rect)
{
    // The record lives in this stack frame, so the pointer in the message is good only until the
    // send returns; a receiver must not keep it.
    WINDOWPOS record = {};
    record.x = rect.left;
    record.y = rect.top;
    record.cx = rect.right - rect.left;
    record.cy = rect.bottom - rect.top;
    record.flags = kBkWindowPosExact;
    SendElementMessage(element, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&record));
}

void SetHidden(CBkWindow* element, bool hidden)
{
    // The state is touched only when it differs, so repeated layout passes with nothing new cause
    // no state change.
    if (hidden != ((element->GetState() & kBkStateHidden) != 0))
        element->ModifyState(hidden ? kBkStateHidden : 0, hidden ? 0 : kBkStateHidden);
}

}  // namespace

// ---------------------------------------------------------------------------
// ownereventdlg

CBkWindow* CBkOwnerEventDlg::ChildAt(POINT point)
{
    // The child drawn on top wins, as in the host's hit test: floating
    // children first, then the others, each from the last to the first.
    for (const bool floating : {true, false}) {
        // Testing before the decrement keeps the unsigned index from wrapping and skips an empty
        // child list.
        for (size_t i = m_children.size(); i-- > 0;) {
            CBkWindow* child = m_children[i].get();
            if (child->IsFloat() != floating || (child->GetState() & kBkStateHidden) || child->GetTransparent())
                continue;
            // The hit may be the handle of a descendant, so the result need not be a direct child.
            // A zero answer lets the search go on to the child underneath.
            if (const UINT hit = child->HitTest(point.x, point.y, 0))
                return FindElement(hit);
        }
    }
    return nullptr;
}

// Children are remembered by handle and looked up at each use, so one that was destroyed in the
// meantime reads as null rather than as a dangling pointer.
CBkWindow* CBkOwnerEventDlg::GetHoverChild() const
{
    return FindElement(m_hoverChild);
}

// While this is not null, OnMouseMove sends every move to that child and leaves the hover as it
// is.
CBkWindow* CBkOwnerEventDlg::GetPressedChild() const
{
    return FindElement(m_pressedChild);
}

UINT CBkOwnerEventDlg::HitTest(int x, int y, DWORD)
{
    const POINT point = {x, y};
    // PtInRect leaves out the right and bottom edges: in a rectangle from 0 to 100, x 99 answers
    // and x 100 does not.
    return ::PtInRect(&m_rect, point) ? m_handle : 0;
}

void CBkOwnerEventDlg::SetCursor()
{
    CBkWindow* hover = GetHoverChild();
    // OnMouseMove records a disabled child as hovered too, so the enabled state has to be asked
    // here.
    if (hover && !hover->IsDisabledDeep())
        hover->SetCursor();
    else
        CBkDialog::SetCursor();
}

// A hovered child supplies its text even while disabled, unlike its cursor.
std::wstring CBkOwnerEventDlg::GetToolTipText()
{
    if (CBkWindow* hover = GetHoverChild())
        return hover->GetToolTipText();
    return CBkDialog::GetToolTipText();
}

void CBkOwnerEventDlg::ChangeChildState(CBkWindow* child, DWORD add, DWORD remove)
{
    const DWORD old = child->ModifyState(add, remove);
    // Adding a bit that is already set, or removing one that is not, leaves the state equal and
    // causes no repaint.
    if (old != child->GetState() && child->NeedRedrawOnStateChange())
        child->NotifyInvalidate();
}

// Callers take the child out of `m_hoverChild` before the call, so handlers that run from here no
// longer find it as the hovered one.
void CBkOwnerEventDlg::LeaveChild(CBkWindow* child)
{
    const UINT handle = child->GetHandle();
    ChangeChildState(child, 0, kBkStateHover);
    SendElementMessage(child, WM_MOUSELEAVE, 0, 0);
    // A handler may have destroyed it.
    if (CBkWindow* still = FindElement(handle)) {
        if (m_listener)
            m_listener->OnChildLeave(this, still);
    }
}

// A pressed child takes all moves. Otherwise the child under the pointer gets the move first, and
// only then does the hover pass on: leave for the old child, hover for the new one. Any handler on
// the way may destroy children, so pointers are looked up again by handle after each send.
void CBkOwnerEventDlg::OnMouseMove(UINT keys, POINT point)
{
    const LPARAM packed = BkPackPoint(point.x, point.y);
    if (CBkWindow* pressed = GetPressedChild()) {
        SendElementMessage(pressed, WM_MOUSEMOVE, keys, packed);
        if (m_listener && (pressed = GetPressedChild()) != nullptr)
            m_listener->OnChildMouseMove(this, pressed, point);
        return;
    }
    CBkWindow* target = ChildAt(point);
    if (target == nullptr) {
        // The pointer is inside the container but over no child, so the old hover ends without a
        // new one.
        if (CBkWindow* hover = GetHoverChild()) {
            m_hoverChild = 0;
            LeaveChild(hover);
        }
        m_hoverChild = 0;
        return;
    }
    const UINT handle = target->GetHandle();
    // Read once, before handlers run, so that the whole move treats the child the same way even if
    // a handler enables or disables it.
    const bool enabled = !target->IsDisabledDeep();
    if (enabled) {
        SendElementMessage(target, WM_MOUSEMOVE, keys, packed);
        if (m_listener && (target = FindElement(handle)) != nullptr)
            m_listener->OnChildMouseMove(this, target, point);
    }
    // Still over the same child: it has had its move, and repeating leave and hover would make it
    // flicker.
    if (handle == m_hoverChild)
        return;
    if (CBkWindow* hover = GetHoverChild()) {
        m_hoverChild = 0;
        LeaveChild(hover);
    }
    target = FindElement(handle);
    if (target == nullptr)
        return;
    // Set for a disabled child too, which keeps its tooltip available and stops further moves from
    // counting as a new hover. It gets neither the hover state nor the listener's hover call.
    m_hoverChild = handle;
    if (!enabled)
        return;
    ChangeChildState(target, kBkStateHover, 0);
    if (m_hostWnd) {
        // The text is a local string, so the pointer in the message is valid only during the send.
        const std::wstring tip = target->GetToolTipText();
        BkSendHostMessage(m_hostWnd, WM_BK_SETTOOLTIPTEXT, reinterpret_cast<WPARAM>(tip.c_str()), 0, tip.c_str());
    }
    if (m_listener && (target = FindElement(handle)) != nullptr)
        m_listener->OnChildHover(this, target);
}

void CBkOwnerEventDlg::OnLButtonDown(UINT keys, POINT point)
{
    CBkWindow* target = ChildAt(point);
    if (target == nullptr || target->IsDisabledDeep())
        return;
    const UINT handle = target->GetHandle();
    // Recorded before the message goes out, so a handler that asks for the pressed child already
    // gets this one.
    m_pressedChild = handle;
    ChangeChildState(target, kBkStatePushed, 0);
    SendElementMessage(target, WM_LBUTTONDOWN, keys, BkPackPoint(point.x, point.y));
    if (m_listener && (target = FindElement(handle)) != nullptr)
        m_listener->OnChildLButtonDown(this, target, point);
}

// Ends the press in a fixed order: the pushed state goes, the child gets its message, the press is
// forgotten, and then the listener hears either a click or a leave. The listener therefore finds
// no pressed child when it is called.
void CBkOwnerEventDlg::OnLButtonUp(UINT keys, POINT point)
{
    CBkWindow* pressed = GetPressedChild();
    // Either no press began on a child or that child is gone; clearing the handle drops a stale
    // one.
    if (pressed == nullptr) {
        m_pressedChild = 0;
        return;
    }
    const UINT handle = pressed->GetHandle();
    ChangeChildState(pressed, 0, kBkStatePushed);
    SendElementMessage(pressed, WM_LBUTTONUP, keys, BkPackPoint(point.x, point.y));
    m_pressedChild = 0;
    pressed = FindElement(handle);
    if (pressed == nullptr)
        return;
    // Elements are compared, not the children that hold them: going down on one descendant and up
    // on another of the same child is a leave, not a click.
    CBkWindow* under = ChildAt(point);
    if (under == pressed) {
        if (m_listener)
            m_listener->OnChildClick(this, pressed, point);
        return;
    }
    // Forgetting the hover makes the next move over this child count as a new one.
    if (m_hoverChild == handle)
        m_hoverChild = 0;
    LeaveChild(pressed);
}

// Records no press. In the usual sequence of down, up, double click, up, the last release finds no
// pressed child, so the listener hears one click and one double click.
void CBkOwnerEventDlg::OnLButtonDblClk(UINT keys, POINT point)
{
    CBkWindow* target = ChildAt(point);
    if (target == nullptr)
        return;
    const UINT handle = target->GetHandle();
    SendElementMessage(target, WM_LBUTTONDBLCLK, keys, BkPackPoint(point.x, point.y));
    if (m_listener && (target = FindElement(handle)) != nullptr)
        m_listener->OnChildLButtonDblClk(this, target, point);
}

void CBkOwnerEventDlg::OnRButtonDown(UINT keys, POINT point)
{
    CBkWindow* target = ChildAt(point);
    // An empty spot stores 0, which no later release can match.
    m_rightPressedChild = target ? target->GetHandle() : 0;
    if (target == nullptr)
        return;
    const UINT handle = target->GetHandle();
    SendElementMessage(target, WM_RBUTTONDOWN, keys, BkPackPoint(point.x, point.y));
    if (m_listener && (target = FindElement(handle)) != nullptr)
        m_listener->OnChildRButtonDown(this, target, point);
}

void CBkOwnerEventDlg::OnRButtonUp(UINT keys, POINT point)
{
    CBkWindow* target = ChildAt(point);
    const UINT rightPressed = m_rightPressedChild;
    m_rightPressedChild = 0;
    // A right release counts only over the element that took the right press; anywhere else it is
    // dropped, and the press was already forgotten above.
    if (target == nullptr || target->GetHandle() != rightPressed)
        return;
    SendElementMessage(target, WM_RBUTTONUP, keys, BkPackPoint(point.x, point.y));
    if (m_listener && (target = FindElement(rightPressed)) != nullptr)
        m_listener->OnChildRButtonUp(this, target, point);
}

// The wheel follows the recorded hover and does not hit-test its own point. The listener is told
// whatever the child answered, and the child's answer is returned.
LRESULT CBkOwnerEventDlg::OnMouseWheel(UINT msg, WPARAM wParam, LPARAM lParam)
{
    CBkWindow* hover = GetHoverChild();
    if (hover == nullptr)
        return 0;
    const UINT handle = hover->GetHandle();
    const LRESULT answer = SendElementMessage(hover, msg, wParam, lParam);
    // The wheel's point comes in screen coordinates.
    POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (m_hostWnd)
        ::ScreenToClient(m_hostWnd, &point);
    if (m_listener && (hover = FindElement(handle)) != nullptr)
        m_listener->OnChildWheel(this, hover, GET_WHEEL_DELTA_WPARAM(wParam), GET_KEYSTATE_WPARAM(wParam), point);
    return answer;
}

// Ends hover and press together but tells the listener of one child only. With one child hovered
// and another pressed, the pressed one is reported, which is how a slider learns that its thumb
// drag is over.
void CBkOwnerEventDlg::OnMouseLeave()
{
    UINT last = 0;
    if (CBkWindow* hover = GetHoverChild()) {
        last = hover->GetHandle();
        ChangeChildState(hover, 0, kBkStateHover);
        SendElementMessage(hover, WM_MOUSELEAVE, 0, 0);
    }
    if (CBkWindow* pressed = GetPressedChild()) {
        last = pressed->GetHandle();
        ChangeChildState(pressed, 0, kBkStatePushed);
    }
    m_hoverChild = 0;
    m_pressedChild = 0;
    m_rightPressedChild = 0;
    // `last` is still 0 when nothing was hovered or pressed, and the lookup also filters out a
    // child that its own leave handler destroyed.
    CBkWindow* child = FindElement(last);
    if (m_listener && child)
        m_listener->OnChildLeave(this, child);
}

// ---------------------------------------------------------------------------
// sliderviewex

bool CBkSliderViewEx::Load(const TiXmlElement* xml)
{
    // Spans the base loading because SetCurrentValue ignores its own loading argument; SetValue
    // looks at this member instead.
    m_loading = true;
    const bool loaded = CBkOwnerEventDlg::Load(xml);
    m_loading = false;
    // Done after the base loading, since the part exists only then. The setting replaces whatever
    // the layout gave it.
    if (CBkWindow* filled = Part(kFilledId))
        filled->SetAttribute("transparent", "1", false);
    return loaded;
}

// Cut to the maximum in force at this moment: with the default of 100, a value of 150 is stored as
// 100 even if `max_value` rises later.
bool CBkSliderViewEx::SetCurrentValue(CBkSliderViewEx& self, const std::string& value, bool)
{
    self.SetValue(BkReadDecimal(value), kReasonSet);
    return true;
}

bool CBkSliderViewEx::SetMaxValue(CBkSliderViewEx& self, const std::string& value, bool loading)
{
    // A maximum of at least 1 keeps the division in PlacePart defined and the clamp ranges in
    // order.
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

// Looked up at each use, so a layout may leave a part out; callers must expect null.
CBkWindow* CBkSliderViewEx::Part(int id) const
{
    return const_cast<CBkSliderViewEx*>(this)->FindChildById(id);
}

bool CBkSliderViewEx::StepValue(long long step, int reason)
{
    // In 64 bits: a step from near a large maximum must not wrap around.
    return SetValue(static_cast<int>(std::clamp<long long>(m_value + step, 0, m_maxValue)), reason);
}

// Every change of the value after construction passes through here. The observer is called last,
// when the value is stored and the parts are placed, so it can read a finished state. At 100 of
// 100, setting 150 clamps to the same value, returns false and tells nobody.
bool CBkSliderViewEx::SetValue(int value, int reason)
{
    value = std::clamp(value, 0, m_maxValue);
    if (value == m_value)
        return false;
    m_value = value;
    // A value from the layout is only stored while loading, as the parts may not exist yet; the
    // observer call below still happens.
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
    // A `step_value` of 0 or less still moves by 1 from the keyboard. A page is 25 for a maximum
    // of 250 and 1 for a maximum of 5.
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
        // The result is ignored here as in the other cases: a key the slider knows counts as
        // handled even when the value is already at its end.
        SetValue(0, kReasonKey);
        return true;
    case VK_END:
        SetValue(m_maxValue, kReasonKey);
        return true;
    default:
        return false;
    }
}

// Out-of-range numbers are refused rather than clamped: with a maximum of 100, "150" fails.
// Without `apply` the text is only checked, and true means acceptable, not changed.
bool CBkSliderViewEx::SetAccessibleValue(const std::wstring& value, bool apply)
{
    int parsed = 0;
    if (!BkParseAccessibleNumber(value, parsed) || parsed < 0 || parsed > m_maxValue)
        return false;
    if (apply)
        SetValue(parsed, kReasonKey);
    return true;
}

// The base layout runs first, because both parts are placed from the track's rectangle and would
// be wrong if the track moved afterwards.
void CBkSliderViewEx::RepositionChildren()
{
    CBkOwnerEventDlg::RepositionChildren();
    PlacePart(Part(kFilledId));
    PlacePart(Part(kThumbId));
}

void CBkSliderViewEx::RepositionChild(CBkWindow* child)
{
    CBkOwnerEventDlg::RepositionChild(child);
    if (child && (child->GetCmdID() == kFilledId || child->GetCmdID() == kThumbId))
        PlacePart(child);
}

// Puts the filled part or the thumb where the value falls on the track. With a track from 20 to
// 220 and a value of 25 of 100, x is 50: a thumb 16 wide spans 62 to 78, and a filled part
// starting at 20 ends at 70.
void CBkSliderViewEx::PlacePart(CBkWindow* part)
{
    if (part == nullptr)
        return;
    CBkWindow* track = Part(kTrackId);
    // Works both ways: parts without a track are hidden, and they show again once there is one.
    SetHidden(part, track == nullptr);
    if (track == nullptr)
        return;
    const RECT& trackRect = track->GetRect();
    // Lowering the maximum does not cut the stored value, so the ratio may exceed 1 and is limited
    // here.
    const double ratio = std::min(static_cast<double>(m_value) / m_maxValue, 1.0);
    const int x = static_cast<int>(ratio * (trackRect.right - trackRect.left));
    RECT rect = part->GetRect();
    if (part->GetCmdID() == kThumbId) {
        const int width = rect.right - rect.left;
        rect.left = static_cast<int>(trackRect.left + x - width / 2.0);
        rect.right = rect.left + width;
    } else {
        // The filled part keeps its own left edge; only its width follows the value.
        rect.right = rect.left + x;
    }
    PlaceExactly(part, rect);
}

// The reverse of PlacePart, rounding down: on a track from 20 to 220 with a maximum of 100, x 71
// is 25.5 and gives 25. A missing or empty track gives the current value, so that the SetValue
// that follows changes nothing.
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
    // Release and leave can both arrive here; the flag lets the observer hear the end once per
    // drag.
    if (!m_dragging)
        return;
    m_dragging = false;
    if (m_observer)
        m_observer->OnDragEnded(this);
}

// A press on the thumb starts a drag without changing the value, while a press on the track sets
// the value at once.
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
    // Moves also come while the pointer merely hovers, hence the checks for a live drag. During
    // one they keep coming from outside the thumb, and ValueAt holds the value at 0 or the maximum
    // past the ends.
    if (m_dragging && child == Part(kThumbId) && GetPressedChild() == child)
        SetValue(ValueAt(point.x), kReasonDrag);
}

// The buttons act on release over themselves, so a press can still be abandoned by moving away.
void CBkSliderViewEx::OnChildClick(CBkOwnerEventDlg*, CBkWindow* child, POINT)
{
    if (child == Part(kThumbId)) {
        EndDrag();
        return;
    }
    // The decrease step is widened before it is negated, because the negative of the smallest int
    // does not fit in an int.
    if (child->GetCmdID() == kIncreaseId)
        StepValue(m_stepValue, kReasonIncrease);
    else if (child->GetCmdID() == kDecreaseId)
        StepValue(-static_cast<long long>(m_stepValue), kReasonDecrease);
}

// Reached when the thumb is released elsewhere or the pointer leaves the container, the ways a
// drag ends without a click.
void CBkSliderViewEx::OnChildLeave(CBkOwnerEventDlg*, CBkWindow* child)
{
    if (child == Part(kThumbId))
        EndDrag();
}

LRESULT CBkSliderViewEx::OnSliderWheel(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The hovered child gets the wheel first; a non-zero answer from it keeps the slider still.
    if (OnMouseWheel(msg, wParam, lParam) != 0 || !m_wheelEnabled)
        return 0;
    // A turn toward the user (negative delta) moves toward the maximum.
    const long long step = m_stepValue;
    // Only the sign of the turn counts, so a delta of -240 moves one step, as -120 does. The
    // answer is 1 only when the value moved, so a slider at its end answers 0.
    return StepValue(GET_WHEEL_DELTA_WPARAM(wParam) < 0 ? step : -step, kReasonWheel) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// composeprogress

bool BkComposeProgress::SetValueAttribute(BkComposeProgress& self, const std::string& value, bool loading)
{
    // With a maximum of 100, both 130 and -1 are stored as 100.
    int parsed = BkReadDecimal(value);
    // Compared as unsigned numbers, so a negative value counts as huge.
    if (static_cast<unsigned>(parsed) > static_cast<unsigned>(self.m_maxValue))
        parsed = self.m_maxValue;
    if (parsed == self.m_value)
        return true;
    self.m_value = parsed;
    // While loading, only the number is kept; RepositionChildren places the parts from it.
    if (!loading)
        self.PlaceParts();
    return true;
}

bool BkComposeProgress::SetMaxAttribute(BkComposeProgress& self, const std::string& value, bool loading)
{
    const int parsed = BkReadDecimal(value);
    if (parsed == self.m_maxValue)
        return true;
    // The value stays as it was, so raising the maximum from 100 to 200 with a value of 50 takes
    // the bar from half to a quarter.
    self.m_maxValue = parsed;
    if (!loading)
        self.PlaceParts();
    return true;
}

int BkComposeProgress::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<BkComposeProgress> kRows[] = {
        {"value", &BkComposeProgress::SetValueAttribute, 1, "the progress bar's current value"},
        {"max_value", &BkComposeProgress::SetMaxAttribute, 1, "the value that fills the progress bar"},
        {"clip_region", &BkComposeProgress::m_clipRegion, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "non-zero: the filled part is clipped rather than squeezed"},
    };
    const int result = CBkDialog::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

std::wstring BkComposeProgress::GetAccessibleValue()
{
    return std::to_wstring(static_cast<int>(GetRatio() * 100.0)) + L'%';
}

double BkComposeProgress::GetRatio() const noexcept
{
    // A maximum of 0 or below has no fraction to show.
    if (m_maxValue <= 0)
        return 0.0;
    // The value can exceed a maximum that was lowered after it was set, so the upper limit is
    // needed.
    return std::clamp(static_cast<double>(m_value) / m_maxValue, 0.0, 1.0);
}

CBkWindow* BkComposeProgress::Part(int id) const
{
    return const_cast<BkComposeProgress*>(this)->FindChildById(id);
}

void BkComposeProgress::RepositionChildren()
{
    CBkDialog::RepositionChildren();
    PlacePart(Part(kFilledId));
    PlacePart(Part(kIndicatorId));
}

// Only the parts that depend on the value are put back; any other child stays where the base call
// left it.
void BkComposeProgress::RepositionChild(CBkWindow* child)
{
    CBkDialog::RepositionChild(child);
    if (child && (child->GetCmdID() == kFilledId || child->GetCmdID() == kIndicatorId))
        PlacePart(child);
}

// Serves value changes, where the track has not moved and a full layout would be wasted.
void BkComposeProgress::PlaceParts()
{
    PlacePart(Part(kIndicatorId));
    PlacePart(Part(kFilledId));
    NotifyInvalidate();
}

// With a track from 10 to 210 and a ratio of 0.25, x is 50: the filled part spans 10 to 60, and an
// indicator 20 wide is centred on 60, from 50 to 70. Top and bottom stay as the layout set them.
void BkComposeProgress::PlacePart(CBkWindow* part)
{
    if (part == nullptr)
        return;
    CBkWindow* track = Part(kTrackId);
    SetHidden(part, track == nullptr);
    if (track == nullptr)
        return;
    const RECT& trackRect = track->GetRect();
    const int x = static_cast<int>(GetRatio() * (trackRect.right - trackRect.left));
    RECT rect = part->GetRect();
    if (part->GetCmdID() == kIndicatorId) {
        const int width = rect.right - rect.left;
        rect.left = static_cast<int>(trackRect.left + x - width / 2.0);
        rect.right = rect.left + width;
    } else {
        // Both edges come from the track, so the part's own horizontal placement in the layout has
        // no effect.
        rect.left = trackRect.left;
        rect.right = trackRect.left + x;
    }
    // A container part lays out its own children in its positioning.
    PlaceExactly(part, rect);
}

// With clipping on, the drawing is limited to the overlap of the control's rectangle and the
// requested region. For a control at x 10 and a viewport origin of 50, the clip starts at device x
// 60.
bool BkComposeProgress::RedrawRegion(HDC dc, HRGN region)
{
    if (!m_clipRegion)
        return CBkDialog::RedrawRegion(dc, region);
    CBkRgn clip(::CreateRectRgnIndirect(&m_rect));
    if (!clip)
        return CBkDialog::RedrawRegion(dc, region);
    if (region != nullptr)
        ::CombineRgn(clip.get(), clip.get(), region, RGN_AND);
    CBkSaveDC saved(dc);
    // Clip regions are in device units; the elements draw in logical ones.
    POINT origin = {0, 0};
    ::GetViewportOrgEx(dc, &origin);
    ::OffsetRgn(clip.get(), origin.x, origin.y);
    ::ExtSelectClipRgn(dc, clip.get(), RGN_AND);
    return CBkDialog::RedrawRegion(dc, region);
}

}  // namespace BkWin
