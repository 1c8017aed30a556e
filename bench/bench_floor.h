// The floor every paint benchmark is measured against: one FillBox over the whole client area.
#pragma once

#include <time.h>

#include <algorithm>

#include "platform/canvas.h"
#include "platform/surface.h"
#include "shell/platform_resources.h"

namespace lumora {

// The benchmarks draw with the program's font and pictures, given before main as the program
// gives them at its start.
inline const bool kBenchResourcesGiven = (GivePlatformItsResources(), true);

inline constexpr int kClientWidth = 638;
inline constexpr int kClientHeight = 440;

// A screen with a client area where a top-level window has its own, and a Canvas over it.
struct BenchScreen {
  Surface screen{kScreenWidth, kScreenHeight, palette::LightGrey};
  Canvas canvas{screen, 1, 39, {1, 39, 1 + kClientWidth, 39 + kClientHeight}};
};

// The CPU time of the calling thread: what the benchmarks compare, so that a busy machine
// taking the processor away in the middle of a paint does not count against the paint.
inline double ThreadCpuNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// Nanoseconds of one FillBox over the 638 x 440 client area of `bench`: the best of a few timed
// batches. A benchmark measures it on the screen it paints on and divides its own time by it:
// how fast a block of memory fills depends on where it lies (the same code fills one screen in
// 28 us and another in 47 us on a busy machine), so the floor and the paint share theirs.
inline double FillBoxFloorNanoseconds(BenchScreen& bench) {
  constexpr int kBatches = 7;
  constexpr int kFillsPerBatch = 200;
  double best = 1e300;
  for (int batch = 0; batch < kBatches; ++batch) {
    const double start = ThreadCpuNanoseconds();
    for (int i = 0; i < kFillsPerBatch; ++i) {
      bench.canvas.FillBox(0, 0, kClientWidth, kClientHeight, 1, palette::Red);
    }
    best = std::min(best, (ThreadCpuNanoseconds() - start) / kFillsPerBatch);
  }
  return best;
}

}  // namespace lumora
