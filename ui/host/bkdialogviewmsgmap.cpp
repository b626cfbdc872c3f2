// Host window: the order in which its handlers see a message, and the handlers
// that belong to no other concern.
#include "ui/host/bkdialogviewcore.h"
#include "ui/host/bkhostnotify.h"

namespace BkWin {

bool CBkDialogViewCore::ProcessWindowMessage(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    if (m_shadowEnabled && CShadowWnd::IsOwnerMessage(uMsg))
        ShadowRelay(uMsg, wParam, lParam);
    BK_MESSAGE_RANGE_HANDLER(WM_MOUSEFIRST, WM_MOUSEHWHEEL, OnToolTipRelay)
    BK_MSG_WM_SIZE(OnSize)
    BK_MSG_WM_PRINT(OnPrint)
    BK_MSG_WM_PAINT(OnPaint)
    BK_MSG_WM_ERASEBKGND(OnEraseBackground)
    BK_MSG_WM_DESTROY(OnDestroy)
    BK_MSG_WM_MOUSEMOVE(OnMouseMove)
    BK_MSG_WM_MOUSELEAVE(OnMouseLeave)
    BK_MSG_WM_LBUTTONDOWN(OnLButtonDown)
    BK_MSG_WM_RBUTTONDOWN(OnRButtonDown)
    BK_MSG_WM_RBUTTONUP(OnRButtonUp)
    BK_MSG_WM_LBUTTONUP(OnLButtonUp)
    BK_MSG_WM_LBUTTONDBLCLK(OnLButtonDblClk)
    BK_MSG_WM_SETCURSOR(OnSetCursor)
    BK_MSG_WM_GETDLGCODE(OnGetDlgCode)
    BK_MSG_WM_SETFOCUS(OnSetFocus)
    BK_MSG_WM_NCCALCSIZE(OnNcCalcSize)
    BK_MSG_WM_WINDOWPOSCHANGING(OnWindowPosChanging)
    BK_MSG_WM_GETMINMAXINFO(OnGetMinMaxInfo)
    BK_MSG_WM_COMMAND(OnCommand)
    BK_MSG_WM_NOTIFY(OnNotify)
    BK_MSG_WM_SHOWWINDOW(OnShowWindow)
    BK_MESSAGE_HANDLER(WM_ENDSESSION, OnEndSession)
    // Forwarded to the hover element unchanged.
    BK_MESSAGE_HANDLER(WM_MOUSEWHEEL, OnMouseWheel)
    BK_MESSAGE_HANDLER(WM_BK_SETTOOLTIPTEXT, OnSetToolTipText)
    BK_MESSAGE_HANDLER(WM_BK_GETHOSTWINDOW, OnGetHostWindow)
    BK_MESSAGE_HANDLER(WM_BK_ISALPHAWINDOW, OnIsAlphaWindow)
    const BkElementMessages& elementMessages = BkRegisterElementMessages();
    BK_MESSAGE_HANDLER(elementMessages.mouseMove, OnElementMouseMove)
    BK_MESSAGE_HANDLER(elementMessages.mouseLeave, OnElementMouseLeave)
    BK_MESSAGE_HANDLER(elementMessages.mouseHoverEnd, OnElementMouseLeave)
    BK_MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
    BK_MESSAGE_HANDLER(WM_GETOBJECT, OnGetObject)
    BK_MESSAGE_HANDLER(BkQueuedDefaultActionMessage(), OnQueuedDefaultAction)
    BK_MESSAGE_HANDLER(BkQueuedAccessibleValueMessage(), OnQueuedAccessibleValue)
    BK_MESSAGE_HANDLER(WM_SETTINGCHANGE, OnSystemColoursChanged)
    BK_MESSAGE_HANDLER(WM_SYSCOLORCHANGE, OnSystemColoursChanged)
    BK_MESSAGE_HANDLER(WM_MOVE, OnMove)
    BK_MSG_WM_WINDOWPOSCHANGED(OnWindowPosChanged)
    BK_MSG_WM_NCHITTEST(OnNcHitTest)
    BK_MSG_WM_NCACTIVATE(OnNcActivate)
    BK_MSG_WM_NCPAINT(OnNcPaint)
    return ReflectNotifications(uMsg, wParam, lParam, lResult);
}

void CBkDialogViewCore::OnDestroy()
{
    DestroySectionsForWindow();
    FreeBitmap();
    m_pendingRgn.reset();
    m_created = false;
    m_hoverElement = m_pushedElement = m_rightPushedElement = m_trackedElement = 0;
    m_leaveTracking = false;
    m_captured = false;
    m_hitCode = HTCLIENT;
    m_focusElement = 0;
    DisconnectAccessible();
    DestroyToolTip();
    // A close sent from another thread or process destroys the window inside
    // GetMessage, which then goes on waiting: only a posted message wakes it.
    if (m_inModalLoop)
        ::PostThreadMessageW(::GetCurrentThreadId(), WM_NULL, 0, 0);
}

LRESULT CBkDialogViewCore::OnEndSession(UINT, WPARAM ending, LPARAM)
{
    // The session ends and nothing closes the window for it: the modal run
    // ends with the result it has, so shut-down can follow.
    if (ending)
        EndDialog(m_modalResult);
    SetMsgHandled(false);
    return 0;
}

void CBkDialogViewCore::OnShowWindow(bool show, UINT)
{
    SetMsgHandled(false);
    if (show && m_repaintOnShow) {
        if (::GetWindowLongW(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED)
            ::SendMessageW(m_hWnd, WM_PAINT, 0, 0);
        m_repaintOnShow = false;
    }
}

bool CBkDialogViewCore::OnNcActivate(bool)
{
    // True lets the activation change go ahead; leaving out the default
    // procedure keeps it from drawing an active or inactive frame over a
    // window that has no non-client area and draws everything itself.
    return true;
}

void CBkDialogViewCore::OnNcPaint(HRGN)
{
    // The window has no non-client area, so there is nothing to draw.
}

}  // namespace BkWin
