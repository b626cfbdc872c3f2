// Message maps of elements. Each entry marks the message handled before it
// calls the handler; a handler may SetMsgHandled(FALSE) to decline, and the
// message then goes on to the next entry and finally to the base class:
//
//   BK_ELEMENT_BEGIN_MSG_MAP(CBkStatic, CBkWindow)
//       BK_ELEMENT_MSG_WM_PAINT(OnPaint)
//   BK_ELEMENT_END_MSG_MAP()
#pragma once

#include "ui/core/bkwindow.h"

#define BK_ELEMENT_BEGIN_MSG_MAP(thisClass, baseClass)                                    \
public:                                                                                    \
    BOOL ProcessMessage(UINT reserved, UINT uMsg, WPARAM wParam, LPARAM lParam,             \
                        LRESULT& lResult) override                                         \
    {                                                                                      \
        using BkMsgMapBase = baseClass;                                                    \
        (void)wParam;                                                                      \
        (void)lParam;

// LRESULT func(UINT msg, WPARAM wParam, LPARAM lParam)
#define BK_ELEMENT_MESSAGE_HANDLER(msg, func)                                              \
    if (uMsg == (msg)) {                                                                   \
        SetMsgHandled(TRUE);                                                               \
        lResult = func(uMsg, wParam, lParam);                                              \
        if (IsMsgHandled())                                                                \
            return TRUE;                                                                   \
    }

// void func(HDC dc)
#define BK_ELEMENT_MSG_WM_PAINT(func)                                                      \
    if (uMsg == WM_PAINT) {                                                                \
        SetMsgHandled(TRUE);                                                               \
        func(reinterpret_cast<HDC>(wParam));                                               \
        lResult = 0;                                                                       \
        if (IsMsgHandled())                                                                \
            return TRUE;                                                                   \
    }

// LRESULT func(BOOL calcValidRects, SIZE* size)
#define BK_ELEMENT_MSG_WM_NCCALCSIZE(func)                                                 \
    if (uMsg == WM_NCCALCSIZE) {                                                           \
        SetMsgHandled(TRUE);                                                               \
        lResult = func(static_cast<BOOL>(wParam), reinterpret_cast<SIZE*>(lParam));        \
        if (IsMsgHandled())                                                                \
            return TRUE;                                                                   \
    }

// void func(const WINDOWPOS* pos)
#define BK_ELEMENT_MSG_WM_WINDOWPOSCHANGED(func)                                           \
    if (uMsg == WM_WINDOWPOSCHANGED) {                                                     \
        SetMsgHandled(TRUE);                                                               \
        func(reinterpret_cast<const WINDOWPOS*>(lParam));                                  \
        lResult = 0;                                                                       \
        if (IsMsgHandled())                                                                \
            return TRUE;                                                                   \
    }

// void func(UINT keys, POINT point)  (point from the packed lParam)
#define BK_ELEMENT_MSG_MOUSE(msg, func)                                                    \
    if (uMsg == (msg)) {                                                                   \
        SetMsgHandled(TRUE);                                                               \
        func(static_cast<UINT>(wParam),                                                    \
             POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}); \
        lResult = 0;                                                                       \
        if (IsMsgHandled())                                                                \
            return TRUE;                                                                   \
    }
#define BK_ELEMENT_MSG_WM_MOUSEMOVE(func) BK_ELEMENT_MSG_MOUSE(WM_MOUSEMOVE, func)
#define BK_ELEMENT_MSG_WM_LBUTTONDOWN(func) BK_ELEMENT_MSG_MOUSE(WM_LBUTTONDOWN, func)
#define BK_ELEMENT_MSG_WM_LBUTTONUP(func) BK_ELEMENT_MSG_MOUSE(WM_LBUTTONUP, func)
#define BK_ELEMENT_MSG_WM_LBUTTONDBLCLK(func) BK_ELEMENT_MSG_MOUSE(WM_LBUTTONDBLCLK, func)
#define BK_ELEMENT_MSG_WM_RBUTTONDOWN(func) BK_ELEMENT_MSG_MOUSE(WM_RBUTTONDOWN, func)
#define BK_ELEMENT_MSG_WM_RBUTTONUP(func) BK_ELEMENT_MSG_MOUSE(WM_RBUTTONUP, func)

// void func()
#define BK_ELEMENT_MSG_NOARGS(msg, func)                                                   \
    if (uMsg == (msg)) {                                                                   \
        SetMsgHandled(TRUE);                                                               \
        func();                                                                            \
        lResult = 0;                                                                       \
        if (IsMsgHandled())                                                                \
            return TRUE;                                                                   \
    }
#define BK_ELEMENT_MSG_WM_MOUSELEAVE(func) BK_ELEMENT_MSG_NOARGS(WM_MOUSELEAVE, func)
#define BK_ELEMENT_MSG_WM_DESTROY(func) BK_ELEMENT_MSG_NOARGS(WM_DESTROY, func)

// void func(BOOL show)
#define BK_ELEMENT_MSG_WM_SHOWWINDOW(func)                                                 \
    if (uMsg == WM_SHOWWINDOW) {                                                           \
        SetMsgHandled(TRUE);                                                               \
        func(static_cast<BOOL>(wParam));                                                   \
        lResult = 0;                                                                       \
        if (IsMsgHandled())                                                                \
            return TRUE;                                                                   \
    }

#define BK_ELEMENT_END_MSG_MAP()                                                           \
    return BkMsgMapBase::ProcessMessage(reserved, uMsg, wParam, lParam, lResult);          \
    }
