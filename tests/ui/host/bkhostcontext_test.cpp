// What a host window offers its elements: logical timers and the call queue,
// started with the window, stopped with it, idle while unused.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>

#include "tests/support/pump.h"
#include "ui/host/bkdialogview.h"

namespace {

using BkWin::PumpFor;
using BkWin::PumpUntil;

// Counts the window timer messages the host sees before the framework's
// handlers, and those the framework leaves to handlers after it.
class CContextHost : public BkWin::BkDialogViewExtend<CContextHost> {
public:
    BK_BEGIN_MSG_MAP()
        BK_MESSAGE_HANDLER(WM_TIMER, OnTimerMessage)
        BK_CHAIN_MSG_MAP(BkWin::BkDialogViewExtend<CContextHost>)
        BK_MESSAGE_HANDLER(WM_TIMER, OnTimerPassedOn)
    BK_END_MSG_MAP()

    int timerMessages = 0;
    // Timer messages by id that came through the framework unhandled.
    std::map<UINT_PTR, int> passedOn;

private:
    LRESULT OnTimerMessage(UINT, WPARAM, LPARAM)
    {
        ++timerMessages;
        SetMsgHandled(false);
        return 0;
    }
    LRESULT OnTimerPassedOn(UINT, WPARAM wParam, LPARAM)
    {
        ++passedOn[wParam];
        return 0;
    }
};

class CCountingTarget : public BkTimer::IBkTimerTarget {
public:
    void OnTimer(UINT) override { ++ticks; }
    int ticks = 0;
};

class CCountingCall : public BkWin::IRunnable {
public:
    void Run() override
    {
        ++runs;
        thread = ::GetCurrentThreadId();
    }
    int runs = 0;
    DWORD thread = 0;
};

class HostContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.LoadLayout("<layer width=\"200\" height=\"100\"><body/></layer>"));
        ASSERT_TRUE(host.Create(nullptr));
        context = &host;
    }
    CContextHost host;
    BkWin::IBkDialogWndContext* context = nullptr;
};

TEST_F(HostContextTest, IdleHostRunsNoTimerAtAll)
{
    ::ShowWindow(host.GetHwnd(), SW_SHOWNA);
    PumpFor(150);
    EXPECT_EQ(host.timerMessages, 0);
}

TEST_F(HostContextTest, LogicalTimersTickThroughTheHostAndStopWithIt)
{
    CCountingTarget target;
    ASSERT_TRUE(context->GetWndTimer()->SetTimer(&target, 1, 10));
    ASSERT_TRUE(PumpUntil([&] { return target.ticks >= 3; }, 2000));
    // The framework takes its own window timer's messages.
    EXPECT_TRUE(host.passedOn.empty());
    context->GetWndTimer()->KillTimer(&target, 1);
    PumpFor(40);  // the next tick drops the entry and the window timer
    const int ticks = target.ticks;
    host.timerMessages = 0;
    PumpFor(100);
    EXPECT_EQ(host.timerMessages, 0);
    EXPECT_EQ(target.ticks, ticks);

    context->GetWndTimer()->SetTimer(&target, 2, 10);
    ::DestroyWindow(host.GetHwnd());
    PumpFor(60);
    EXPECT_EQ(target.ticks, ticks);
    EXPECT_FALSE(context->GetWndTimer()->SetTimer(&target, 2, 10));  // disabled without a window
}

TEST_F(HostContextTest, OtherTimerIdsGoOnPastTheFramework)
{
    CCountingTarget target;
    ASSERT_TRUE(context->GetWndTimer()->SetTimer(&target, 1, 10));
    ::SetTimer(host.GetHwnd(), 77, 10, nullptr);
    PumpUntil([&] { return host.passedOn[77] >= 2 && target.ticks >= 2; }, 2000);
    ::KillTimer(host.GetHwnd(), 77);
    EXPECT_GE(host.passedOn[77], 2);
    EXPECT_GE(target.ticks, 2);
    EXPECT_EQ(host.passedOn.size(), 1u) << "only the foreign id";
}

// A delayed call runs through the host's own call queue: after its delay, on
// the host's thread, and the queue's timer stops once nothing waits.
TEST_F(HostContextTest, DelayedCallsRunAfterTheirDelayThroughTheHost)
{
    auto early = BkWin::BkMakeRef<CCountingCall>();
    auto late = BkWin::BkMakeRef<CCountingCall>();
    BkWin::IBkRunnableContext* calls = context->GetRunnableContext();
    const DWORD posted = ::GetTickCount();
    DWORD lateRan = 0;
    EXPECT_GT(calls->PostCall(late.get(), 0, 120), 0);
    EXPECT_GT(calls->PostCall(early.get(), 0, 30), 0);
    ASSERT_TRUE(PumpUntil([&] { return early->runs == 1; }, 2000));
    EXPECT_EQ(late->runs, 0) << "the longer delay has not passed yet";
    ASSERT_TRUE(PumpUntil([&] {
        if (late->runs && !lateRan)
            lateRan = ::GetTickCount();
        return late->runs == 1;
    }, 2000));
    EXPECT_GE(lateRan - posted, 120u);
    EXPECT_EQ(late->thread, ::GetCurrentThreadId());
    host.timerMessages = 0;
    PumpFor(60);
    EXPECT_EQ(host.timerMessages, 0) << "the queue timer stopped";
    EXPECT_EQ(early->runs, 1);
    EXPECT_EQ(late->runs, 1);
}

TEST_F(HostContextTest, CallsRunOnTheHostThreadAndNeverAfterItsWindow)
{
    auto sent = BkWin::BkMakeRef<CCountingCall>();
    auto posted = BkWin::BkMakeRef<CCountingCall>();
    auto delayed = BkWin::BkMakeRef<CCountingCall>();
    BkWin::IBkRunnableContext* calls = context->GetRunnableContext();
    EXPECT_TRUE(calls->SendCall(sent.get()));
    EXPECT_EQ(sent->runs, 1);

    bool sentFromWorker = false;
    std::thread worker([&] {
        calls->PostCall(posted.get(), 0, 0);
        sentFromWorker = calls->SendCall(sent.get());
    });
    PumpUntil([&] { return sent->runs == 2 && posted->runs == 1; }, 3000);
    worker.join();
    EXPECT_TRUE(sentFromWorker);
    EXPECT_EQ(posted->thread, ::GetCurrentThreadId());
    EXPECT_EQ(sent->thread, ::GetCurrentThreadId());

    EXPECT_GT(calls->PostCall(delayed.get(), 0, 40), 0);
    ::DestroyWindow(host.GetHwnd());
    PumpFor(100);
    EXPECT_EQ(delayed->runs, 0);
    EXPECT_EQ(delayed->RefCount(), 1);
    EXPECT_EQ(calls->PostCall(delayed.get(), 0, 0), 0);
}

}  // namespace
