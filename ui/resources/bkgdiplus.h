// Process-wide GDI+ start-up. Every object that holds GDI+ objects beyond one
// call (the pools, the skin table) calls BkGdiPlusStartup() in its constructor,
// so GDI+ outlives all of them and is shut down at process exit after them.
#pragma once

#include <windows.h>

// WIN32_LEAN_AND_MEAN leaves out the COM declarations that GDI+ needs.
#include <objidl.h>
#include <gdiplus.h>

namespace BkWin {

// Starts GDI+ once per process (version 1, no debug callback, background thread
// kept, external codecs allowed); later calls only report the outcome.
bool BkGdiPlusStartup();

}  // namespace BkWin
