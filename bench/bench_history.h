// Histories the paint benchmarks run on, and the measurement of one window's paint against the
// floor.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "analyses/analysis_view.h"
#include "bench/bench_floor.h"
#include "history/draw_history.h"
#include "history/history_store.h"

namespace lumora {

// A history and the year table built from it, as the program builds its own.
struct BenchHistory {
  explicit BenchHistory(std::vector<Draw> draws)
      : history(HistoryFromDraws(std::move(draws))), table(BuildYearTable(history)) {}
  DrawHistory history;
  YearTable table;

  int Newest() const { return static_cast<int>(history.DrawArchive.size()) - 1; }
};

inline BenchHistory& BuiltInBenchHistory() {
  static BenchHistory data(BuiltInDraws());
  return data;
}

// The built-in draws repeated up to 32,767, the most a 16-bit DrawCount allows.
inline BenchHistory& LargestBenchHistory() {
  static BenchHistory data = [] {
    const std::vector<Draw> builtIn = BuiltInDraws();
    std::vector<Draw> draws;
    draws.reserve(kMaxDrawCount);
    for (std::size_t i = 0; i < kMaxDrawCount; ++i) draws.push_back(builtIn[i % builtIn.size()]);
    return BenchHistory(std::move(draws));
  }();
  return data;
}

enum class Pass { Paint, Redraw };

// Paints (or redraws) the view for the benchmark's iterations and adds the counter "x_floor":
// the CPU time of one pass divided by that of one full-client FillBox.
inline void MeasurePaint(benchmark::State& state, AnalysisView& view, AnalysisContext& context,
                         Pass pass = Pass::Paint) {
  BenchScreen bench;
  view.Paint(bench.canvas, context);  // one paint before timing, so the caches are warm

  const double floor = FillBoxFloorNanoseconds(bench);
  const double start = ThreadCpuNanoseconds();
  for (auto _ : state) {
    if (pass == Pass::Redraw) {
      view.Redraw(bench.canvas, context);
    } else {
      view.Paint(bench.canvas, context);
    }
    benchmark::ClobberMemory();
  }
  const double took = ThreadCpuNanoseconds() - start;
  state.counters["x_floor"] = took / static_cast<double>(state.iterations()) / floor;
}

}  // namespace lumora
