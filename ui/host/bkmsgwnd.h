// A hidden real window whose every message goes to an owner's handler; used as
// the host window of elements that live inside another element.
#pragma once

#include <windows.h>

#include "ui/core/bkhandle.h"

namespace BkWin {

class IBkMsgWndHandler {
public:
    // handled arrives true; a handler that leaves it true answers the message
    // with its result, otherwise default processing runs.
    virtual LRESULT OnMsgWndMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) = 0;

protected:
    ~IBkMsgWndHandler() = default;
};

class CBkMsgWnd {
public:
    CBkMsgWnd() noexcept = default;
    ~CBkMsgWnd();
    CBkMsgWnd(const CBkMsgWnd&) = delete;
    CBkMsgWnd& operator=(const CBkMsgWnd&) = delete;

    // Creates the (never shown) window owned by owner; an earlier window is
    // destroyed first. Null on failure.
    HWND Create(HWND owner, IBkMsgWndHandler* handler);
    void Destroy();
    [[nodiscard]] HWND GetHwnd() const noexcept { return m_window.get(); }
    // Replaces the handler; null sends every message to default processing.
    void SetHandler(IBkMsgWndHandler* handler) noexcept { m_handler = handler; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static const wchar_t* ClassName();

    CBkHwnd m_window;
    IBkMsgWndHandler* m_handler = nullptr;
};

}  // namespace BkWin
