// The list's figures: building 10,000 items from a template, memory per
// item, and one wheel notch against a full-window repaint of an 850 x 580
// host whose body holds the list beside other elements.
#pragma once

namespace Bench {

// Prints the figures; false when the window cannot be created.
bool RunListBenchmark(int runs);

}  // namespace Bench
