// Host window: notifications of native child windows sent back to the child
// they concern (message number + 0x2000), so that a control can handle its own
// notifications, owner drawing and colours.
#include <windows.h>

#include "ui/host/bkdialogviewcore.h"

namespace BkWin {

bool CBkDialogViewCore::ReflectNotifications(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (!lParam)
        return false;
    HWND child = nullptr;
    switch (message) {
    case WM_COMMAND:
        child = reinterpret_cast<HWND>(lParam);
        break;
    case WM_NOTIFY:
        child = reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
        break;
    case WM_PARENTNOTIFY:
        if (LOWORD(wParam) == WM_CREATE || LOWORD(wParam) == WM_DESTROY)
            child = reinterpret_cast<HWND>(lParam);
        else
            child = ::GetDlgItem(m_hWnd, HIWORD(wParam));
        break;
    case WM_DRAWITEM:
        if (wParam)
            child = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
        break;
    case WM_MEASUREITEM:
        if (wParam)
            child = ::GetDlgItem(m_hWnd, reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlID);
        break;
    case WM_COMPAREITEM:
        if (wParam)
            child = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam)->hwndItem;
        break;
    case WM_DELETEITEM:
        if (wParam)
            child = reinterpret_cast<const DELETEITEMSTRUCT*>(lParam)->hwndItem;
        break;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
        child = reinterpret_cast<HWND>(lParam);
        break;
    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
            child = reinterpret_cast<HWND>(lParam);
        break;
    }
    // Only the host's own child windows get their notifications back.
    if (!child || !::IsChild(m_hWnd, child))
        return false;
    constexpr UINT kReflectedBase = 0x2000;
    result = ::SendMessageW(child, kReflectedBase + message, wParam, lParam);
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC && result == 0)
        return false;
    return true;
}

}  // namespace BkWin
