// The full paint of each archive window and of the ticket (computation included), on the
// built-in history and on the largest history a 16-bit DrawCount allows, as time and as a ratio
// to the floor (one FillBox over the whole client area). Targets: 5 x the floor built-in,
// 10 x with 32,767 draws.
#include <benchmark/benchmark.h>

#include <memory>

#include "analyses/analysis_view.h"
#include "bench/bench_history.h"
#include "history/calendar.h"

namespace lumora {
namespace {

// The selection a user would reach the window with.
void MeasureArchivePaint(benchmark::State& state, BenchHistory& data,
                         std::unique_ptr<AnalysisView> view, Pass pass, int periodIndex = 1) {
  const int newest = data.Newest();
  SharedSelection selection;
  selection.TestedNumber = 17;
  selection.PeriodIndex = static_cast<std::int16_t>(periodIndex);
  // The frequency chart counts up to the selection: the newest draw is its longest count.
  selection.SelectedDraw = static_cast<std::int16_t>(newest);
  selection.SelectedDateText = SelectedDateText(data.history, newest);
  selection.SelectedRangeText = SelectedRangeText(data.history, newest);
  selection.RandomSet = {35, 7, 28, 10, 19};
  AnalysisContext context{data.history, data.table, selection};
  MeasurePaint(state, *view, context, pass);
}

// The trend graph's start 600 draws before the newest, so every paint walks the full 600.
void MeasureTrend(benchmark::State& state, BenchHistory& data) {
  const int start = data.Newest() + 1 - 600;
  SharedSelection selection;
  selection.TestedNumber = 17;
  selection.SelectedDraw = static_cast<std::int16_t>(start);
  selection.SelectedDateText = SelectedDateText(data.history, start);
  AnalysisContext context{data.history, data.table, selection};
  MeasurePaint(state, *MakeTrendGraphView(), context);
}

void BM_PaintFrequencyChart_BuiltIn(benchmark::State& state) {
  MeasureArchivePaint(state, BuiltInBenchHistory(), MakeFrequencyChartView(), Pass::Paint);
}
void BM_PaintFrequencyChart_32767(benchmark::State& state) {
  MeasureArchivePaint(state, LargestBenchHistory(), MakeFrequencyChartView(), Pass::Paint);
}
void BM_PaintTrendGraph_BuiltIn(benchmark::State& state) {
  MeasureTrend(state, BuiltInBenchHistory());
}
void BM_PaintTrendGraph_32767(benchmark::State& state) {
  MeasureTrend(state, LargestBenchHistory());
}
void BM_PaintSkipTable_BuiltIn(benchmark::State& state) {
  MeasureArchivePaint(state, BuiltInBenchHistory(), MakeSkipTableView(), Pass::Paint, 6);
}
void BM_PaintSkipTable_32767(benchmark::State& state) {
  MeasureArchivePaint(state, LargestBenchHistory(), MakeSkipTableView(), Pass::Paint, 6);
}
void BM_RedrawSkipTable_BuiltIn(benchmark::State& state) {
  MeasureArchivePaint(state, BuiltInBenchHistory(), MakeSkipTableView(), Pass::Redraw, 6);
}
void BM_RedrawSkipTable_32767(benchmark::State& state) {
  MeasureArchivePaint(state, LargestBenchHistory(), MakeSkipTableView(), Pass::Redraw, 6);
}
void BM_PaintRandomTicket(benchmark::State& state) {
  MeasureArchivePaint(state, BuiltInBenchHistory(), MakeRandomTicketView(), Pass::Paint);
}
BENCHMARK(BM_PaintFrequencyChart_BuiltIn);
BENCHMARK(BM_PaintFrequencyChart_32767);
BENCHMARK(BM_PaintTrendGraph_BuiltIn);
BENCHMARK(BM_PaintTrendGraph_32767);
BENCHMARK(BM_PaintSkipTable_BuiltIn);
BENCHMARK(BM_PaintSkipTable_32767);
BENCHMARK(BM_RedrawSkipTable_BuiltIn);
BENCHMARK(BM_RedrawSkipTable_32767);
BENCHMARK(BM_PaintRandomTicket);

}  // namespace
}  // namespace lumora
