// The JSON library against RapidJSON (when the build found it) on the report
// the tool box sends and on a 1 MB document of mixed values: parse and write.
#pragma once

#include "tools/benchmark/figures.h"

namespace Bench {

void RunJsonBenchmark(const FigureSheet& sheet, int runs);

}  // namespace Bench
