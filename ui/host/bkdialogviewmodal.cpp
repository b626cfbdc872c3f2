// Host window: the modal run, its message loop and ending it.
#include <algorithm>

#include "ui/host/bkdialogviewcore.h"
#include "ui/resources/bkres.h"

namespace BkWin {

namespace {

// Asks a child window whether it wants to handle a message first (lParam: the MSG).
constexpr UINT kForwardMsg = 0x037F;

bool IsKeyboardOrMouseMessage(UINT message)
{
    return (message >= WM_KEYDOWN && message <= WM_UNICHAR) || (message >= WM_MOUSEFIRST && message <= WM_MOUSEHWHEEL);
}

RECT PrimaryWorkArea()
{
    RECT work = {};
    if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
        work = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    return work;
}

}  // namespace

void CBkDialogViewCore::CenterWindow(HWND owner, bool keepInWorkArea)
{
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    RECT area;
    if (IsChildWindow()) {
        ::GetClientRect(::GetParent(m_hWnd), &area);
    } else if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) {
        ::GetWindowRect(owner, &area);
    } else {
        area = PrimaryWorkArea();
    }
    int x = area.left + (area.right - area.left - width) / 2;
    int y = area.top + (area.bottom - area.top - height) / 2;
    if (keepInWorkArea && !IsChildWindow()) {
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof(monitor);
        RECT work = PrimaryWorkArea();
        if (::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor))
            work = monitor.rcWork;
        x = std::max<int>(work.left, std::min<int>(x, work.right - width));
        y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBkDialogViewCore::ShowForModal()
{
    // While the foreground lock time-out runs after the user's last input to
    // another program, the system refuses to let this process take the
    // foreground, and a window started from a shell or another program would
    // open behind it. 0 lifts the lock (for the logon session; not saved).
    ::SystemParametersInfoW(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, 0);
    const DWORD thisThread = ::GetCurrentThreadId();
    HWND foreground = ::GetForegroundWindow();
    const DWORD foregroundThread = foreground ? ::GetWindowThreadProcessId(foreground, nullptr) : 0;
    const bool attached = foregroundThread && foregroundThread != thisThread &&
                          ::AttachThreadInput(thisThread, foregroundThread, TRUE);
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    if (attached)
        ::AttachThreadInput(thisThread, foregroundThread, FALSE);
    if (::GetWindowLongW(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED)
        ::PostMessageW(m_hWnd, WM_PAINT, 0, 0);
}

int CBkDialogViewCore::DoModal()
{
    BkWinManager* manager = BkWinManager::Get();
    HWND owner = manager ? manager->GetMainWnd() : nullptr;
    if (!owner)
        owner = ::GetActiveWindow();
    bool disabledOwner = false;
    if (owner && owner != ::GetDesktopWindow() && ::IsWindowEnabled(owner)) {
        ::EnableWindow(owner, FALSE);
        disabledOwner = true;
    }

    m_endModal = false;
    m_modalResult = 0;
    HWND window = Create(owner);
    if (!window) {
        if (disabledOwner)
            ::EnableWindow(owner, TRUE);
        return 0;
    }

    HWND previousMain = manager ? manager->GetMainWnd() : nullptr;
    if (manager)
        manager->SetMainWnd(window);

    CenterWindow(owner, false);
    if (m_showPending)
        ShowForModal();
    RunModalLoop();

    m_endModal = false;
    if (IsWindow())
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    if (disabledOwner) {
        ::EnableWindow(owner, TRUE);
        if (m_hWnd && ::GetActiveWindow() == m_hWnd)
            ::SetActiveWindow(owner);
    }
    if (manager)
        manager->SetMainWnd(previousMain);
    if (IsWindow())
        ::DestroyWindow(m_hWnd);
    return m_modalResult;
}

void CBkDialogViewCore::EndDialog(int result)
{
    m_modalResult = result;
    m_endModal = true;
    // Wakes a loop that is blocked in GetMessage.
    ::PostThreadMessageW(::GetCurrentThreadId(), WM_NULL, 0, 0);
}

void CBkDialogViewCore::RunModalLoop()
{
    m_inModalLoop = true;
    MSG msg;
    while (!::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) && !m_endModal && IsWindow()) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1)
            continue;
        if (got == 0) {
            // Leave the quit request for the loops further out.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // WM_NOTIFY carries an address and is only ever sent: a posted one
        // comes from another program and would be read as a record.
        if (msg.message == WM_NOTIFY)
            continue;
        if (!PreTranslateMessage(msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    m_inModalLoop = false;
}

bool CBkDialogViewCore::PreTranslateMessage(MSG& msg)
{
    if (!IsKeyboardOrMouseMessage(msg.message))
        return false;
    HWND focus = ::GetFocus();
    if (focus && focus != m_hWnd && ::IsChild(m_hWnd, focus)) {
        HWND child = focus;
        while (::GetParent(child) != m_hWnd)
            child = ::GetParent(child);
        if (::SendMessageW(child, kForwardMsg, 0, reinterpret_cast<LPARAM>(&msg)) == 1)
            return true;
    }
    return ::IsDialogMessageW(m_hWnd, &msg) != FALSE;
}

}  // namespace BkWin
