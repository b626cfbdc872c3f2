#include "ui/host/bkmsgfunction.h"

#include "base/bklock.h"

#include <climits>

namespace BkWin {

// Registered once per process, on first use (from whichever thread comes first).
UINT CBkWndMsgFunction::SendMessageId()
{
    static const UINT id = ::RegisterWindowMessageW(L"SEND_{D07BC72F-4EAE-4c53-921B-5B576AD6192E}");
    return id;
}

UINT CBkWndMsgFunction::PostMessageId()
{
    static const UINT id = ::RegisterWindowMessageW(L"POST_{D07BC72F-4EAE-4c53-921B-5B576AD6192E}");
    return id;
}

CBkWndMsgFunction::RunnableWrap::RunnableWrap(IRunnable* runnable, DWORD postedAt, DWORD delayMs,
                                              int callId) noexcept
    : posted(postedAt), delay(delayMs), id(callId), m_runnable(runnable)
{
    if (m_runnable)
        m_runnable->AddRef();
}

CBkWndMsgFunction::RunnableWrap::~RunnableWrap()
{
    if (m_runnable)
        m_runnable->Release();
}

int CBkWndMsgFunction::RunnableWrap::Run()
{
    if (!m_runnable)
        return 1;
    ran = true;
    m_runnable->Run();
    return 0;
}

UINT_PTR CBkWndMsgFunction::RunnableWrap::Key() const
{
    return m_runnable ? m_runnable->GetKey() : 0;
}

CBkWndMsgFunction::~CBkWndMsgFunction()
{
    Detach();
}

void CBkWndMsgFunction::Attach(HWND window)
{
    CBkAutoLock lock(m_lock);
    m_window = window;
    m_timerRunning = false;
}

void CBkWndMsgFunction::Detach()
{
    std::list<WrapPtr> dropped;  // released after the lock: their destructors are foreign code
    CBkAutoLock lock(m_lock);
    if (m_timerRunning && m_window)
        ::KillTimer(m_window, kQueueTimerId);
    m_timerRunning = false;
    m_window = nullptr;
    for (WrapPtr& wrap : m_pending)
        wrap->cancelled = true;
    dropped.swap(m_pending);
}

HWND CBkWndMsgFunction::GetWindow() const
{
    CBkAutoLock lock(m_lock);
    return m_window;
}

size_t CBkWndMsgFunction::PendingCount() const
{
    CBkAutoLock lock(m_lock);
    return m_pending.size();
}

bool CBkWndMsgFunction::IsQueueTimerRunning() const
{
    CBkAutoLock lock(m_lock);
    return m_timerRunning;
}

bool CBkWndMsgFunction::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_TIMER) {
        if (wParam != kQueueTimerId)
            return false;
        RunDueCalls();
        result = 0;
        return true;
    }
    // A failed registration yields 0, which must not turn WM_NULL into a call.
    const UINT sendId = SendMessageId();
    const UINT postId = PostMessageId();
    if (sendId != 0 && message == sendId) {
        auto* wrap = reinterpret_cast<RunnableWrap*>(lParam);
        result = m_sending.Contains(wrap) ? wrap->Run() : 1;
        return true;
    }
    if (postId != 0 && message == postId) {
        // The pending list, not lParam, says what to run: the posted wrap may
        // have been cancelled and freed since.
        RunDueCalls();
        result = 0;
        return true;
    }
    return false;
}

bool CBkWndMsgFunction::SendCall(IRunnable* runnable)
{
    if (!runnable)
        return false;
    // Lives on this stack until the window's thread has run it; never released.
    RunnableWrap wrap(runnable, ::GetTickCount(), 0, 0);
    const HWND window = GetWindow();
    if (!window || !::IsWindow(window))
        return false;
    {
        CBkInFlightScope inFlight(m_sending, &wrap);
        ::SendMessageW(window, SendMessageId(), 0, reinterpret_cast<LPARAM>(&wrap));
    }
    // A window destroyed meanwhile also answers 0: only a run call counts.
    return wrap.ran;
}

int CBkWndMsgFunction::PostCall(IRunnable* runnable, int /*reserved*/, DWORD delay)
{
    if (!runnable)
        return 0;
    CBkAutoLock lock(m_lock);
    if (!m_window || !::IsWindow(m_window))
        return 0;
    if (m_lastId == INT_MAX)
        m_lastId = 0;
    WrapPtr wrap = WrapPtr::Adopt(new RunnableWrap(runnable, ::GetTickCount(), delay, ++m_lastId));
    wrap->sequence = ++m_lastSequence;
    RunnableWrap* posted = wrap.get();
    m_pending.push_back(std::move(wrap));
    if (!::PostMessageW(m_window, PostMessageId(), 0, reinterpret_cast<LPARAM>(posted))) {
        m_pending.pop_back();
        return 0;
    }
    return posted->id;
}

void CBkWndMsgFunction::Cancel(int id)
{
    if (id <= 0)
        return;
    std::list<WrapPtr> dropped;
    CBkAutoLock lock(m_lock);
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->cancelled = true;
            dropped.splice(dropped.end(), m_pending, it);
            return;
        }
    }
}

void CBkWndMsgFunction::CancelByKey(UINT_PTR key)
{
    if (key == 0)
        return;
    std::list<WrapPtr> dropped;
    CBkAutoLock lock(m_lock);
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if ((*it)->Key() == key) {
            (*it)->cancelled = true;
            dropped.splice(dropped.end(), m_pending, it++);
        } else {
            ++it;
        }
    }
}

void CBkWndMsgFunction::RunDueCalls()
{
    // Calls posted while this pass runs wait for their own post message, so a
    // call that re-posts itself cannot keep the window's thread here forever.
    unsigned long long lastSequence;
    {
        CBkAutoLock lock(m_lock);
        lastSequence = m_lastSequence;
    }
    while (WrapPtr due = TakeDueCall(lastSequence))
        due->Run();  // the lock is not held while a call runs
    UpdateQueueTimer();
}

CBkWndMsgFunction::WrapPtr CBkWndMsgFunction::TakeDueCall(unsigned long long lastSequence)
{
    CBkAutoLock lock(m_lock);
    const DWORD now = ::GetTickCount();
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if ((*it)->cancelled) {
            it = m_pending.erase(it);
            continue;
        }
        if ((*it)->sequence <= lastSequence && now - (*it)->posted >= (*it)->delay) {
            WrapPtr due = std::move(*it);
            m_pending.erase(it);
            return due;
        }
        ++it;
    }
    return WrapPtr();
}

void CBkWndMsgFunction::UpdateQueueTimer()
{
    CBkAutoLock lock(m_lock);
    if (!m_window)
        return;
    if (!m_pending.empty() && !m_timerRunning) {
        m_timerRunning = ::SetTimer(m_window, kQueueTimerId, kQueueTimerInterval, nullptr) != 0;
    } else if (m_pending.empty() && m_timerRunning) {
        ::KillTimer(m_window, kQueueTimerId);
        m_timerRunning = false;
    }
}

}  // namespace BkWin
