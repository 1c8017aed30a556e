// The Canvas operations a paint leans on, each reported as time and as a ratio to the floor
// (one FillBox over the whole client area).
#include <benchmark/benchmark.h>

#include <string_view>

#include "bench/bench_floor.h"
#include "platform/canvas.h"

namespace lumora {
namespace {

// Runs `paint` for the benchmark's iterations and adds the counter "x_floor": the CPU time
// of one paint divided by that of one full-client FillBox.
template <typename Paint>
void MeasureAgainstFloor(benchmark::State& state, BenchScreen& bench, Paint paint) {
  const double floor = FillBoxFloorNanoseconds(bench);
  const double start = ThreadCpuNanoseconds();
  for (auto _ : state) {
    paint();
    benchmark::ClobberMemory();
  }
  const double perPaint =
      (ThreadCpuNanoseconds() - start) / static_cast<double>(state.iterations());
  state.counters["x_floor"] = perPaint / floor;
}

void BM_FillBoxClientFloor(benchmark::State& state) {
  BenchScreen bench;
  MeasureAgainstFloor(state, bench, [&] {
    bench.canvas.FillBox(0, 0, kClientWidth, kClientHeight, 1, palette::Red);
  });
}
BENCHMARK(BM_FillBoxClientFloor);

void BM_DrawText50Characters(benchmark::State& state) {
  BenchScreen bench;
  constexpr std::string_view text = "Lumora 'Vantle 5' Numbers Drawn on: 12 19 28 35 7.";
  static_assert(text.size() == 50);
  bench.canvas.SetBackColour(palette::LightGrey);
  bench.canvas.SetTextColour(palette::DarkBlue);
  MeasureAgainstFloor(state, bench, [&] { bench.canvas.DrawText(20, 200, text); });
}
BENCHMARK(BM_DrawText50Characters);

// A trend line: 600 segments of width 4 across the chart, wandering up and down a few pixels
// a step with a few long swings, as a running trend does.
void BM_Polyline600Width4(benchmark::State& state) {
  BenchScreen bench;
  int ys[601];
  for (int i = 0; i <= 600; ++i) ys[i] = 220 + (i % 150 < 75 ? i % 75 : 75 - i % 75) + (i * 7) % 5;
  MeasureAgainstFloor(state, bench, [&] {
    for (int i = 0; i < 600; ++i) {
      bench.canvas.DrawLine(18 + i, ys[i], 19 + i, ys[i + 1], PenStyle::Solid, 4, palette::Purple);
    }
  });
}
BENCHMARK(BM_Polyline600Width4);

// The patterns map: one mark column per draw of the last 260.
void BM_VerticalLines260(benchmark::State& state) {
  BenchScreen bench;
  MeasureAgainstFloor(state, bench, [&] {
    for (int i = 0; i < 260; ++i) {
      bench.canvas.DrawLine(40 + 2 * i, 20, 40 + 2 * i, 420, PenStyle::Solid, 1, palette::Purple);
    }
  });
}
BENCHMARK(BM_VerticalLines260);

}  // namespace
}  // namespace lumora
