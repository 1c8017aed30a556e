// The floor every paint benchmark is measured against: one FillBox over the whole client area.
#pragma once

#include <algorithm>
#include <chrono>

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

// Nanoseconds of one FillBox over the 638 x 440 client area: the best of a few timed batches,
// measured once per process. A benchmark divides its own time by this to report its ratio.
inline double FillBoxFloorNanoseconds() {
  static const double floor = [] {
    BenchScreen bench;
    constexpr int kBatches = 7;
    constexpr int kFillsPerBatch = 200;
    double best = 1e300;
    for (int batch = 0; batch < kBatches; ++batch) {
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < kFillsPerBatch; ++i) {
        bench.canvas.FillBox(0, 0, kClientWidth, kClientHeight, 1, palette::Red);
      }
      const std::chrono::duration<double, std::nano> took =
          std::chrono::steady_clock::now() - start;
      best = std::min(best, took.count() / kFillsPerBatch);
    }
    return best;
  }();
  return floor;
}

}  // namespace lumora
