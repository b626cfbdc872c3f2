// A bare top-level window for the timer and call-queue tests: its own window
// procedure routes WM_CREATE, WM_DESTROY, WM_TIMER and the queue's messages as a
// host window does, and counts every WM_TIMER it sees by id.
#pragma once

#include <windows.h>

#include <functional>
#include <map>

#include "ui/host/bkmsgfunction.h"
#include "ui/host/bktimer.h"

namespace BkTest {

class CTimerTestWindow {
public:
    CTimerTestWindow()
    {
        static const wchar_t kClass[] = L"BkTimerTestWindow";
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        if (!::GetClassInfoExW(::GetModuleHandleW(nullptr), kClass, &wc)) {
            wc = {};
            wc.cbSize = sizeof(wc);
            wc.lpfnWndProc = &CTimerTestWindow::WindowProc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.lpszClassName = kClass;
            ::RegisterClassExW(&wc);
        }
        ::CreateWindowExW(0, kClass, L"timer test", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                          ::GetModuleHandleW(nullptr), this);
    }
    ~CTimerTestWindow() { Destroy(); }
    CTimerTestWindow(const CTimerTestWindow&) = delete;
    CTimerTestWindow& operator=(const CTimerTestWindow&) = delete;

    void Destroy()
    {
        if (m_window)
            ::DestroyWindow(m_window);
    }
    HWND Hwnd() const { return m_window; }
    int TimerMessages(UINT_PTR id) const
    {
        auto it = m_timerMessages.find(id);
        return it == m_timerMessages.end() ? 0 : it->second;
    }
    void ResetTimerMessages() { m_timerMessages.clear(); }

    BkTimer::CBkWndTimerMgr timers;
    BkWin::CBkWndMsgFunction calls;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<CTimerTestWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_NCCREATE) {
            self = static_cast<CTimerTestWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            self->m_window = window;
        }
        if (!self)
            return ::DefWindowProcW(window, message, wParam, lParam);
        switch (message) {
        case WM_CREATE:
            self->timers.Start(window);
            self->calls.Attach(window);
            break;
        case WM_DESTROY:
            self->timers.Stop();
            self->calls.Detach();
            break;
        case WM_NCDESTROY:
            self->m_window = nullptr;
            ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            break;
        case WM_TIMER:
            ++self->m_timerMessages[wParam];
            if (self->timers.OnWindowTimer(wParam))
                return 0;
            break;
        default:
            break;
        }
        LRESULT result = 0;
        if (self->calls.HandleMessage(message, wParam, lParam, result))
            return result;
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    HWND m_window = nullptr;
    std::map<UINT_PTR, int> m_timerMessages;
};

// Dispatches this thread's messages until `done` answers true or timeoutMs
// passes; true when `done` did.
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (done && done())
            return true;
        const DWORD elapsed = ::GetTickCount() - start;
        if (elapsed >= timeoutMs)
            return false;
        if (::GetQueueStatus(QS_ALLINPUT) != 0)
            continue;
        // Short slices: `done` may be made true by another thread without a message.
        const DWORD left = timeoutMs - elapsed;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, left < 10 ? left : 10, QS_ALLINPUT);
    }
}

inline void PumpFor(DWORD ms)
{
    PumpUntil(nullptr, ms);
}

}  // namespace BkTest
