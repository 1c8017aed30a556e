// The full paint of each window of the past year (computation included) on the built-in
// history, as time and as a ratio to the floor (one FillBox over the whole client area).
#include <benchmark/benchmark.h>

#include <memory>

#include "analyses/analysis_view.h"
#include "bench/bench_history.h"

namespace lumora {
namespace {

void MeasureYearPaint(benchmark::State& state, std::unique_ptr<AnalysisView> view,
                      Pass pass = Pass::Paint) {
  BenchHistory& data = BuiltInBenchHistory();
  SharedSelection selection;
  selection.TestedNumber = 17;
  selection.PeriodIndex = 1;
  AnalysisContext context{data.history, data.table, selection};
  MeasurePaint(state, *view, context, pass);
}

void BM_PaintFrequencyAnalyzer(benchmark::State& state) {
  MeasureYearPaint(state, MakeFrequencyView());
}
void BM_PaintRegressionAnalyzer(benchmark::State& state) {
  MeasureYearPaint(state, MakeRegressionView());
}
void BM_PaintConjunctionAnalyzer(benchmark::State& state) {
  MeasureYearPaint(state, MakeConjunctionView());
}
void BM_PaintOverdueChart(benchmark::State& state) { MeasureYearPaint(state, MakeOverdueView()); }
void BM_PaintPatterns(benchmark::State& state) { MeasureYearPaint(state, MakePatternsView()); }
void BM_RedrawPatternRows(benchmark::State& state) {
  MeasureYearPaint(state, MakePatternsView(), Pass::Redraw);
}
BENCHMARK(BM_PaintFrequencyAnalyzer);
BENCHMARK(BM_PaintRegressionAnalyzer);
BENCHMARK(BM_PaintConjunctionAnalyzer);
BENCHMARK(BM_PaintOverdueChart);
BENCHMARK(BM_PaintPatterns);
BENCHMARK(BM_RedrawPatternRows);

}  // namespace
}  // namespace lumora
