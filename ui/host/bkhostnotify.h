// The notification records a host window sends itself (WM_NOTIFY, wParam -1)
// to tell the owner code what happened to its elements, and the private
// messages elements send their host.
#pragma once

#include <windows.h>

namespace BkWin {

// Sender id of every record the host generates.
constexpr UINT_PTR kBkHostNotifyId = static_cast<UINT_PTR>(-1);

enum : UINT {
    BKNM_COMMAND = 1,        // left button released over the element it went down on
    BKNM_MOUSEHOVER = 3,     // the pointer moved over an element
    BKNM_MOUSELEAVE = 4,     // the pointer left an element, or the window
    BKNM_LBUTTONDOWN = 7,    // the left button went down on an enabled element
    BKNM_LBUTTONDBLCLK = 8,  // a double click reached an element
    BKNM_RBUTTONDOWN = 9,    // the right button went down on an element
    BKNM_RBUTTONUP = 13,     // the right button was released over the element it went down on
};

// Codes 3, 4, 7, 9 and 13.
struct BKNMITEM {
    NMHDR hdr;
    int uItemID;
};

// Codes 1 and 8: the element's tag name ("" for WM_COMMAND ids 1 and 2).
struct BKNMCOMMAND {
    NMHDR hdr;
    int uItemID;
    const char* szItemClass;
};
using BKNMLBUTTONDBLCLK = BKNMCOMMAND;

// Private messages an element sends its host window.
enum : UINT {
    WM_BK_SETTOOLTIPTEXT = 0x81F5,  // wParam: wide text for the tooltip; result 0
    WM_BK_GETHOSTWINDOW = 0x81F7,   // lParam: HWND* that receives the host window (may be null); result 1
    WM_BK_ISALPHAWINDOW = 0x81F8,   // result 1 when the host draws with per-pixel alpha
};

}  // namespace BkWin
