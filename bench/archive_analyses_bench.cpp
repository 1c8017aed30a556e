// The full paint of each archive window and of the ticket (computation included), on the
// built-in history and on the largest history a 16-bit DrawCount allows, as time and as a ratio
// to the floor (one FillBox over the whole client area). Targets: 5 x the floor built-in,
// 10 x with 32,767 draws.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "analyses/analysis_view.h"
#include "bench/bench_floor.h"
#include "history/calendar.h"
#include "history/history_store.h"

namespace lumora {
namespace {

struct ArchiveData {
  explicit ArchiveData(std::vector<Draw> draws)
      : history(HistoryFromDraws(std::move(draws))), table(BuildYearTable(history)) {}
  DrawHistory history;
  YearTable table;
};

ArchiveData& BuiltIn() {
  static ArchiveData data(BuiltInDraws());
  return data;
}

// The built-in draws repeated up to 32,767.
ArchiveData& Largest() {
  static ArchiveData data = [] {
    const std::vector<Draw> builtIn = BuiltInDraws();
    std::vector<Draw> draws;
    for (std::size_t i = 0; i < kMaxDrawCount; ++i) draws.push_back(builtIn[i % builtIn.size()]);
    return ArchiveData(std::move(draws));
  }();
  return data;
}

enum class Pass { Paint, Redraw };

// Paints the view for the benchmark's iterations with the selection a user would reach the
// window with, and adds "x_floor": one paint's time over one full-client FillBox's.
void MeasurePaint(benchmark::State& state, ArchiveData& data, std::unique_ptr<AnalysisView> view,
                  Pass pass, int periodIndex = 1) {
  const int newest = static_cast<int>(data.history.DrawArchive.size()) - 1;
  SharedSelection selection;
  selection.TestedNumber = 17;
  selection.PeriodIndex = static_cast<std::int16_t>(periodIndex);
  // The frequency chart counts up to the selection: the newest draw is its longest count.
  selection.SelectedDraw = static_cast<std::int16_t>(newest);
  selection.SelectedDateText = SelectedDateText(newest);
  selection.SelectedRangeText = SelectedRangeText(newest);
  selection.RandomSet = {35, 7, 28, 10, 19};
  AnalysisContext context{data.history, data.table, selection};
  BenchScreen bench;
  view->Paint(bench.canvas, context);  // the font's glyphs are rendered once, before timing

  const double floor = FillBoxFloorNanoseconds();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (pass == Pass::Redraw) {
      view->Redraw(bench.canvas, context);
    } else {
      view->Paint(bench.canvas, context);
    }
    benchmark::ClobberMemory();
  }
  const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
  state.counters["x_floor"] = took.count() / static_cast<double>(state.iterations()) / floor;
}

// The trend graph's start 600 draws before the newest, so every paint walks the full 600.
void MeasureTrend(benchmark::State& state, ArchiveData& data) {
  const int start = static_cast<int>(data.history.DrawArchive.size()) - 600;
  SharedSelection selection;
  selection.TestedNumber = 17;
  selection.SelectedDraw = static_cast<std::int16_t>(start);
  selection.SelectedDateText = SelectedDateText(start);
  AnalysisContext context{data.history, data.table, selection};
  auto view = MakeTrendGraphView();
  BenchScreen bench;
  view->Paint(bench.canvas, context);

  const double floor = FillBoxFloorNanoseconds();
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) {
    view->Paint(bench.canvas, context);
    benchmark::ClobberMemory();
  }
  const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - begin;
  state.counters["x_floor"] = took.count() / static_cast<double>(state.iterations()) / floor;
}

void BM_PaintFrequencyChart_BuiltIn(benchmark::State& state) {
  MeasurePaint(state, BuiltIn(), MakeFrequencyChartView(), Pass::Paint);
}
void BM_PaintFrequencyChart_32767(benchmark::State& state) {
  MeasurePaint(state, Largest(), MakeFrequencyChartView(), Pass::Paint);
}
void BM_PaintTrendGraph_BuiltIn(benchmark::State& state) { MeasureTrend(state, BuiltIn()); }
void BM_PaintTrendGraph_32767(benchmark::State& state) { MeasureTrend(state, Largest()); }
void BM_PaintSkipTable_BuiltIn(benchmark::State& state) {
  MeasurePaint(state, BuiltIn(), MakeSkipTableView(), Pass::Paint, 6);
}
void BM_PaintSkipTable_32767(benchmark::State& state) {
  MeasurePaint(state, Largest(), MakeSkipTableView(), Pass::Paint, 6);
}
void BM_RedrawSkipTable_BuiltIn(benchmark::State& state) {
  MeasurePaint(state, BuiltIn(), MakeSkipTableView(), Pass::Redraw, 6);
}
void BM_RedrawSkipTable_32767(benchmark::State& state) {
  MeasurePaint(state, Largest(), MakeSkipTableView(), Pass::Redraw, 6);
}
void BM_PaintRandomTicket(benchmark::State& state) {
  MeasurePaint(state, BuiltIn(), MakeRandomTicketView(), Pass::Paint);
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
