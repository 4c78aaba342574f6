// The bench's table: one column per window size, each cell the range over
// the runs, the goals beside.
#pragma once

#include <cstdio>
#include <vector>

#include "measure.h"

namespace present_bench {

// runs[i] holds the figures of every run in sizes[i].
void PrintReport(std::FILE* out, const std::vector<WindowSize>& sizes,
                 const std::vector<std::vector<Figures>>& runs);

}  // namespace present_bench
