// The windowing module's start-up.
#include "ui/host/bkwinmodule.h"

#include <gtest/gtest.h>

#include "ui/core/bkwindow.h"

namespace {

TEST(WinModule, StartUpRecordsTheUiThreadAndRegistersTheElementMessages)
{
    // Nothing in this test process has used the messages yet.
    ASSERT_FALSE(BkWin::BkElementMessagesRegistered());
    BkWin::CBkWinModule& module = BkWin::CBkWinModule::Get();
    ASSERT_EQ(module.Init(nullptr), S_OK);
    EXPECT_TRUE(BkWin::BkElementMessagesRegistered());
    EXPECT_EQ(module.GetUiThreadId(), ::GetCurrentThreadId());
    EXPECT_EQ(module.GetInstance(), ::GetModuleHandleW(nullptr));
    EXPECT_EQ(BkWin::BkRegisterElementMessages().mouseMove,
              ::RegisterWindowMessageW(L"{24F8405F-BB3A-455e-B5B3-87220CD2E244}"));
    module.Term();
    EXPECT_FALSE(module.IsInitialised());
}

}  // namespace
