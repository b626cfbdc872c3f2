// Report latency: a real tile click in the tool box's own window, the real
// reporting service, a real HTTP collector on 127.0.0.1 in the same process.
// Measures click -> request received, and the longest gap between turns of
// the UI thread's message loop while a report goes to an endpoint that
// answers after 2 s.
#pragma once

#include "tools/benchmark/figures.h"

namespace Bench {

// The parent's side: runs the measurement in a copy of this program in a
// directory of its own (the reporting settings live beside the program) and
// prints the figures.
void RunReportLatency(const FigureSheet& sheet, int runs);
// The child's side (--report-latency N): prints name=value lines.
int ReportLatencyChild(int runs);

}  // namespace Bench
