// A bare top-level window for the timer and call-queue tests: it routes
// WM_CREATE, WM_DESTROY, WM_TIMER and the queue's messages as a host window
// does, and counts every WM_TIMER it sees by id.
#pragma once

#include <windows.h>

#include <map>

#include "tests/support/pump.h"
#include "tests/support/testwindow.h"
#include "ui/host/bkmsgfunction.h"
#include "ui/host/bktimer.h"

namespace BkWin {

class CTimerTestWindow : public CTestWindow {
public:
    CTimerTestWindow() { Create(L"BkTimerTestWindow", L"timer test", {0, 0, 100, 100}); }
    ~CTimerTestWindow() override { Destroy(); }

    int TimerMessages(UINT_PTR id) const
    {
        auto it = m_timerMessages.find(id);
        return it == m_timerMessages.end() ? 0 : it->second;
    }
    void ResetTimerMessages() { m_timerMessages.clear(); }

    BkTimer::CBkWndTimerMgr timers;
    CBkWndMsgFunction calls;

protected:
    // CTestWindow:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (message) {
        case WM_CREATE:
            timers.Start(Hwnd());
            calls.Attach(Hwnd());
            break;
        case WM_DESTROY:
            timers.Stop();
            calls.Detach();
            break;
        case WM_TIMER:
            ++m_timerMessages[wParam];
            if (timers.OnWindowTimer(wParam)) {
                result = 0;
                return true;
            }
            break;
        default:
            break;
        }
        return calls.HandleMessage(message, wParam, lParam, result);
    }

private:
    std::map<UINT_PTR, int> m_timerMessages;
};

}  // namespace BkWin
