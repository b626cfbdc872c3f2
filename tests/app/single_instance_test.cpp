// A second viru.exe, started while this test holds the instance mutex and
// (maybe) a window of the framework class, must hand over to us and exit 0.
// Runs in a prefix of its own, so no other test's windows or mutex interfere.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/single_instance.h"
#include "base/bkhandle.h"
#include "tests/support/pump.h"
#include "tests/support/testwindow.h"
#include "ui/host/bkhostclass.h"

namespace {

using BkWin::CBkKernelHandle;
using BkWin::CTestWindow;
using BkWin::PumpFor;

std::wstring ViruExePath()
{
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self);
    path.resize(path.find_last_of(L'\\'));            // tests\app
    path.resize(path.find_last_of(L'\\'));            // tests
    path.resize(path.find_last_of(L'\\'));            // build dir
    return path + L"\\app\\viru.exe";
}

// Runs viru.exe, pumping our messages meanwhile (the activation reaches our
// windows as sent messages). Returns its exit code, or -1 on time-out.
DWORD RunSecondInstance()
{
    std::wstring cmd = L"\"" + ViruExePath() + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return static_cast<DWORD>(-2);
    CBkKernelHandle process(pi.hProcess), thread(pi.hThread);
    if (!BkWin::PumpUntil([&] { return ::WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; }, 20000))
        return static_cast<DWORD>(-1);
    DWORD code = 0;
    ::GetExitCodeProcess(pi.hProcess, &code);
    return code;
}

// Shows a plain window of the class, as the first instance's window would be.
void ShowTopWindow(CTestWindow& window, const wchar_t* className, const wchar_t* title)
{
    window.Create(className, title, {100, 100, 400, 300}, WS_OVERLAPPEDWINDOW);
    ::ShowWindow(window.Hwnd(), SW_SHOW);
    PumpFor(200);
}

class SecondInstance : public testing::Test {
protected:
    void SetUp() override
    {
        m_mutex.reset(::CreateMutexW(nullptr, TRUE, viru::kInstanceMutexName));
        ASSERT_TRUE(m_mutex);
    }
    CBkKernelHandle m_mutex;
};

TEST_F(SecondInstance, RestoresTheMinimisedWindowAndExitsZero)
{
    CTestWindow first;
    ShowTopWindow(first, BkWin::kBkHostWndClassName, L"first");
    ::ShowWindow(first.Hwnd(), SW_MINIMIZE);
    PumpFor(200);
    ASSERT_TRUE(::IsIconic(first.Hwnd()));

    EXPECT_EQ(RunSecondInstance(), 0u);
    PumpFor(300);
    EXPECT_FALSE(::IsIconic(first.Hwnd()));
}

TEST_F(SecondInstance, BringsTheWindowBehindOthersToTheFront)
{
    CTestWindow first;
    ShowTopWindow(first, BkWin::kBkHostWndClassName, L"first");
    CTestWindow other;
    ShowTopWindow(other, L"viru.test.other", L"other");
    ::SetForegroundWindow(other.Hwnd());
    PumpFor(200);
    ASSERT_EQ(::GetForegroundWindow(), other.Hwnd());

    EXPECT_EQ(RunSecondInstance(), 0u);
    PumpFor(300);
    EXPECT_EQ(::GetForegroundWindow(), first.Hwnd());
}

TEST_F(SecondInstance, ExitsZeroWhenTheFirstHasNoWindowYet)
{
    EXPECT_EQ(RunSecondInstance(), 0u);
}

TEST(SingleInstanceCheck, FirstCallerOwnsTheMutexAndMayRunItsUi)
{
    CBkKernelHandle mutex;
    EXPECT_TRUE(viru::CheckSingleInstance(mutex));
    EXPECT_TRUE(mutex);
    CBkKernelHandle again;
    EXPECT_FALSE(viru::CheckSingleInstance(again)) << "the mutex is already open in this session";
    EXPECT_FALSE(again);
}

}  // namespace
