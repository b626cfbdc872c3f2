// The message pump of the test programs: dispatches the thread's queue while a
// test waits for what windows, timers and other threads do.
#pragma once

#include <windows.h>

#include <functional>

namespace BkWin {

// Dispatches everything waiting in the thread's queue (and what that posts).
void PumpMessages();
// Dispatches messages until `done` holds or `timeoutMs` passed; returns
// whether `done` held. `done` is asked again after every message, and at least
// every 10 ms while the queue is empty, since another thread may make it true
// without posting anything. An empty `done` pumps for the whole time.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);
// Dispatches messages for `ms` milliseconds.
void PumpFor(DWORD ms);

}  // namespace BkWin
