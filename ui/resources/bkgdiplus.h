// Process-wide GDI+ start-up. Every object that holds GDI+ objects beyond one
// call (the pools, the skin table) calls BkGdiPlusStartup() in its constructor,
// so GDI+ outlives all of them and is shut down at process exit after them.
#pragma once

#include <windows.h>

// The GDI+ C++ headers of mingw-w64 use min and max unqualified.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

namespace BkWin {

// Starts GDI+ once per process (version 1, no debug callback, background thread
// kept, external codecs allowed); later calls only report the outcome.
bool BkGdiPlusStartup();

}  // namespace BkWin
