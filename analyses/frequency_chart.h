// The frequency chart: how often each number was drawn from the first draw up to the end draw
// chosen on the calendar, one bar per number over a count scale that starts at the lowest count.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "analyses/year_chart.h"
#include "history/calendar.h"
#include "history/draw_history.h"
#include "platform/canvas.h"

namespace lumora {

// A scale step of 0.1 pixel per count can run the scale loop about 3,500 times, of which those
// below 335 pixels draw a tick.
inline constexpr int kMaxScaleTicks = 3400;

struct FrequencyChart {
  // Index 0 collects the zeros of placeholder draws and is never shown. Counted in 32 bits:
  // a long run of placeholders puts five zeros per draw into it, more than 16 bits hold.
  std::array<std::int32_t, kNumbers + 1> NumberCount{};
  std::int16_t Highest = 1;
  std::int16_t Lowest = 0;
  double ChartScale = 0.0;  // pixels per count, at least 0.1
  std::int16_t LabelEvery = 1;
  std::array<int, kNumbers + 1> BarHeight{};  // 1..35
  std::array<ScaleMark, kMaxScaleTicks> Ticks{};
  int TickCount = 0;
  DateTextChars FirstDateText;  // the date of the first draw, where the chart counts from
};

// Counts draws 0..selectedDraw (clamped to the archive) and lays out the bars and the scale.
FrequencyChart ComputeFrequencyChart(const DrawHistory& history, int selectedDraw);

// The whole window's picture; rangeText is the end date with its number of draws.
void PaintFrequencyChart(Canvas& canvas, const FrequencyChart& chart, std::string_view rangeText);

}  // namespace lumora
