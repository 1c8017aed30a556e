// Regression analysis: for the tested number, a least-squares line through its drawings (1) and
// misses (0) in each of the five periods of the past year, and the number texts it shows.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "analyses/year_chart.h"
#include "history/draw_history.h"
#include "platform/canvas.h"

namespace lumora {

using NumberField = FixedText<24>;

// `value` in fixed point with `decimals` decimals, halves rounded away from zero, a minus sign
// for any negative value even when it rounds to zero ("-0.00"), at least one digit before the
// point. The value is first read at 15 significant digits, all a double holds exactly, so a
// value that should be an exact decimal half (0.125, and 0.145 computed as 0.1449999…) rounds
// up as that half.
NumberField FixedPoint(double value, int decimals);
// Blanks in front up to `width` characters; a longer text is kept whole.
NumberField PaddedLeft(const NumberField& text, int width);
// Only the first `count` characters: a longer text loses its right end.
NumberField FirstCharacters(const NumberField& text, int count);

// The four number fields of a period's row, as drawn.
NumberField RegFactorText(bool defined, double regFactor);       // 7 characters
NumberField CorrelationText(bool defined, double r);             // 8 characters
NumberField CorrelationSquaredText(bool defined, double r2pct);  // 9 characters, in {…%}
NumberField FrequencyText(double freq);                          // 6 characters, ending in %

struct RegressionPeriod {
  int N = 0;
  double meanX = 0, meanY = 0, Sxy = 0, Sxx = 0, Syy = 0;
  double slope = 0, intercept = 0, sdX = 0, sdY = 0;
  bool rDefined = false;
  double r = 0, R2pct = 0;
  double Y0 = 0, YN = 0;
  bool regFactorDefined = false;
  double RegFactor = 0;
  double Freq = 0;
  int base = 0;  // y of the line's right end, at the newest draw
  int rise = 0;  // how much lower the line's left end stands
  NumberField regFactorText, correlationText, correlationSquaredText, frequencyText;
};

struct RegressionResult {
  int testedNumber = 1;
  std::array<std::uint8_t, kRingSize + 1> DrawHit{};  // rows 1..260
  std::array<RegressionPeriod, 6> periods{};          // 1..5
};

RegressionResult ComputeRegression(const YearTable& table, int testedNumber);

// "Past Year" .. "Past 3 Weeks", the name of period 1..5 on its row.
std::string_view RegressionPeriodName(int period);

void PaintRegression(Canvas& canvas, const RegressionResult& result);

}  // namespace lumora
