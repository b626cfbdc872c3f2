// The windowing layer: a window object bound to its real window at WM_NCCREATE
// that answers its messages through a message map (ui/core/bkmsgmap.h), in
// which every handler may decline a message so that the next handler, and
// finally the default window procedure, see it.
#pragma once

#include <windows.h>

#include "ui/core/bkmsgmap.h"

namespace BkWin {

// Style words a window class asks for when its caller gives none.
template <DWORD Style, DWORD ExStyle>
struct CBkWinTraits {
    static DWORD GetWndStyle(DWORD style) noexcept { return style == 0 ? Style : style; }
    static DWORD GetWndExStyle(DWORD exStyle) noexcept { return exStyle == 0 ? ExStyle : exStyle; }
};
using CBkControlWinTraits = CBkWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP, WS_EX_CONTROLPARENT>;

// What RegisterClassExW needs for a window class of this layer.
struct CBkWndClassInfo {
    const wchar_t* name;
    UINT style;
    HBRUSH background;
    LPCWSTR cursor;  // a system cursor id (IDC_*)
};

class CBkWndBase {
public:
    CBkWndBase() noexcept = default;
    virtual ~CBkWndBase();
    CBkWndBase(const CBkWndBase&) = delete;
    CBkWndBase& operator=(const CBkWndBase&) = delete;

    // The message map. True when a handler kept the message; result holds its answer.
    virtual bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      LRESULT& result) = 0;
    // The procedure that messages no handler keeps go to.
    virtual WNDPROC GetWindowProc() { return ::DefWindowProcW; }
    // Called after WM_NCDESTROY, once the object no longer has a window.
    virtual void OnFinalMessage(HWND /*window*/) {}

    [[nodiscard]] HWND GetHwnd() const noexcept { return m_hWnd; }
    [[nodiscard]] bool IsWindow() const noexcept { return m_hWnd && ::IsWindow(m_hWnd); }
    bool DestroyWindow() noexcept { return m_hWnd && ::DestroyWindow(m_hWnd); }

    // The flag a handler clears to pass its message on.
    [[nodiscard]] bool IsMsgHandled() const noexcept { return m_msgHandled; }
    void SetMsgHandled(bool handled) noexcept { m_msgHandled = handled; }

    // Registers the class when needed; false when that fails.
    static bool RegisterWndClass(const CBkWndClassInfo& info);

protected:
    // Creates the real window; `this` is bound to it before any other message.
    HWND CreateWindowObject(const CBkWndClassInfo& info, HWND parent, const RECT& rect,
                            const wchar_t* title, DWORD style, DWORD exStyle, HMENU menu);
    // Called right after the object was bound to its new window, inside creation.
    virtual void OnWindowHandleCreated() {}

    HWND m_hWnd = nullptr;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    bool m_msgHandled = true;
};

// The CRTP face of the layer: T names its class through a static
// GetWndClassInfo() and creates windows of it with CreateWnd.
template <typename T, typename TBase = CBkWndBase, typename TWinTraits = CBkControlWinTraits>
class CBkWindowImpl : public TBase {
public:
    using TBase::TBase;

    HWND CreateWnd(HWND parent, const RECT& rect, const wchar_t* title, DWORD style, DWORD exStyle,
                   HMENU menu = nullptr)
    {
        return this->CreateWindowObject(T::GetWndClassInfo(), parent, rect, title,
                                        TWinTraits::GetWndStyle(style), TWinTraits::GetWndExStyle(exStyle),
                                        menu);
    }
};

}  // namespace BkWin
