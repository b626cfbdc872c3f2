// Runs calls on a window's thread: synchronously (a registered send message)
// or after a delay (a registered post message plus a 5 ms queue timer that is
// set only while delayed calls are pending).
#pragma once

#include <windows.h>

#include <list>

#include "base/bkhandle.h"
#include "base/bkinflight.h"
#include "base/bklock.h"
#include "ui/host/bkrefimpl.h"

namespace BkWin {

// Any thread may call these.
class IBkRunnableContext {
public:
    // Runs the call on the window's thread and returns once it has finished;
    // false when the call is null, the window does not exist or the call did not run.
    virtual bool SendCall(IRunnable* runnable) = 0;
    // Queues the call to run on the window's thread once delay ms have passed;
    // returns its id (> 0), or 0 when the call is null or the window does not exist.
    // The queue keeps its own reference to the call until it ran or was dropped.
    virtual int PostCall(IRunnable* runnable, int reserved, DWORD delay) = 0;
    // Drops the pending call with this id; nothing when it already ran.
    virtual void Cancel(int id) = 0;
    // Drops every pending call whose runnable reports this key; nothing for 0.
    virtual void CancelByKey(UINT_PTR key) = 0;

protected:
    ~IBkRunnableContext() = default;
};

class CBkWndMsgFunction : public IBkRunnableContext {
public:
    static constexpr UINT_PTR kQueueTimerId = 10000001;
    static constexpr UINT kQueueTimerInterval = 5;

    // The registered messages, registered on first use.
    static UINT SendMessageId();
    static UINT PostMessageId();

    CBkWndMsgFunction() noexcept = default;
    ~CBkWndMsgFunction();
    CBkWndMsgFunction(const CBkWndMsgFunction&) = delete;
    CBkWndMsgFunction& operator=(const CBkWndMsgFunction&) = delete;

    // The owning window's WM_CREATE (or as soon as its handle exists).
    void Attach(HWND window);
    // The owning window's WM_DESTROY: pending calls are dropped unrun and the
    // queue refuses calls until it is attached again.
    void Detach();
    [[nodiscard]] HWND GetWindow() const;

    // To be called from the owning window's procedure for every message, on the
    // window's thread: handles the two registered messages and the queue timer.
    // True when the message was the queue's; result then holds its result.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    [[nodiscard]] size_t PendingCount() const;
    [[nodiscard]] bool IsQueueTimerRunning() const;

    // IBkRunnableContext:
    bool SendCall(IRunnable* runnable) override;
    int PostCall(IRunnable* runnable, int reserved, DWORD delay) override;
    void Cancel(int id) override;
    void CancelByKey(UINT_PTR key) override;

private:
    class RunnableBase : public BkRefImpl {
    public:
        virtual int Run() = 0;
        [[nodiscard]] virtual UINT_PTR Key() const = 0;
    };

    // One queued call.
    class RunnableWrap : public RunnableBase {
    public:
        RunnableWrap(IRunnable* runnable, DWORD posted, DWORD delay, int id) noexcept;
        ~RunnableWrap() override;

        // Runs the call and answers 0; 1 when it holds none.
        int Run() override;
        [[nodiscard]] UINT_PTR Key() const override;

        DWORD posted;
        DWORD delay;
        int id;  // 0 for synchronous calls
        bool cancelled = false;
        bool ran = false;
        // Posting order; a pass runs only calls posted before it began.
        unsigned long long sequence = 0;

    private:
        IRunnable* m_runnable;  // one reference held
    };

    using WrapPtr = CBkRefPtr<RunnableWrap>;

    void RunDueCalls();
    // Takes the next due call posted up to `lastSequence` off the list, dropping
    // cancelled ones; null when none is due.
    WrapPtr TakeDueCall(unsigned long long lastSequence);
    void UpdateQueueTimer();

    // Guards everything below; never held while a call runs.
    mutable CBkCriticalSection m_lock;
    // The owning window between Attach and Detach; calls are refused without it.
    HWND m_window = nullptr;
    std::list<WrapPtr> m_pending;  // in posting order
    // Synchronous calls in flight: only these may be run from a send message,
    // since any process can send a registered message with any lParam.
    CBkInFlightSet m_sending;
    // The 5 ms queue timer is set (only while delayed calls wait).
    bool m_timerRunning = false;
    // Ids handed out so far; positive, wrapping back to 1.
    int m_lastId = 0;
    unsigned long long m_lastSequence = 0;
};

}  // namespace BkWin
