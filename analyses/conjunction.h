// Conjunction analysis: how often each number was drawn together with the chosen number in one
// period of the past year, and how often the chosen number itself was drawn.
#pragma once

#include <array>
#include <cstdint>

#include "analyses/frequency.h"
#include "history/draw_history.h"
#include "platform/canvas.h"

namespace lumora {

// No click is pending, or the last one was refused.
inline constexpr int kNoPendingClick = 1000;

// The click band: each number's column holds its label and its bar.
constexpr bool InConjunctionBand(int x, int y) {
  return x >= 57 && x <= 616 && y >= 31 && y <= 392;
}
// The number whose column holds x, for an x inside the band.
int NumberAtClickX(int x);

// Labelled steps stop below this many pixels above the foot.
inline constexpr int kConjunctionScaleStop = 340;

struct ConjunctionResult {
  int period = 1;
  int testedNumber = 1;
  NumberCounts PairCount{};  // the chosen number's own entry is 0
  std::int16_t DrawnCount = 0;
  std::int16_t Highest = 1;
  std::int16_t Lowest = 0;
  std::int16_t BarScale = 1;
  std::int16_t LabelEvery = 1;
  std::array<std::int16_t, kNumbers + 1> barHeight{};
  std::array<ScaleMark, kConjunctionScaleStop> marks{};  // labelled steps only
  int markCount = 0;
};

// Counts rows PeriodStart[period]..260; period is 1..5, testedNumber 1..35.
ConjunctionResult ComputeConjunction(const YearTable& table, int period, int testedNumber);

void PaintConjunction(Canvas& canvas, const ConjunctionResult& result);

}  // namespace lumora
