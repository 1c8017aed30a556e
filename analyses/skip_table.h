// The skipping habit table: how many draws the tested number skipped between its drawings, as a
// 10 x 10 table of gap lengths 0..98 with one last cell for 99 draws or more.
#pragma once

#include <array>
#include <cstdint>

#include "history/draw_history.h"
#include "platform/canvas.h"

namespace lumora {

inline constexpr int kSkipCells = 100;  // gaps 0..98, and 99 or more in the last cell

struct SkipTally {
  std::array<std::int16_t, kSkipCells> SkipCount{};
  std::int16_t TestedNumber = 1;
  std::int16_t PeriodIndex = 1;  // 1..6
  std::int16_t DrawCount = 0;
};

// Every gap of the tested number over the whole archive whose closing drawing lies in the
// period, and the gap still open since its last drawing. periodIndex is clamped to 1..6.
SkipTally ComputeSkipTable(const DrawHistory& history, int testedNumber, int periodIndex);

// The empty table: frame, headings and rules; the values come from PaintSkipTable.
void PaintEmptySkipTable(Canvas& canvas);

// The values, the tested number and the period title, each wiped before it is written, so it
// can run over an earlier table without a repaint.
void PaintSkipTable(Canvas& canvas, const SkipTally& tally);

// Tallies and draws the values: the end of every paint, and the window's redraw on its own.
void SkipTable(Canvas& canvas, const DrawHistory& history, int testedNumber, int periodIndex);

}  // namespace lumora
