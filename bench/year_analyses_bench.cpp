// The full paint of each window of the past year (computation included) on the built-in
// history, as time and as a ratio to the floor (one FillBox over the whole client area).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "analyses/analysis_view.h"
#include "bench/bench_floor.h"
#include "history/history_store.h"

namespace lumora {
namespace {

struct BuiltInHistory {
  DrawHistory history = HistoryFromDraws(BuiltInDraws());
  YearTable table = BuildYearTable(history);
  SharedSelection selection;
};

// Paints the view for the benchmark's iterations and adds the counter "x_floor": the time of
// one paint divided by the time of one full-client FillBox.
void MeasurePaint(benchmark::State& state, std::unique_ptr<AnalysisView> view, bool redrawOnly) {
  static BuiltInHistory data;
  data.selection.TestedNumber = 17;
  data.selection.PeriodIndex = 1;
  AnalysisContext context{data.history, data.table, data.selection};
  BenchScreen bench;
  view->Paint(bench.canvas, context);  // the font's glyphs are rendered once, before timing

  const double floor = FillBoxFloorNanoseconds();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (redrawOnly) {
      view->Redraw(bench.canvas, context);
    } else {
      view->Paint(bench.canvas, context);
    }
    benchmark::ClobberMemory();
  }
  const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
  state.counters["x_floor"] = took.count() / static_cast<double>(state.iterations()) / floor;
}

void BM_PaintFrequencyAnalyzer(benchmark::State& state) {
  MeasurePaint(state, MakeFrequencyView(), false);
}
void BM_PaintRegressionAnalyzer(benchmark::State& state) {
  MeasurePaint(state, MakeRegressionView(), false);
}
void BM_PaintConjunctionAnalyzer(benchmark::State& state) {
  MeasurePaint(state, MakeConjunctionView(), false);
}
void BM_PaintOverdueChart(benchmark::State& state) {
  MeasurePaint(state, MakeOverdueView(), false);
}
void BM_PaintPatterns(benchmark::State& state) { MeasurePaint(state, MakePatternsView(), false); }
void BM_RedrawPatternRows(benchmark::State& state) {
  MeasurePaint(state, MakePatternsView(), true);
}
BENCHMARK(BM_PaintFrequencyAnalyzer);
BENCHMARK(BM_PaintRegressionAnalyzer);
BENCHMARK(BM_PaintConjunctionAnalyzer);
BENCHMARK(BM_PaintOverdueChart);
BENCHMARK(BM_PaintPatterns);
BENCHMARK(BM_RedrawPatternRows);

}  // namespace
}  // namespace lumora
