/*
 * Drains the calling thread's message queue one message at a time; the timed waits share one loop
 * that sleeps only once the queue is empty.
 */
#include "tests/support/pump.h"

namespace BkWin {
namespace {

bool DispatchOne()
{
    MSG msg;
    if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
    return true;
}

}  // namespace

void PumpMessages()
{
    while (DispatchOne()) {
    }
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        if (done && done())
            return true;
        // Unsigned subtraction keeps the elapsed time right even when the tick count wraps past
        // zero.
        const DWORD elapsed = ::GetTickCount() - start;
        if (elapsed >= timeoutMs)
            return false;
        if (DispatchOne())
            continue;
        const DWORD left = timeoutMs - elapsed;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, left < 10 ? left : 10, QS_ALLINPUT);
    }
}

void PumpFor(DWORD ms)
{
    PumpUntil(nullptr, ms);
}

}  // namespace BkWin
