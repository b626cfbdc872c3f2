// Message maps of windows and of elements. Each entry marks the message
// handled before its handler runs; a handler that calls SetMsgHandled(false)
// declines, and the message goes on to the following entries and then, for a
// window, to the default window procedure, for an element, to its base
// class's map.
//
//   BK_BEGIN_MSG_MAP()                               // a window (CBkWndBase)
//       BK_MSG_WM_SIZE(OnSize)                       //   void OnSize(UINT type, SIZE size)
//       BK_CHAIN_MSG_MAP(Host)
//   BK_END_MSG_MAP()
//
//   BK_ELEMENT_BEGIN_MSG_MAP(CBkStatic, CBkWindow)   // an element (CBkWindow)
//       BK_MSG_WM_PAINT(OnPaint)                     //   void OnPaint(HDC dc)
//   BK_ELEMENT_END_MSG_MAP()
//
// Cracked entries take typed arguments; the unpacking of wParam and lParam
// lives here once. Inside a map the message is uMsg, wParam, lParam, and
// lResult receives the answer.
#pragma once

#include <windows.h>

namespace BkWin {

// A packed point: x in the low and y in the high 16 bits, both signed (client
// coordinates left of or above the window are negative).
inline POINT BkPointFromLParam(LPARAM lParam) noexcept
{
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

inline LPARAM BkPackPoint(int x, int y) noexcept
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// A packed size (WM_SIZE): width in the low and height in the high 16 bits.
inline SIZE BkSizeFromLParam(LPARAM lParam) noexcept
{
    const POINT packed = BkPointFromLParam(lParam);
    return SIZE{packed.x, packed.y};
}

}  // namespace BkWin

// ---- The two kinds of map -------------------------------------------------

// A window's map: CBkWndBase::ProcessWindowMessage. Messages no entry keeps
// go to the default window procedure.
#define BK_BEGIN_MSG_MAP()                                                                         \
    bool ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) \
        override                                                                                   \
    {                                                                                              \
        (void)hWnd;                                                                                \
        (void)wParam;                                                                              \
        (void)lParam;                                                                              \
        (void)lResult;

#define BK_END_MSG_MAP() \
    return false;        \
    }

// Hands the message to a base window class's map.
#define BK_CHAIN_MSG_MAP(base)                                           \
    if (base::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult)) \
        return true;

// An element's map: CBkWindow::ProcessMessage. Messages no entry keeps go to
// the base class's map.
#define BK_ELEMENT_BEGIN_MSG_MAP(thisClass, baseClass)                                             \
public:                                                                                             \
    bool ProcessMessage(UINT reserved, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult)  \
        override                                                                                    \
    {                                                                                               \
        using BkMsgMapBase = baseClass;                                                             \
        (void)wParam;                                                                               \
        (void)lParam;

#define BK_ELEMENT_END_MSG_MAP()                                                  \
    return BkMsgMapBase::ProcessMessage(reserved, uMsg, wParam, lParam, lResult); \
    }

// ---- Entries ---------------------------------------------------------------

// The shape of every entry: when `condition` holds, mark the message handled,
// run `call` (which sets lResult) and end the map unless the handler declined.
#define BK_MSG_ENTRY(condition, call) \
    if (condition) {                  \
        this->SetMsgHandled(true);    \
        call;                         \
        if (this->IsMsgHandled())     \
            return true;              \
    }

// LRESULT func(UINT message, WPARAM wParam, LPARAM lParam)
#define BK_MESSAGE_HANDLER(msg, func) BK_MSG_ENTRY(uMsg == (msg), lResult = func(uMsg, wParam, lParam))
#define BK_MESSAGE_RANGE_HANDLER(first, last, func) \
    BK_MSG_ENTRY(uMsg >= (first) && uMsg <= (last), lResult = func(uMsg, wParam, lParam))

// LRESULT func(int controlId, LPNMHDR header)
#define BK_NOTIFY_CODE_HANDLER(notifyCode, func)                                                           \
    BK_MSG_ENTRY(uMsg == WM_NOTIFY && lParam && reinterpret_cast<LPNMHDR>(lParam)->code == (UINT)(notifyCode), \
                 lResult = func(static_cast<int>(wParam), reinterpret_cast<LPNMHDR>(lParam)))

// LRESULT func(CREATESTRUCTW* create): 0 goes on creating, -1 fails it.
#define BK_MSG_WM_CREATE(func) BK_MSG_ENTRY(uMsg == WM_CREATE, lResult = func(reinterpret_cast<CREATESTRUCTW*>(lParam)))
// void func(UINT_PTR timerId)
#define BK_MSG_WM_TIMER(func) BK_MSG_ENTRY(uMsg == WM_TIMER, func(static_cast<UINT_PTR>(wParam)); lResult = 0)

// void func()
#define BK_MSG_NOARGS(msg, func) BK_MSG_ENTRY(uMsg == (msg), func(); lResult = 0)
#define BK_MSG_WM_DESTROY(func) BK_MSG_NOARGS(WM_DESTROY, func)
#define BK_MSG_WM_MOUSELEAVE(func) BK_MSG_NOARGS(WM_MOUSELEAVE, func)

// void func(UINT keys, POINT point); the point from the packed lParam.
#define BK_MSG_MOUSE(msg, func) \
    BK_MSG_ENTRY(uMsg == (msg), func(static_cast<UINT>(wParam), BkWin::BkPointFromLParam(lParam)); lResult = 0)
#define BK_MSG_WM_MOUSEMOVE(func) BK_MSG_MOUSE(WM_MOUSEMOVE, func)
#define BK_MSG_WM_LBUTTONDOWN(func) BK_MSG_MOUSE(WM_LBUTTONDOWN, func)
#define BK_MSG_WM_LBUTTONUP(func) BK_MSG_MOUSE(WM_LBUTTONUP, func)
#define BK_MSG_WM_LBUTTONDBLCLK(func) BK_MSG_MOUSE(WM_LBUTTONDBLCLK, func)
#define BK_MSG_WM_RBUTTONDOWN(func) BK_MSG_MOUSE(WM_RBUTTONDOWN, func)
#define BK_MSG_WM_RBUTTONUP(func) BK_MSG_MOUSE(WM_RBUTTONUP, func)

// void func(HDC dc); a window's WM_PAINT usually carries no context (0).
#define BK_MSG_WM_PAINT(func) BK_MSG_ENTRY(uMsg == WM_PAINT, func(reinterpret_cast<HDC>(wParam)); lResult = 0)
// void func(HDC dc, UINT options)
#define BK_MSG_WM_PRINT(func) \
    BK_MSG_ENTRY(uMsg == WM_PRINT, func(reinterpret_cast<HDC>(wParam), static_cast<UINT>(lParam)); lResult = 0)
// LRESULT func(HDC dc): non-zero when the background counts as erased.
#define BK_MSG_WM_ERASEBKGND(func) BK_MSG_ENTRY(uMsg == WM_ERASEBKGND, lResult = func(reinterpret_cast<HDC>(wParam)))

// void func(bool show, UINT status)
#define BK_MSG_WM_SHOWWINDOW(func) \
    BK_MSG_ENTRY(uMsg == WM_SHOWWINDOW, func(wParam != 0, static_cast<UINT>(lParam)); lResult = 0)

// void func(UINT type, SIZE size); the client size, signed 16 bits each.
#define BK_MSG_WM_SIZE(func) \
    BK_MSG_ENTRY(uMsg == WM_SIZE, func(static_cast<UINT>(wParam), BkWin::BkSizeFromLParam(lParam)); lResult = 0)

// A window's calc-size: LRESULT func(bool calcValidRects, LPARAM lParam).
// lParam is an NCCALCSIZE_PARAMS* when calcValidRects holds, else a RECT*.
#define BK_MSG_WM_NCCALCSIZE(func) BK_MSG_ENTRY(uMsg == WM_NCCALCSIZE, lResult = func(wParam != 0, lParam))
// An element's calc-size: LRESULT func(bool calcValidRects, SIZE* size);
// the size offered in, the element's size out.
#define BK_MSG_ELEMENT_NCCALCSIZE(func) \
    BK_MSG_ENTRY(uMsg == WM_NCCALCSIZE, lResult = func(wParam != 0, reinterpret_cast<SIZE*>(lParam)))

// void func(WINDOWPOS* pos)
#define BK_MSG_WM_WINDOWPOSCHANGING(func) \
    BK_MSG_ENTRY(uMsg == WM_WINDOWPOSCHANGING, func(reinterpret_cast<WINDOWPOS*>(lParam)); lResult = 0)
#define BK_MSG_WM_WINDOWPOSCHANGED(func) \
    BK_MSG_ENTRY(uMsg == WM_WINDOWPOSCHANGED, func(reinterpret_cast<WINDOWPOS*>(lParam)); lResult = 0)
// void func(MINMAXINFO* info)
#define BK_MSG_WM_GETMINMAXINFO(func) \
    BK_MSG_ENTRY(uMsg == WM_GETMINMAXINFO, func(reinterpret_cast<MINMAXINFO*>(lParam)); lResult = 0)

// bool func(bool active): true lets the activation change go ahead.
#define BK_MSG_WM_NCACTIVATE(func) BK_MSG_ENTRY(uMsg == WM_NCACTIVATE, lResult = func(wParam != 0) ? TRUE : FALSE)
// void func(HRGN update)
#define BK_MSG_WM_NCPAINT(func) BK_MSG_ENTRY(uMsg == WM_NCPAINT, func(reinterpret_cast<HRGN>(wParam)); lResult = 0)

// int func(HWND topLevel, UINT hitTest, UINT mouseMessage): an MA_* answer.
#define BK_MSG_WM_MOUSEACTIVATE(func) \
    BK_MSG_ENTRY(uMsg == WM_MOUSEACTIVATE, lResult = func(reinterpret_cast<HWND>(wParam), LOWORD(lParam), HIWORD(lParam)))
// void func(UINT state, bool minimized, HWND other): state WA_ACTIVE, WA_CLICKACTIVE or WA_INACTIVE.
#define BK_MSG_WM_ACTIVATE(func) \
    BK_MSG_ENTRY(uMsg == WM_ACTIVATE,                                                               \
                 func(LOWORD(wParam), HIWORD(wParam) != 0, reinterpret_cast<HWND>(lParam)); lResult = 0)

// bool func(HWND window, UINT hitTest, UINT mouseMessage): true when the cursor was set.
#define BK_MSG_WM_SETCURSOR(func)                                                              \
    BK_MSG_ENTRY(uMsg == WM_SETCURSOR,                                                         \
                 lResult = func(reinterpret_cast<HWND>(wParam), LOWORD(lParam), HIWORD(lParam)) \
                               ? TRUE : FALSE)
// void func(HWND previousFocus)
#define BK_MSG_WM_SETFOCUS(func) \
    BK_MSG_ENTRY(uMsg == WM_SETFOCUS, func(reinterpret_cast<HWND>(wParam)); lResult = 0)
// UINT func(const MSG* message): the DLGC_* bits.
#define BK_MSG_WM_GETDLGCODE(func) \
    BK_MSG_ENTRY(uMsg == WM_GETDLGCODE, lResult = func(reinterpret_cast<const MSG*>(lParam)))
// void func(UINT code, int id, HWND control)
#define BK_MSG_WM_COMMAND(func)                                                                          \
    BK_MSG_ENTRY(uMsg == WM_COMMAND,                                                                     \
                 func(HIWORD(wParam), static_cast<int>(LOWORD(wParam)), reinterpret_cast<HWND>(lParam)); \
                 lResult = 0)
// LRESULT func(int controlId, NMHDR* header)
#define BK_MSG_WM_NOTIFY(func) \
    BK_MSG_ENTRY(uMsg == WM_NOTIFY, lResult = func(static_cast<int>(wParam), reinterpret_cast<NMHDR*>(lParam)))
// LRESULT func(HWND focus, LPARAM initParam), as a dialog procedure's WM_INITDIALOG.
#define BK_MSG_WM_INITDIALOG(func) \
    BK_MSG_ENTRY(uMsg == WM_INITDIALOG, lResult = func(reinterpret_cast<HWND>(wParam), lParam))
// void func(UINT command, POINT screenPoint); the low four bits of the
// command are the system's own.
#define BK_MSG_WM_SYSCOMMAND(func)                                                                    \
    BK_MSG_ENTRY(uMsg == WM_SYSCOMMAND, func(static_cast<UINT>(wParam), BkWin::BkPointFromLParam(lParam)); \
                 lResult = 0)
// int func(POINT screenPoint): the hit code (signed: HTTRANSPARENT is -1).
#define BK_MSG_WM_NCHITTEST(func) \
    BK_MSG_ENTRY(uMsg == WM_NCHITTEST, lResult = func(BkWin::BkPointFromLParam(lParam)))
