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
    BK_MESSAGE_HANDLER(WM_SIZE, OnSize)
    BK_MESSAGE_HANDLER(WM_PRINT, OnPrint)
    BK_MESSAGE_HANDLER(WM_PAINT, OnPaint)
    BK_MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
    BK_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    BK_MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
    BK_MESSAGE_HANDLER(WM_MOUSELEAVE, OnMouseLeave)
    BK_MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
    BK_MESSAGE_HANDLER(WM_RBUTTONDOWN, OnRButtonDown)
    BK_MESSAGE_HANDLER(WM_RBUTTONUP, OnRButtonUp)
    BK_MESSAGE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
    BK_MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnLButtonDblClk)
    BK_MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
    BK_MESSAGE_HANDLER(WM_GETDLGCODE, OnGetDlgCode)
    BK_MESSAGE_HANDLER(WM_SETFOCUS, OnSetFocus)
    BK_MESSAGE_HANDLER(WM_NCCALCSIZE, OnNcCalcSize)
    BK_MESSAGE_HANDLER(WM_WINDOWPOSCHANGING, OnWindowPosChanging)
    BK_MESSAGE_HANDLER(WM_GETMINMAXINFO, OnGetMinMaxInfo)
    BK_MESSAGE_HANDLER(WM_COMMAND, OnCommand)
    BK_MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
    BK_MESSAGE_HANDLER(WM_SHOWWINDOW, OnShowWindow)
    BK_MESSAGE_HANDLER(WM_MOUSEWHEEL, OnMouseWheel)
    BK_MESSAGE_HANDLER(WM_BK_SETTOOLTIPTEXT, OnSetToolTipText)
    BK_MESSAGE_HANDLER(WM_BK_GETHOSTWINDOW, OnGetHostWindow)
    BK_MESSAGE_HANDLER(WM_BK_ISALPHAWINDOW, OnIsAlphaWindow)
    const BkElementMessages& elementMessages = BkRegisterElementMessages();
    BK_MESSAGE_HANDLER(elementMessages.mouseMove, OnElementMouseMove)
    BK_MESSAGE_HANDLER(elementMessages.mouseLeave, OnElementMouseLeave)
    BK_MESSAGE_HANDLER(elementMessages.mouseHoverEnd, OnElementMouseLeave)
    BK_MESSAGE_HANDLER(WM_MOVE, OnMove)
    BK_MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, OnWindowPosChanged)
    BK_MESSAGE_HANDLER(WM_NCHITTEST, OnNcHitTest)
    BK_MESSAGE_HANDLER(WM_NCACTIVATE, OnNcActivate)
    BK_MESSAGE_HANDLER(WM_NCPAINT, OnNcPaint)
    return ReflectNotifications(uMsg, wParam, lParam, lResult);
}

LRESULT CBkDialogViewCore::OnDestroy(UINT, WPARAM, LPARAM)
{
    DestroySectionsForWindow();
    FreeBitmap();
    m_pendingRgn.reset();
    m_created = false;
    m_hoverElement = m_pushedElement = m_rightPushedElement = m_trackedElement = 0;
    m_leaveTracking = false;
    m_captured = false;
    m_hitCode = HTCLIENT;
    // Owned windows go before their owner: the tooltip is usually gone already.
    if (::IsWindow(m_toolTip.get()))
        m_toolTip.reset();
    else
        (void)m_toolTip.release();
    return 0;
}

LRESULT CBkDialogViewCore::OnShowWindow(UINT, WPARAM wParam, LPARAM)
{
    SetMsgHandled(false);
    if (wParam && m_repaintOnShow) {
        if (::GetWindowLongW(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED)
            ::SendMessageW(m_hWnd, WM_PAINT, 0, 0);
        m_repaintOnShow = false;
    }
    return 0;
}

LRESULT CBkDialogViewCore::OnNcActivate(UINT, WPARAM, LPARAM)
{
    return 1;
}

LRESULT CBkDialogViewCore::OnNcPaint(UINT, WPARAM, LPARAM)
{
    return 0;
}

}  // namespace BkWin
