// A second viru.exe, started while this test holds the instance mutex and
// (maybe) a window of the framework class, must hand over to us and exit 0.
// Runs in a prefix of its own, so no other test's windows or mutex interfere.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/single_instance.h"
#include "base/bkhandle.h"

namespace {

using BkWin::CBkKernelHandle;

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
    const DWORD deadline = ::GetTickCount() + 20000;
    for (;;) {
        DWORD wait = ::MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 200, QS_ALLINPUT);
        if (wait == WAIT_OBJECT_0)
            break;
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
        if (::GetTickCount() > deadline)
            return static_cast<DWORD>(-1);
    }
    DWORD code = 0;
    ::GetExitCodeProcess(pi.hProcess, &code);
    return code;
}

void PumpFor(DWORD ms)
{
    const DWORD end = ::GetTickCount() + ms;
    while (::GetTickCount() < end) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
        ::Sleep(10);
    }
}

HWND CreateTopWindow(const wchar_t* className, const wchar_t* title)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    ::RegisterClassW(&wc);
    HWND wnd = ::CreateWindowExW(0, className, title, WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, nullptr,
                                 nullptr, wc.hInstance, nullptr);
    ::ShowWindow(wnd, SW_SHOW);
    PumpFor(200);
    return wnd;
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
    BkWin::CBkHwnd first(CreateTopWindow(viru::kHostWindowClassName, L"first"));
    ::ShowWindow(first.get(), SW_MINIMIZE);
    PumpFor(200);
    ASSERT_TRUE(::IsIconic(first.get()));

    EXPECT_EQ(RunSecondInstance(), 0u);
    PumpFor(300);
    EXPECT_FALSE(::IsIconic(first.get()));
}

TEST_F(SecondInstance, BringsTheWindowBehindOthersToTheFront)
{
    BkWin::CBkHwnd first(CreateTopWindow(viru::kHostWindowClassName, L"first"));
    BkWin::CBkHwnd other(CreateTopWindow(L"viru.test.other", L"other"));
    ::SetForegroundWindow(other.get());
    PumpFor(200);
    ASSERT_EQ(::GetForegroundWindow(), other.get());

    EXPECT_EQ(RunSecondInstance(), 0u);
    PumpFor(300);
    EXPECT_EQ(::GetForegroundWindow(), first.get());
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
