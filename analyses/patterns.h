// Patterns: a map of the past year, one row of marks per number and one column per draw, the
// indicated number's marks in yellow.
#pragma once

#include "analyses/year_chart.h"
#include "history/draw_history.h"
#include "platform/canvas.h"

namespace lumora {

// No click waits to be turned into a number.
inline constexpr int kNoPendingRow = -1;

// Clicks on these rows choose a number; x plays no part.
constexpr bool InPatternRows(int y) { return y >= 34 && y <= 348; }
// The number whose row holds y, for a y of the rows.
int NumberAtClickY(int y);
// The indicated number in three characters, so that a one-digit number covers a two-digit one.
ShortText IndicatedNumberText(int number);

// The frame, the time ruler and the fixed texts.
void PaintPatternsFrame(Canvas& canvas);
// The indicated number and every mark, drawn over the old ones without erasing.
void PaintPatternMarks(Canvas& canvas, const YearTable& table, int indicatedNumber);

}  // namespace lumora
