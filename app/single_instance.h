// The one-instance-per-logon rule of the tool box.
#pragma once

#include <windows.h>

#include "base/bkhandle.h"

namespace viru {

// Name of the mutex held by the running instance (logon namespace, no prefix).
inline constexpr wchar_t kInstanceMutexName[] = L"{7DB07D8A-7991-4e44-9EF0-4F6929B3E1D3}";

// Returns true when this process may run its UI: it is the first instance, or
// the mutex could not be created. Returns false when another instance runs,
// after restoring or raising its window when that window can be found.
// `mutex` receives the created mutex, which the caller keeps while its UI runs.
bool CheckSingleInstance(BkWin::CBkKernelHandle& mutex);

}  // namespace viru
