// Logical timers of a host window: any number of (target, id) timers share one
// 5 ms window timer, which runs only while at least one logical timer exists.
#pragma once

#include <windows.h>

#include <list>
#include <memory>

namespace BkTimer {

// Receives the ticks of its logical timers.
class IBkTimerTarget {
public:
    virtual void OnTimer(UINT id) = 0;

protected:
    ~IBkTimerTarget() = default;
};

// UI thread only.
class IBkWndTimer {
public:
    virtual void KillTimer(IBkTimerTarget* target, UINT id) = 0;
    // Starts or restarts (target, id); false when the manager is not enabled or
    // any argument is 0.
    virtual bool SetTimer(IBkTimerTarget* target, UINT id, UINT interval) = 0;
    virtual void KillAllTimers(IBkTimerTarget* target) = 0;

protected:
    ~IBkWndTimer() = default;
};

class CBkWndTimerMgr : public IBkWndTimer {
public:
    // The window timer's id: the signed -34953 (0xFFFF7777), sign-extended to
    // the width of a timer id; far from the small ids that code picks.
    static constexpr UINT_PTR kWindowTimerId = static_cast<UINT_PTR>(static_cast<INT_PTR>(-34953));
    static constexpr UINT kWindowTimerInterval = 5;

    CBkWndTimerMgr() noexcept = default;
    ~CBkWndTimerMgr();
    CBkWndTimerMgr(const CBkWndTimerMgr&) = delete;
    CBkWndTimerMgr& operator=(const CBkWndTimerMgr&) = delete;

    // The host's WM_CREATE: binds the manager to the window and enables it.
    void Start(HWND window);
    // The host's WM_DESTROY: kills the window timer, drops every logical timer
    // and disables the manager.
    void Stop();
    // The host's WM_TIMER; true when the id was the manager's own (the message
    // is then handled), false for ids that belong to someone else.
    bool OnWindowTimer(UINT_PTR id);

    [[nodiscard]] bool IsEnabled() const noexcept { return m_enabled; }
    // Whether the 5 ms window timer is currently set.
    [[nodiscard]] bool IsWindowTimerRunning() const noexcept { return m_running; }
    // Entries still in the list, killed ones included until the next tick drops them.
    [[nodiscard]] size_t EntryCount() const noexcept { return m_entries.size(); }

    // IBkWndTimer:
    void KillTimer(IBkTimerTarget* target, UINT id) override;
    bool SetTimer(IBkTimerTarget* target, UINT id, UINT interval) override;
    void KillAllTimers(IBkTimerTarget* target) override;

private:
    struct Entry {
        IBkTimerTarget* target;
        UINT interval;
        DWORD last;  // tick of the last firing, or of the (re)start
        bool removed;
        UINT id;
    };
    // Shared so that a tick's snapshot stays valid while targets change the list.
    using EntryPtr = std::shared_ptr<Entry>;

    void Tick();
    void KillWindowTimer();

    // Bound by Start, cleared by Stop: the window, its timer id and interval.
    HWND m_window = nullptr;
    UINT_PTR m_timerId = 0;
    UINT m_interval = 0;
    // SetTimer refuses work outside the window's lifetime.
    bool m_enabled = false;
    bool m_running = false;  // the window timer is set
    std::list<EntryPtr> m_entries;  // in the order the timers were first set
};

}  // namespace BkTimer
