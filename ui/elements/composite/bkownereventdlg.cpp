// ownereventdlg: a container that routes the mouse among its own children
// and reports what happens to them to a listener.
#include <windowsx.h>

#include "base/bkinflight.h"
#include "ui/core/bkelementregistry.h"
#include "ui/elements/composite/bkcomposite.h"
#include "ui/host/bkhostnotify.h"

namespace BkWin {

CBkWindow* CBkOwnerEventDlg::ChildAt(POINT point)
{
    // The child drawn on top wins, as in the host's hit test: floating
    // children first, then the others, each from the last to the first.
    for (const bool floating : {true, false}) {
        for (size_t i = m_children.size(); i-- > 0;) {
            CBkWindow* child = m_children[i].get();
            if (child->IsFloat() != floating || (child->GetState() & kBkStateHidden) || child->GetTransparent())
                continue;
            if (const UINT hit = child->HitTest(point.x, point.y, 0))
                return FindElement(hit);
        }
    }
    return nullptr;
}

CBkWindow* CBkOwnerEventDlg::GetHoverChild() const
{
    return FindElement(m_hoverChild);
}

CBkWindow* CBkOwnerEventDlg::GetPressedChild() const
{
    return FindElement(m_pressedChild);
}

UINT CBkOwnerEventDlg::HitTest(int x, int y, DWORD)
{
    const POINT point = {x, y};
    return ::PtInRect(&m_rect, point) ? m_handle : 0;
}

void CBkOwnerEventDlg::SetCursor()
{
    CBkWindow* hover = GetHoverChild();
    if (hover && !hover->IsDisabledDeep())
        hover->SetCursor();
    else
        CBkDialog::SetCursor();
}

std::wstring CBkOwnerEventDlg::GetToolTipText()
{
    if (CBkWindow* hover = GetHoverChild())
        return hover->GetToolTipText();
    return CBkDialog::GetToolTipText();
}

void CBkOwnerEventDlg::ChangeChildState(CBkWindow* child, DWORD add, DWORD remove)
{
    const DWORD old = child->ModifyState(add, remove);
    if (old != child->GetState() && child->NeedRedrawOnStateChange())
        child->NotifyInvalidate();
}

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
        if (CBkWindow* hover = GetHoverChild()) {
            m_hoverChild = 0;
            LeaveChild(hover);
        }
        m_hoverChild = 0;
        return;
    }
    const UINT handle = target->GetHandle();
    const bool enabled = !target->IsDisabledDeep();
    if (enabled) {
        SendElementMessage(target, WM_MOUSEMOVE, keys, packed);
        if (m_listener && (target = FindElement(handle)) != nullptr)
            m_listener->OnChildMouseMove(this, target, point);
    }
    if (handle == m_hoverChild)
        return;
    if (CBkWindow* hover = GetHoverChild()) {
        m_hoverChild = 0;
        LeaveChild(hover);
    }
    target = FindElement(handle);
    if (target == nullptr)
        return;
    m_hoverChild = handle;
    if (!enabled)
        return;
    ChangeChildState(target, kBkStateHover, 0);
    if (m_hostWnd) {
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
    m_pressedChild = handle;
    ChangeChildState(target, kBkStatePushed, 0);
    SendElementMessage(target, WM_LBUTTONDOWN, keys, BkPackPoint(point.x, point.y));
    if (m_listener && (target = FindElement(handle)) != nullptr)
        m_listener->OnChildLButtonDown(this, target, point);
}

void CBkOwnerEventDlg::OnLButtonUp(UINT keys, POINT point)
{
    CBkWindow* pressed = GetPressedChild();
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
    CBkWindow* under = ChildAt(point);
    if (under == pressed) {
        if (m_listener)
            m_listener->OnChildClick(this, pressed, point);
        return;
    }
    if (m_hoverChild == handle)
        m_hoverChild = 0;
    LeaveChild(pressed);
}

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
    if (target == nullptr || target->GetHandle() != rightPressed)
        return;
    SendElementMessage(target, WM_RBUTTONUP, keys, BkPackPoint(point.x, point.y));
    if (m_listener && (target = FindElement(rightPressed)) != nullptr)
        m_listener->OnChildRButtonUp(this, target, point);
}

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
    CBkWindow* child = FindElement(last);
    if (m_listener && child)
        m_listener->OnChildLeave(this, child);
}

}  // namespace BkWin
