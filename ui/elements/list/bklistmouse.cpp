/*
 * Turns raw mouse messages into element messages, state bits and owner events for one level of the
 * list. Dispatch picks the handler, the owner's hit test names the element, and the handler
 * updates the bits, forwards the message and then notifies the owner. Four handles are the shared
 * state: hovered, left-pressed, right-pressed and tracked, with 0 for none. A left press captures
 * the moves, so hover stands still until the release. Stored handles are usually cleared before
 * the calls out, so that a nested call does not handle the same element twice.
 */
#include "ui/elements/list/bklistmouse.h"

#include <string>

#include "ui/core/bkelementregistry.h"
#include "ui/core/bkmsgmap.h"
#include "ui/core/bkwindow.h"
#include "ui/host/bkhostnotify.h"

namespace BkWin {

// The owner may shift the point for an element, for instance when its view is scrolled, so each
// element gets its own packed point.
LPARAM CBkListMouseRouter::Pack(const CBkWindow& element, POINT point) const
{
    const POINT at = m_owner.MouseElementPoint(element, point);
    return BkPackPoint(at.x, at.y);
}

bool CBkListMouseRouter::Routes(UINT msg) noexcept
{
    // Keep these cases the same as those in Dispatch: a message accepted here but not handled
    // there would be lost.
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSELEAVE:
        return true;
    default:
        return false;
    }
}

void CBkListMouseRouter::Dispatch(UINT msg, UINT keys, POINT point)
{
    switch (msg) {
    case WM_MOUSEMOVE:
        Move(keys, point);
        break;
    case WM_LBUTTONDOWN:
        LButtonDown(keys, point);
        break;
    case WM_LBUTTONUP:
        LButtonUp(keys, point);
        break;
    case WM_RBUTTONDOWN:
        RButtonDown(keys, point);
        break;
    case WM_RBUTTONUP:
        RButtonUp(keys, point);
        break;
    case WM_LBUTTONDBLCLK:
        DoubleClick(keys, point);
        break;
    case WM_MOUSELEAVE:
        MouseLeave();
        break;
    default:
        break;
    }
}

// Owners may change the tree in their notification handlers: every step
// resolves the handle again.

void CBkListMouseRouter::SetState(CBkWindow& element, DWORD add, DWORD remove)
{
    element.ModifyState(add, remove);
    // The bits are changed first, since the owner decides on a repaint from here.
    m_owner.MouseStateChanged(element);
}

void CBkListMouseRouter::LeaveHovered()
{
    const UINT handle = m_hovered;
    // Cleared before the handlers run: a nested call then finds no hover, and the element gets one
    // leave.
    m_hovered = 0;
    if (CBkWindow* hovered = FindElement(handle)) {
        SetState(*hovered, 0, kBkStateHover);
        if ((hovered = FindElement(handle)) != nullptr)
            SendElementMessage(hovered, WM_MOUSELEAVE);
        if ((hovered = FindElement(handle)) != nullptr)
            m_owner.MouseNotify(BkListMouseEvent::kLeave, *hovered);
    }
}

void CBkListMouseRouter::Move(UINT keys, POINT point)
{
    // While the left button holds an element, the moves go to it wherever the pointer is, and no
    // enter or leave is worked out.
    if (CBkWindow* pressed = FindElement(m_pressed)) {
        SendElementMessage(pressed, WM_MOUSEMOVE, keys, Pack(*pressed, point));
        return;
    }
    const UINT hit = m_owner.MouseHitTest(point);
    CBkWindow* element = FindElement(hit);
    if (!element) {
        LeaveHovered();
        return;
    }
    // A disabled element gets no moves and no hover bit, but still the enter record and its tool
    // tip.
    const bool disabled = element->IsDisabledDeep();
    if (!disabled)
        SendElementMessage(element, WM_MOUSEMOVE, keys, Pack(*element, point));
    if (hit == m_hovered)
        return;
    // The old element leaves before the new one enters. If the leave handlers remove the new one,
    // the method stops with nothing hovered.
    LeaveHovered();
    if ((element = FindElement(hit)) == nullptr)
        return;
    m_owner.MouseNotify(BkListMouseEvent::kEnter, *element);
    if ((element = FindElement(hit)) == nullptr)
        return;
    if (!disabled)
        SetState(*element, kBkStateHover, 0);
    m_hovered = hit;
    if (HWND host = m_owner.MouseHostWindow()) {
        const std::wstring tip = element->GetToolTipText();
        ::SendMessageW(host, WM_BK_SETTOOLTIPTEXT, reinterpret_cast<WPARAM>(tip.c_str()), 0);
    }
}

void CBkListMouseRouter::LButtonDown(UINT keys, POINT point)
{
    const UINT hit = m_owner.MouseHitTest(point);
    CBkWindow* element = FindElement(hit);
    if (!element || element->IsDisabledDeep())
        return;
    // Recorded before the handlers run, so a release or a leave that arrives within them finds the
    // press.
    m_pressed = hit;
    SetState(*element, kBkStatePushed, 0);
    if ((element = FindElement(hit)) != nullptr)
        SendElementMessage(element, WM_LBUTTONDOWN, keys, Pack(*element, point));
    if ((element = FindElement(hit)) != nullptr)
        m_owner.MouseNotify(BkListMouseEvent::kDown, *element);
}

void CBkListMouseRouter::LButtonUp(UINT keys, POINT point)
{
    const UINT handle = m_pressed;
    m_pressed = 0;
    CBkWindow* pressed = FindElement(handle);
    if (!pressed)
        return;
    SetState(*pressed, 0, kBkStatePushed);
    if ((pressed = FindElement(handle)) != nullptr)
        SendElementMessage(pressed, WM_LBUTTONUP, keys, Pack(*pressed, point));
    if ((pressed = FindElement(handle)) == nullptr)
        return;
    // A click needs the release over the element that took the press; anywhere else the press just
    // ends.
    if (m_owner.MouseHitTest(point) == handle) {
        m_owner.MouseNotify(BkListMouseEvent::kClick, *pressed);
        return;
    }
    // Moves during the press did not update the hover, so it may still name this element although
    // the pointer has left it. The next move then enters whatever is under the pointer.
    if (m_hovered == handle)
        m_hovered = 0;
    SetState(*pressed, 0, kBkStateHover);
    if ((pressed = FindElement(handle)) != nullptr)
        SendElementMessage(pressed, WM_MOUSELEAVE);
    if ((pressed = FindElement(handle)) != nullptr)
        m_owner.MouseNotify(BkListMouseEvent::kLeave, *pressed);
}

// Ends the press with a leave and without a click. A later button-up finds m_pressed at 0 and does
// nothing.
void CBkListMouseRouter::EndPress()
{
    const UINT handle = m_pressed;
    m_pressed = 0;
    if (m_hovered == handle)
        m_hovered = 0;
    if (CBkWindow* pressed = FindElement(handle)) {
        SetState(*pressed, 0, kBkStatePushed | kBkStateHover);
        if ((pressed = FindElement(handle)) != nullptr)
            SendElementMessage(pressed, WM_MOUSELEAVE);
        if ((pressed = FindElement(handle)) != nullptr)
            m_owner.MouseNotify(BkListMouseEvent::kLeave, *pressed);
    }
}

void CBkListMouseRouter::RButtonDown(UINT keys, POINT point)
{
    const UINT hit = m_owner.MouseHitTest(point);
    // Stored even when nothing was hit: the 0 replaces an older press. Disabled elements are not
    // filtered out for the right button.
    m_rightPressed = hit;
    if (CBkWindow* element = FindElement(hit)) {
        SendElementMessage(element, WM_RBUTTONDOWN, keys, Pack(*element, point));
        if ((element = FindElement(hit)) != nullptr)
            m_owner.MouseNotify(BkListMouseEvent::kRightDown, *element);
    }
}

void CBkListMouseRouter::RButtonUp(UINT keys, POINT point)
{
    const UINT handle = m_rightPressed;
    m_rightPressed = 0;
    CBkWindow* element = FindElement(handle);
    // Released elsewhere, a right press ends silently, with neither message nor record.
    if (!element || m_owner.MouseHitTest(point) != handle)
        return;
    SendElementMessage(element, WM_RBUTTONUP, keys, Pack(*element, point));
    if ((element = FindElement(handle)) != nullptr)
        m_owner.MouseNotify(BkListMouseEvent::kRightUp, *element);
}

void CBkListMouseRouter::DoubleClick(UINT keys, POINT point)
{
    const UINT hit = m_owner.MouseHitTest(point);
    if (CBkWindow* element = FindElement(hit)) {
        SendElementMessage(element, WM_LBUTTONDBLCLK, keys, Pack(*element, point));
        if ((element = FindElement(hit)) != nullptr)
            m_owner.MouseNotify(BkListMouseEvent::kDoubleClick, *element);
    }
}

void CBkListMouseRouter::MouseLeave()
{
    const UINT hovered = m_hovered;
    const UINT pressed = m_pressed;
    // All three are cleared first, so handlers called below see the pointer as gone.
    m_hovered = 0;
    m_pressed = 0;
    m_rightPressed = 0;
    UINT last = 0;
    if (CBkWindow* element = FindElement(hovered)) {
        SetState(*element, 0, kBkStateHover);
        if ((element = FindElement(hovered)) != nullptr)
            SendElementMessage(element, WM_MOUSELEAVE);
        last = hovered;
    }
    if (CBkWindow* element = FindElement(pressed)) {
        SetState(*element, 0, kBkStatePushed);
        last = pressed;
    }
    // One leave record at most: for the pressed element if it still exists, otherwise for the
    // hovered one. An element both hovered and pressed is thus reported once.
    if (CBkWindow* element = FindElement(last))
        m_owner.MouseNotify(BkListMouseEvent::kLeave, *element);
}

void CBkListMouseRouter::ElementMouse(UINT msg, WPARAM wParam, POINT point, LPARAM lParam)
{
    const BkElementMessages& messages = BkRegisterElementMessages();
    if (msg == messages.mouseMove) {
        const UINT hit = m_owner.MouseHitTest(point);
        // Moving from one element to another sends the old one its leave first, as the outer level
        // sees only a move.
        if (hit != m_tracked) {
            if (CBkWindow* tracked = FindElement(m_tracked))
                SendElementMessage(tracked, messages.mouseLeave, 0, 0);
        }
        m_tracked = hit;
        if (CBkWindow* element = FindElement(hit))
            SendElementMessage(element, msg, static_cast<WPARAM>(Pack(*element, point)), 0);
        return;
    }
    // The other tracking messages end the tracking and go to the element that had the last move.
    // The hover-end message gets a point repacked for that element; otherwise wParam passes
    // unchanged.
    const UINT tracked = m_tracked;
    m_tracked = 0;
    if (CBkWindow* element = FindElement(tracked)) {
        const WPARAM sent = msg == messages.mouseHoverEnd ? static_cast<WPARAM>(Pack(*element, point)) : wParam;
        SendElementMessage(element, msg, sent, lParam);
    }
}

void CBkListMouseRouter::Forget(UINT handle) noexcept
{
    // Without this, a removed element that still exists for a while could be found by its handle
    // and receive events.
    for (UINT* tracked : {&m_hovered, &m_pressed, &m_rightPressed, &m_tracked}) {
        if (*tracked == handle)
            *tracked = 0;
    }
}

}  // namespace BkWin
