// Frequency analysis: how often each number was drawn in one period of the past year, as bars
// that start at the lowest count.
#pragma once

#include <array>
#include <cstdint>

#include "analyses/year_chart.h"
#include "history/draw_history.h"
#include "platform/canvas.h"

namespace lumora {

using NumberCounts = std::array<std::int16_t, kNumbers + 1>;  // index 0 unused

// Steps stop below this many pixels above the foot.
inline constexpr int kFrequencyScaleStop = 335;

struct FrequencyResult {
  int period = 1;
  NumberCounts NumberCount{};
  std::int16_t Highest = 1;
  std::int16_t Lowest = 0;
  std::int16_t BarScale = 1;
  std::int16_t LabelEvery = 1;
  std::array<std::int16_t, kNumbers + 1> barHeight{};
  std::array<ScaleMark, kFrequencyScaleStop> marks{};
  int markCount = 0;
};

// Counts rows PeriodStart[period]..260 of the table; period is 1..5.
FrequencyResult ComputeFrequency(const YearTable& table, int period);
// The scale and bars for counts already made.
FrequencyResult FrequencyFromCounts(const NumberCounts& counts, int period);

void PaintFrequency(Canvas& canvas, const FrequencyResult& result);

}  // namespace lumora
