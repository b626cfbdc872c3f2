#include "ui/host/bktimer.h"

#include <vector>

namespace BkTimer {

CBkWndTimerMgr::~CBkWndTimerMgr()
{
    Stop();
}

void CBkWndTimerMgr::Start(HWND window)
{
    Stop();
    m_window = window;
    m_timerId = kWindowTimerId;
    m_interval = kWindowTimerInterval;
    m_enabled = true;
}

void CBkWndTimerMgr::Stop()
{
    KillWindowTimer();
    // A tick in progress still holds its snapshot: the flag keeps it from firing.
    for (const EntryPtr& entry : m_entries)
        entry->removed = true;
    m_entries.clear();
    m_window = nullptr;
    m_timerId = 0;
    m_interval = 0;
    m_enabled = false;
}

bool CBkWndTimerMgr::OnWindowTimer(UINT_PTR id)
{
    if (id != kWindowTimerId)
        return false;
    Tick();
    return true;
}

bool CBkWndTimerMgr::SetTimer(IBkTimerTarget* target, UINT id, UINT interval)
{
    if (!m_enabled || !target || id == 0 || interval == 0)
        return false;
    if (!m_running)
        m_running = ::SetTimer(m_window, m_timerId, m_interval, nullptr) != 0;

    const DWORD now = ::GetTickCount();
    for (const EntryPtr& entry : m_entries) {
        if (entry->target == target && entry->id == id) {
            entry->interval = interval;
            entry->last = now;
            entry->removed = false;
            return true;
        }
    }
    m_entries.push_back(std::make_shared<Entry>(Entry{target, interval, now, false, id}));
    return true;
}

void CBkWndTimerMgr::KillTimer(IBkTimerTarget* target, UINT id)
{
    for (const EntryPtr& entry : m_entries) {
        if (entry->target == target && entry->id == id) {
            entry->removed = true;
            entry->last = 0;
        }
    }
}

void CBkWndTimerMgr::KillAllTimers(IBkTimerTarget* target)
{
    for (const EntryPtr& entry : m_entries) {
        if (entry->target == target)
            entry->removed = true;
    }
}

void CBkWndTimerMgr::Tick()
{
    if (!m_running)
        return;
    if (m_entries.empty()) {
        KillWindowTimer();
        return;
    }
    // Targets may set and kill timers from OnTimer: walk a copy, so entries added
    // now wait for the next tick and killed ones are dropped when reached.
    const std::vector<EntryPtr> snapshot(m_entries.begin(), m_entries.end());
    for (const EntryPtr& entry : snapshot) {
        if (entry->removed) {
            m_entries.remove(entry);
            continue;
        }
        const DWORD now = ::GetTickCount();
        if (now - entry->last >= entry->interval) {
            entry->last = now;
            entry->target->OnTimer(entry->id);
        }
    }
    // Idle windows keep no timer: stop as soon as nothing is left.
    if (m_entries.empty())
        KillWindowTimer();
}

void CBkWndTimerMgr::KillWindowTimer()
{
    if (m_running) {
        ::KillTimer(m_window, m_timerId);
        m_running = false;
    }
}

}  // namespace BkTimer
