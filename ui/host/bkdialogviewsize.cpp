// Host window: the size and position rules of the real window. The client
// always equals the window (there is no non-client area), never drops below
// the document's minimum size, and keeps the document's size when it holds it.
#include <algorithm>
#include <cstdlib>

#include "ui/host/bkdialogviewcore.h"

namespace BkWin {

void CBkDialogViewCore::OnSize(UINT type, SIZE size)
{
    SetMsgHandled(false);
    if (type == SIZE_MINIMIZED)
        return;
    if (type == SIZE_MAXIMIZED && !m_frameBehaviour.resizable) {
        // A fixed-size window cannot be maximised: undo it and put it back in the middle.
        ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, ::GetWindowLongPtrW(m_hWnd, GWL_STYLE) & ~WS_MAXIMIZE);
        HWND owner = IsChildWindow() ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
        CenterWindow(owner, true);
        return;
    }
    const int width = size.cx;
    const int height = size.cy;
    if (width == 0) {
        SetMsgHandled(true);
        return;
    }
    if (m_bitmap.IsEmpty() || m_bitmap.GetWidth() != width || m_bitmap.GetHeight() != height) {
        EnsureBitmap(width, height);
        if (m_created)
            Relayout();
    }
    m_sizeChanged = true;
}

LRESULT CBkDialogViewCore::OnNcCalcSize(bool calcValidRects, LPARAM lParam)
{
    if (!calcValidRects)
        return 0;
    auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
    const WINDOWPOS* pos = params->lppos;
    RECT start = params->rgrc[0];
    if (!IsChildWindow())
        ::GetWindowRect(m_hWnd, &start);
    if (pos && (pos->flags & SWP_NOSIZE))
        return 0;
    if (pos && !(pos->flags & SWP_NOMOVE)) {
        start.left = pos->x;
        start.top = pos->y;
    }
    const int proposedWidth = pos ? pos->cx : params->rgrc[0].right - params->rgrc[0].left;
    const int proposedHeight = pos ? pos->cy : params->rgrc[0].bottom - params->rgrc[0].top;
    int width = std::max<int>(proposedWidth, m_minSize.cx);
    int height = std::max<int>(proposedHeight, m_minSize.cy);
    if (m_frameBehaviour.holdSize && m_size.cx && m_size.cy) {
        width = m_size.cx;
        height = m_size.cy;
    }
    params->rgrc[0] = {start.left, start.top, start.left + width, start.top + height};
    return 0;
}

void CBkDialogViewCore::OnWindowPosChanging(WINDOWPOS* pos)
{
    SetMsgHandled(false);
    if (!pos)
        return;
    if (m_frameBehaviour.holdSize && m_size.cx && m_size.cy) {
        pos->cx = m_size.cx;
        pos->cy = m_size.cy;
    } else if (!(pos->flags & SWP_NOSIZE)) {
        // The client always equals the window; a window below the minimum would
        // cut off the part of the client that lies outside it.
        pos->cx = std::max<int>(pos->cx, m_minSize.cx);
        pos->cy = std::max<int>(pos->cy, m_minSize.cy);
    }
}

void CBkDialogViewCore::OnGetMinMaxInfo(MINMAXINFO* info)
{
    HMONITOR monitor = ::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONULL);
    MONITORINFO monitorInfo = {};
    monitorInfo.cbSize = sizeof(monitorInfo);
    if (!monitor || !::GetMonitorInfoW(monitor, &monitorInfo))
        return;
    RECT maximised = {0, 0, m_size.cx, m_size.cy};
    if (m_frameBehaviour.resizable) {
        const RECT& work = monitorInfo.rcWork;
        const RECT& area = monitorInfo.rcMonitor;
        maximised = {work.left - area.left, work.top - area.top, work.right - area.left, work.bottom - area.top};
    }
    info->ptMaxPosition = {std::abs(maximised.left), std::abs(maximised.top)};
    info->ptMaxSize = {std::abs(maximised.right - maximised.left), std::abs(maximised.bottom - maximised.top)};
    info->ptMaxTrackSize = info->ptMaxSize;
    info->ptMinTrackSize = {m_size.cx, m_size.cy};
}

void CBkDialogViewCore::OnWindowPosChanged(WINDOWPOS* pos)
{
    // The default procedure turns the change into WM_SIZE and WM_MOVE.
    ::DefWindowProcW(m_hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(pos));
}

LRESULT CBkDialogViewCore::OnMove(UINT, WPARAM, LPARAM)
{
    // Ends the move here: the shadow has already followed it and the elements
    // live in client coordinates, so nothing else needs it. The system does
    // not read the answer.
    return 1;
}

}  // namespace BkWin
