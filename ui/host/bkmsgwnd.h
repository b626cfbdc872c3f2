// A hidden real window whose every message goes to an owner's handler; used as
// the host window of elements that live inside another element.
#pragma once

#include <windows.h>

#include "ui/host/bkwndbase.h"

namespace BkWin {

class IBkMsgWndHandler {
public:
    // handled arrives true; a handler that leaves it true answers the message
    // with its result, otherwise default processing runs.
    virtual LRESULT OnMsgWndMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) = 0;

protected:
    ~IBkMsgWndHandler() = default;
};

class CBkMsgWnd : public CBkWndBase {
public:
    CBkMsgWnd() noexcept = default;
    ~CBkMsgWnd() override;
    CBkMsgWnd(const CBkMsgWnd&) = delete;
    CBkMsgWnd& operator=(const CBkMsgWnd&) = delete;

    // Creates the (never shown) window owned by owner; an earlier window is
    // destroyed first. Null on failure.
    HWND Create(HWND owner, IBkMsgWndHandler* handler);
    void Destroy();
    // Replaces the handler; null sends every message to default processing.
    void SetHandler(IBkMsgWndHandler* handler) noexcept { m_handler = handler; }

    // CBkWndBase:
    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override;

private:
    static const wchar_t* ClassName();

    IBkMsgWndHandler* m_handler = nullptr;
};

// What a message window of elements hosted inside another element passes on
// unchanged to the real host: notifications other than repaint requests (the
// owner translates those first), the tooltip text and the host questions.
// True (with the host's answer, 0 without a host) for those messages.
bool BkRelayToHost(HWND host, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace BkWin
