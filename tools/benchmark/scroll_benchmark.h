// The scroll window's figure: one wheel notch over a scroll window whose
// content is ten times its height, against a full-window repaint of the same
// 850 x 580 host.
#pragma once

namespace Bench {

// Prints the figures; false when the window cannot be created.
bool RunScrollBenchmark(int runs);

}  // namespace Bench
