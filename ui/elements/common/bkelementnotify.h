// The notification records that value controls, tab controls and native-window
// hosts send their host window, and how application code refuses a change.
//
// A refusable record carries a refuse flag that the element clears before it
// sends the record (WM_NOTIFY, synchronous) and reads after SendMessage
// returns. The owner code refuses by setting the flag in its WM_NOTIFY
// handler; the handler's own result is not looked at, so handlers that pass
// the message on cannot refuse by accident:
//
//   LRESULT CMyDlg::OnNotify(UINT, WPARAM, LPARAM lParam)
//   {
//       const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
//       if (header->code == BKNM_SLIDER_POSCHANGING && BkValueChangeOf(lParam)->nNewValue > 80)
//           BkRefuseValueChange(lParam);
//       SetMsgHandled(false);
//       return 0;
//   }
#pragma once

#include <windows.h>

namespace BkWin {

class CBkWindow;

enum : UINT {
    BKNM_REALWND_MOVED = 2,       // a native-window host moved its window (BKNMREALWNDMOVE)
    BKNM_TAB_SELCHANGING = 5,     // a tab control is about to select a page; refusable
    BKNM_TAB_HOVERCHANGED = 10,   // the head under the pointer changed (-1 for none)
    BKNM_SLIDER_POSCHANGING = 11, // a slider is about to take a new position; refusable
    BKNM_SLIDER_POSCHANGED = 12,  // a slider drag ended; new and old are the position
};

// Codes 5, 10, 11 and 12. Header {host window, host control id, code}; the
// message's wParam is the host control id too.
struct BKNMVALUECHANGE {
    NMHDR hdr;
    int uItemID;    // the element's id
    int nNewValue;
    int nOldValue;
    int bRefuse;    // 0 when sent; non-zero refuses the change
};

// Code 2: the element rectangle the native window was moved to.
struct BKNMREALWNDMOVE {
    NMHDR hdr;
    int uItemID;
    RECT rcWnd;  // host client coordinates
};

// Owner side: the record of a value notification, and refusing it.
inline BKNMVALUECHANGE* BkValueChangeOf(LPARAM lParam) noexcept
{
    return reinterpret_cast<BKNMVALUECHANGE*>(lParam);
}
inline void BkRefuseValueChange(LPARAM lParam) noexcept
{
    if (lParam)
        BkValueChangeOf(lParam)->bRefuse = 1;
}

// Element side: sends a value record for `element` to its host window; true
// when the owner refused. Nothing is sent (and nothing refused) without a
// host window.
bool BkSendValueChange(CBkWindow& element, UINT code, int newValue, int oldValue);
// Sends the move record of a native-window host from `host` (the real host
// window), with the rectangle in its client coordinates.
void BkSendRealWndMoved(HWND host, CBkWindow& element, const RECT& placed);

}  // namespace BkWin
