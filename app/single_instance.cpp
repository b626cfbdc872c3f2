#include "app/single_instance.h"

#include "ui/host/bkhostclass.h"

namespace viru {
namespace {

// Restores or raises the running instance's window. Always false: this
// process is not the one to run the UI.
bool ActivateRunningInstance()
{
    HWND running = ::FindWindowW(BkWin::kBkHostWndClassName, nullptr);
    if (!running)
        return false;
    if (::IsIconic(running)) {
        ::ShowWindow(running, SW_RESTORE);
        return false;
    }
    // The foreground lock lets only the foreground thread hand over activation:
    // borrow its input state for the call and give it back at once.
    const DWORD self = ::GetCurrentThreadId();
    const DWORD foreground = ::GetWindowThreadProcessId(::GetForegroundWindow(), nullptr);
    ::AttachThreadInput(self, foreground, TRUE);
    ::SetForegroundWindow(running);
    ::AttachThreadInput(self, foreground, FALSE);
    return false;
}

}  // namespace

bool CheckSingleInstance(BkWin::CBkKernelHandle& mutex)
{
    if (HANDLE existing = ::OpenMutexW(MUTEX_MODIFY_STATE, FALSE, kInstanceMutexName)) {
        ::CloseHandle(existing);
        return ActivateRunningInstance();
    }
    mutex.reset(::CreateMutexW(nullptr, TRUE, kInstanceMutexName));
    if (!mutex)
        return true;  // cannot tell whether another instance runs: run the UI
    if (::GetLastError() != ERROR_ALREADY_EXISTS)
        return true;
    // Lost the race to an instance starting at the same moment.
    mutex.reset();
    return ActivateRunningInstance();
}

}  // namespace viru
