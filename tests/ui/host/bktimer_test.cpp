// Logical timers multiplexed onto one 5 ms window timer of a real window.
#include "ui/host/bktimer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/ui/host/bktimer_testsupport.h"

namespace {

using BkWin::CTimerTestWindow;
using BkWin::PumpFor;
using BkWin::PumpUntil;
using BkTimer::CBkWndTimerMgr;

// Records every tick; an optional action runs inside OnTimer.
class CRecordingTarget : public BkTimer::IBkTimerTarget {
public:
    void OnTimer(UINT id) override
    {
        // The tick is recorded before the action runs, so a count taken inside onTick includes the
        // current tick.
        ticks.push_back(id);
        if (onTick)
            onTick(id);
    }
    int Count(UINT id) const
    {
        int n = 0;
        for (UINT tick : ticks)
            n += tick == id;
        return n;
    }
    std::vector<UINT> ticks;
    std::function<void(UINT)> onTick;
};

TEST(BkWndTimerMgrTest, EnabledOnlyBetweenCreateAndDestroy)
{
    CBkWndTimerMgr detached;
    CRecordingTarget target;
    // A manager that was never attached to a window refuses timers, since it has no window timer
    // to drive them.
    EXPECT_FALSE(detached.SetTimer(&target, 1, 10));

    CTimerTestWindow window;
    ASSERT_TRUE(window.Hwnd());
    EXPECT_TRUE(window.timers.IsEnabled());
    window.Destroy();
    EXPECT_FALSE(window.timers.IsEnabled());
    EXPECT_FALSE(window.timers.SetTimer(&target, 1, 10));
}

TEST(BkWndTimerMgrTest, RejectsZeroArguments)
{
    CTimerTestWindow window;
    CRecordingTarget target;
    struct Case {
        BkTimer::IBkTimerTarget* target;
        UINT id;
        UINT interval;
    };
    // Each case has exactly one null or zero argument, so each check is tested alone. A refused
    // call must leave no entry and must not start the window timer.
    for (const Case& c : {Case{nullptr, 1, 10}, Case{&target, 0, 10}, Case{&target, 1, 0}})
        EXPECT_FALSE(window.timers.SetTimer(c.target, c.id, c.interval));
    EXPECT_EQ(window.timers.EntryCount(), 0u);
    EXPECT_FALSE(window.timers.IsWindowTimerRunning());
}

TEST(BkWndTimerMgrTest, SettingTwiceKeepsOneEntryWithTheSecondInterval)
{
    CTimerTestWindow window;
    CRecordingTarget target;
    ASSERT_TRUE(window.timers.SetTimer(&target, 7, 60000));
    // Target and id together name a timer, so this call replaces the interval of the existing
    // entry instead of adding another.
    ASSERT_TRUE(window.timers.SetTimer(&target, 7, 20));
    EXPECT_EQ(window.timers.EntryCount(), 1u);
    EXPECT_TRUE(window.timers.IsWindowTimerRunning());

    // Under the first interval nothing would fire within the test's lifetime.
    EXPECT_TRUE(PumpUntil([&] { return target.Count(7) >= 3; }, 2000));
    EXPECT_EQ(window.timers.EntryCount(), 1u);
    // The target is declared after the window and so destroyed before it. Its timer is removed
    // first, so that the manager does not keep a pointer to it.
    window.timers.KillTimer(&target, 7);
}

TEST(BkWndTimerMgrTest, IntervalsAreKeptPerTimer)
{
    CTimerTestWindow window;
    CRecordingTarget target;
    window.timers.SetTimer(&target, 1, 10);
    window.timers.SetTimer(&target, 2, 100);
    // In 450 ms a 100 ms timer is due about four times and a 10 ms timer about 45 times. The wide
    // limits allow for a slow machine.
    PumpFor(450);
    window.timers.KillAllTimers(&target);
    // Generous bounds: the point is that each id runs on its own interval.
    EXPECT_GE(target.Count(1), 10);
    EXPECT_GE(target.Count(2), 2);
    EXPECT_LE(target.Count(2), 5);
}

TEST(BkWndTimerMgrTest, KillTimerInsideOnTimerStopsItAndTheWindowTimer)
{
    CTimerTestWindow window;
    CRecordingTarget target;
    // Removes the entry whose callback is still running, so the manager has to cope with its list
    // changing during a tick.
    target.onTick = [&](UINT id) { window.timers.KillTimer(&target, id); };
    window.timers.SetTimer(&target, 3, 10);

    // The window timer must stop by itself once the last entry is gone; nothing else in the test
    // stops it.
    ASSERT_TRUE(PumpUntil([&] { return !window.timers.IsWindowTimerRunning(); }, 2000));
    EXPECT_EQ(target.Count(3), 1);
    EXPECT_EQ(window.timers.EntryCount(), 0u);

    // Idle now: no window timer message arrives at all.
    window.ResetTimerMessages();
    // 120 ms would bring some 24 messages from a 5 ms timer still running, so a count of zero is
    // meaningful.
    PumpFor(120);
    EXPECT_EQ(window.TimerMessages(CBkWndTimerMgr::kWindowTimerId), 0);
    EXPECT_EQ(target.Count(3), 1);
}

TEST(BkWndTimerMgrTest, KillAllTimersStopsOnlyThatTarget)
{
    CTimerTestWindow window;
    CRecordingTarget first, second;
    window.timers.SetTimer(&first, 1, 10);
    window.timers.SetTimer(&first, 2, 10);
    // Uses the same id as a timer of the first target, which shows that ids are kept apart per
    // target.
    window.timers.SetTimer(&second, 1, 10);
    // Nothing has been pumped yet, so the first target cannot have ticked and its list must stay
    // completely empty.
    window.timers.KillAllTimers(&first);
    PumpFor(150);
    EXPECT_TRUE(first.ticks.empty());
    EXPECT_GE(second.Count(1), 3);
    EXPECT_EQ(window.timers.EntryCount(), 1u);
    window.timers.KillAllTimers(&second);
}

TEST(BkWndTimerMgrTest, TimersSetFromOnTimerJoinFromTheNextTick)
{
    CTimerTestWindow window;
    CRecordingTarget target;
    // Re-arming another id and restarting a killed one from inside a tick.
    target.onTick = [&](UINT id) {
        // The recorded order is 1, 2, 2, 1, 1. The first tick of id 1 swaps it for id 2, and the
        // second tick of id 2 swaps back. The exact counts make each swap happen once, so id 1
        // then keeps running until the wait ends.
        if (id == 1 && target.Count(1) == 1) {
            window.timers.KillTimer(&target, 1);
            window.timers.SetTimer(&target, 2, 10);
        }
        if (id == 2 && target.Count(2) == 2) {
            window.timers.KillTimer(&target, 2);
            window.timers.SetTimer(&target, 1, 10);
        }
    };
    window.timers.SetTimer(&target, 1, 10);
    ASSERT_TRUE(PumpUntil([&] { return target.Count(1) >= 3; }, 2000));
    // Exactly two: a third tick would mean that id 2 went on firing after it was killed.
    EXPECT_EQ(target.Count(2), 2);
    ASSERT_GE(target.ticks.size(), 3u);
    EXPECT_EQ(target.ticks[0], 1u);
    EXPECT_EQ(target.ticks[1], 2u);
    window.timers.KillAllTimers(&target);
}

TEST(BkWndTimerMgrTest, IdleWindowHasNoTimerAndDestroyDropsTimers)
{
    CTimerTestWindow window;
    PumpFor(60);
    EXPECT_FALSE(window.timers.IsWindowTimerRunning());
    EXPECT_EQ(window.TimerMessages(CBkWndTimerMgr::kWindowTimerId), 0);

    CRecordingTarget target;
    window.timers.SetTimer(&target, 1, 10);
    // No messages run between setting the timer and this call, so not even one tick is permitted
    // afterwards.
    window.Destroy();
    EXPECT_EQ(window.timers.EntryCount(), 0u);
    EXPECT_FALSE(window.timers.IsWindowTimerRunning());
    PumpFor(60);
    EXPECT_TRUE(target.ticks.empty());
}

TEST(BkWndTimerMgrTest, ForeignTimerIdsAreLeftToOtherHandlers)
{
    CTimerTestWindow window;
    // False means the id was not taken and the window may handle it otherwise. The manager's own
    // id is accepted even when it has no entries.
    EXPECT_FALSE(window.timers.OnWindowTimer(42));
    EXPECT_TRUE(window.timers.OnWindowTimer(CBkWndTimerMgr::kWindowTimerId));
}

// The window timer's id is the signed -34953, sign-extended to the full width
// of a timer id; the 32-bit pattern alone is someone else's id.
TEST(BkWndTimerMgrTest, WindowTimerIdIsTheSignExtendedValue)
{
    // Widening the signed value first fills the upper half with ones: on 64-bit this gives
    // 0xFFFFFFFFFFFF7777. Going through a 32-bit unsigned type would leave that half zero.
    const UINT_PTR signExtended = static_cast<UINT_PTR>(static_cast<INT_PTR>(-34953));
    EXPECT_EQ(CBkWndTimerMgr::kWindowTimerId, signExtended);
    CTimerTestWindow window;
    CRecordingTarget target;
    ASSERT_TRUE(window.timers.SetTimer(&target, 1, 10));
    ASSERT_TRUE(PumpUntil([&] { return target.Count(1) >= 1; }, 2000));
    EXPECT_GE(window.TimerMessages(signExtended), 1) << "the window timer runs under the sign-extended id";
    // On 32-bit both forms are the same number, so the short pattern is a foreign id just where
    // timer ids are wider.
    if (sizeof(UINT_PTR) > 4) {
        EXPECT_FALSE(window.timers.OnWindowTimer(0xFFFF7777u));
    }
    EXPECT_TRUE(window.timers.OnWindowTimer(signExtended));
}

}  // namespace
