// The call queue on a real window: synchronous and delayed calls, cancelling,
// other threads, and a window that goes away.
#include "ui/host/bkmsgfunction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/ui/host/bktimer_testsupport.h"

namespace {

using BkWin::CTimerTestWindow;
using BkWin::PumpFor;
using BkWin::PumpUntil;
using BkWin::BkMakeRef;
using BkWin::CBkRefPtr;
using BkWin::CBkWndMsgFunction;

// A call that appends its name to a log and remembers the thread it ran on.
class CLogCall : public BkWin::IRunnable {
public:
    // Both pointers are kept as given, so the log and the name must outlive the call. A null log
    // means that runs are only counted.
    CLogCall(std::string* log, const char* name, UINT_PTR key = 0) : m_log(log), m_name(name), m_key(key) {}
    void Run() override
    {
        thread = ::GetCurrentThreadId();
        ++runs;
        if (m_log)
            *m_log += m_name;
        // Runs last, after the count and the log entry, so an action that destroys the window or
        // posts again leaves this run already recorded.
        if (action)
            action();
    }
    UINT_PTR GetKey() const override { return m_key; }

    // Atomic because a worker thread may read these while the window thread runs the call.
    std::atomic<DWORD> thread{0};
    std::atomic<int> runs{0};
    std::function<void()> action;

private:
    std::string* m_log;
    const char* m_name;
    UINT_PTR m_key;
};

// The returned pointer holds the one reference, so a later count of 1 shows that the queue has let
// go of the call.
CBkRefPtr<CLogCall> MakeCall(std::string* log, const char* name, UINT_PTR key = 0)
{
    return BkMakeRef<CLogCall>(log, name, key);
}

// Windows gives the same id for the same string throughout a session, so registering the strings
// again here yields the values to compare with.
TEST(BkWndMsgFunctionTest, MessagesAreRegisteredOnce)
{
    EXPECT_EQ(CBkWndMsgFunction::SendMessageId(),
              ::RegisterWindowMessageW(L"SEND_{D07BC72F-4EAE-4c53-921B-5B576AD6192E}"));
    EXPECT_EQ(CBkWndMsgFunction::PostMessageId(),
              ::RegisterWindowMessageW(L"POST_{D07BC72F-4EAE-4c53-921B-5B576AD6192E}"));
    EXPECT_NE(CBkWndMsgFunction::SendMessageId(), CBkWndMsgFunction::PostMessageId());
}

TEST(BkWndMsgFunctionTest, SendCallOnTheWindowThreadRunsAtOnce)
{
    // The test's own thread creates the window, so a send from here needs no pumping before the
    // result is checked.
    CTimerTestWindow window;
    std::string log;
    auto call = MakeCall(&log, "a");
    EXPECT_TRUE(window.calls.SendCall(call.get()));
    EXPECT_EQ(log, "a");
    EXPECT_EQ(call->thread, ::GetCurrentThreadId());
    EXPECT_FALSE(window.calls.SendCall(nullptr));
    // The queue took no lasting reference.
    EXPECT_EQ(call->RefCount(), 1);
}

TEST(BkWndMsgFunctionTest, DelayZeroCallsRunInPostingOrder)
{
    CTimerTestWindow window;
    std::string log;
    std::vector<CBkRefPtr<CLogCall>> calls;
    std::vector<int> ids;
    for (const char* name : {"a", "b", "c", "d"}) {
        calls.push_back(MakeCall(&log, name));
        ids.push_back(window.calls.PostCall(calls.back().get(), 0, 0));
    }
    // Ids are positive and new for every call.
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_GT(ids[i], 0);
        if (i > 0) {
            EXPECT_GT(ids[i], ids[i - 1]);
        }
    }
    // Even on the window's own thread a zero delay does not run the call inside PostCall; it has
    // to wait for the pump.
    EXPECT_TRUE(log.empty());  // posted, not run
    ASSERT_TRUE(PumpUntil([&] { return log.size() == 4; }, 2000));
    EXPECT_EQ(log, "abcd");
    for (const auto& call : calls)
        EXPECT_EQ(call->RefCount(), 1);
}

TEST(BkWndMsgFunctionTest, DelayedCallsWaitTheirTimeAndStopTheQueueTimer)
{
    CTimerTestWindow window;
    std::string log;
    auto late = MakeCall(&log, "L");
    auto soon = MakeCall(&log, "s");
    // Taken before posting, so the measured time covers the whole delay and cannot come out short
    // of 80 because of a late start.
    const DWORD start = ::GetTickCount();
    // The longer delay is posted first, so the order "sL" shows that due time decides, not posting
    // order.
    window.calls.PostCall(late.get(), 0, 80);
    window.calls.PostCall(soon.get(), 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return log == "s"; }, 2000));
    // The late call still waits, so the timer must be running even though the immediate call is
    // done.
    EXPECT_TRUE(window.calls.IsQueueTimerRunning());

    DWORD ranAt = 0;
    // The action can be set after posting because Run looks at it only when the call runs. The
    // pump has not run since, so the call cannot slip in before this line.
    late->action = [&] { ranAt = ::GetTickCount(); };
    ASSERT_TRUE(PumpUntil([&] { return log == "sL"; }, 2000));
    EXPECT_GE(ranAt - start, 80u);
    EXPECT_EQ(window.calls.PendingCount(), 0u);
    EXPECT_FALSE(window.calls.IsQueueTimerRunning());

    // Nothing pending: not a single queue timer message while idle.
    window.ResetTimerMessages();
    PumpFor(100);
    EXPECT_EQ(window.TimerMessages(CBkWndMsgFunction::kQueueTimerId), 0);
}

TEST(BkWndMsgFunctionTest, CancelDropsPendingCallsAndIgnoresOnesThatRan)
{
    CTimerTestWindow window;
    std::string log;
    auto ran = MakeCall(&log, "r");
    const int ranId = window.calls.PostCall(ran.get(), 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return log == "r"; }, 2000));

    auto cancelled = MakeCall(&log, "x");
    auto kept = MakeCall(&log, "k");
    // Both calls get the same delay, so if cancelling failed, "x" would turn up in the log along
    // with "k".
    const int cancelledId = window.calls.PostCall(cancelled.get(), 0, 20);
    window.calls.PostCall(kept.get(), 0, 20);
    window.calls.Cancel(ranId);  // already ran: nothing happens
    window.calls.Cancel(cancelledId);
    window.calls.Cancel(0);
    EXPECT_EQ(window.calls.PendingCount(), 1u);
    EXPECT_EQ(cancelled->RefCount(), 1);  // the queue let go at once

    ASSERT_TRUE(PumpUntil([&] { return log == "rk"; }, 2000));
    // Pumps well past the 20 ms delay to give a call that should be gone the time to show itself.
    PumpFor(60);
    EXPECT_EQ(log, "rk");
    EXPECT_EQ(ran->runs, 1);
}

TEST(BkWndMsgFunctionTest, CancelByKeyDropsTheWholeGroup)
{
    CTimerTestWindow window;
    std::string log;
    auto first = MakeCall(&log, "1", 77);
    auto other = MakeCall(&log, "o", 5);
    auto second = MakeCall(&log, "2", 77);
    window.calls.PostCall(first.get(), 0, 10);
    window.calls.PostCall(other.get(), 0, 10);
    window.calls.PostCall(second.get(), 0, 10);
    // Key 0 is also what a call without a key reports, so treating it as a group would drop
    // unrelated calls.
    window.calls.CancelByKey(0);  // no group
    EXPECT_EQ(window.calls.PendingCount(), 3u);
    // Of the keys 77, 5 and 77 only the 5 remains, which takes the count from 3 to 1 and leaves
    // "o" to run.
    window.calls.CancelByKey(77);
    EXPECT_EQ(window.calls.PendingCount(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return !log.empty(); }, 2000));
    PumpFor(40);
    EXPECT_EQ(log, "o");
}

TEST(BkWndMsgFunctionTest, CallsFromAnotherThreadRunOnTheWindowThread)
{
    CTimerTestWindow window;
    std::string log;
    auto sent = MakeCall(nullptr, "s");
    auto posted = MakeCall(nullptr, "p");
    std::atomic<bool> sendResult{false};
    std::atomic<bool> sendReturned{false};
    std::atomic<int> postId{0};
    // The worker blocks in SendCall until the window thread runs the call, so this thread has to
    // pump before it joins; joining first would leave both waiting for each other.
    std::thread worker([&] {
        postId = window.calls.PostCall(posted.get(), 0, 0);
        sendResult = window.calls.SendCall(sent.get());
        // SendCall returns only after the call finished.
        EXPECT_EQ(sent->runs, 1);
        // Set last, so once the pump sees it the send result is final.
        sendReturned = true;
    });
    const bool done = PumpUntil([&] { return sendReturned && posted->runs == 1; }, 3000);
    worker.join();
    // Asserted only after the join, because a failed assertion leaves the function and destroying
    // a thread that is still joinable ends the process.
    ASSERT_TRUE(done);
    EXPECT_TRUE(sendResult);
    EXPECT_GT(postId, 0);
    EXPECT_EQ(sent->thread, ::GetCurrentThreadId());
    EXPECT_EQ(posted->thread, ::GetCurrentThreadId());
}

// Covers both kinds of waiting call, one on the timer and one already posted. Destroying the
// window must empty the queue and release the references at once, without pumping.
TEST(BkWndMsgFunctionTest, NothingRunsAfterTheWindowIsDestroyed)
{
    CTimerTestWindow window;
    std::string log;
    auto delayed = MakeCall(&log, "d");
    auto immediate = MakeCall(&log, "i");
    ASSERT_GT(window.calls.PostCall(delayed.get(), 0, 30), 0);
    ASSERT_GT(window.calls.PostCall(immediate.get(), 0, 0), 0);
    window.Destroy();
    EXPECT_EQ(window.calls.PendingCount(), 0u);
    EXPECT_EQ(delayed->RefCount(), 1);
    // Longer than the 30 ms delay, so a call that survived the window would have run by now.
    PumpFor(100);
    EXPECT_TRUE(log.empty());

    auto late = MakeCall(&log, "l");
    // Without a window the queue refuses new work: posting gives 0, which is no valid id, and
    // sending gives false.
    EXPECT_EQ(window.calls.PostCall(late.get(), 0, 0), 0);
    EXPECT_FALSE(window.calls.SendCall(late.get()));
    EXPECT_EQ(window.calls.PostCall(nullptr, 0, 0), 0);
    PumpFor(30);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(late->RefCount(), 1);
}

// The window goes away while the queue is in the middle of running a call. The second call is
// already due by then, yet it must be released and not run.
TEST(BkWndMsgFunctionTest, CallThatDestroysTheWindowDropsTheRest)
{
    CTimerTestWindow window;
    std::string log;
    auto destroyer = MakeCall(&log, "x");
    destroyer->action = [&] { window.Destroy(); };
    auto after = MakeCall(&log, "a");
    window.calls.PostCall(destroyer.get(), 0, 0);
    window.calls.PostCall(after.get(), 0, 0);
    PumpFor(80);
    EXPECT_EQ(log, "x");
    EXPECT_EQ(after->RefCount(), 1);
}

TEST(BkWndMsgFunctionTest, ACallThatPostsItselfAgainDoesNotHoldTheThread)
{
    CTimerTestWindow window;
    std::string log;
    auto call = MakeCall(nullptr, "r");
    // Captures the local pointer and window by reference, so the call must not run after this
    // test's scope ends.
    call->action = [&] { window.calls.PostCall(call.get(), 0, 0); };
    window.calls.PostCall(call.get(), 0, 0);
    // Each run waits for its own post message, so the pump keeps control.
    PumpFor(100);
    EXPECT_GT(call->runs, 1);
    // One more call is usually still pending here; destroying the window drops it while the locals
    // its action refers to are alive.
    window.Destroy();
}

TEST(BkWndMsgFunctionTest, ForeignSendMessagesAreIgnored)
{
    CTimerTestWindow window;
    // Any process may send the registered message; a made-up lParam must not be run.
    const LRESULT result = ::SendMessageW(window.Hwnd(), CBkWndMsgFunction::SendMessageId(), 0,
                                          static_cast<LPARAM>(0x12345678));
    EXPECT_EQ(result, 1);
    // No call was posted, so a post message that comes out of nowhere finds nothing to run, and
    // its lParam must not matter.
    EXPECT_EQ(::SendMessageW(window.Hwnd(), CBkWndMsgFunction::PostMessageId(), 0, 0x1234), 0);
}

}  // namespace
