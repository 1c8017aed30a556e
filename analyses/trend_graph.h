// The trend graph: the running trend of the tested number over up to 600 draws from the start
// draw chosen on the calendar; six pixels up for a draw that holds it, one down for one without.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "history/draw_history.h"
#include "platform/canvas.h"

namespace lumora {

inline constexpr int kMaxTrendDraws = 600;

struct TrendGraph {
  int Span = 0;                        // draws from the start draw to the newest, both included
  int EndDraw = 0;                     // the last draw the graph covers
  std::array<char, 24> RangeText{};    // "600  Draws", "1 Draw", "130  Draws"
  std::array<char, 48> EndDateText{};  // "Wednesday  February 26, 1997"
  std::int16_t TestedNumber = 1;
  // Level after each draw SelectedDraw..EndDraw; the point of the i-th draw is (8 + i, level).
  std::array<std::int16_t, kMaxTrendDraws> Levels{};
  int PointCount = 0;

  std::string_view Range() const { return RangeText.data(); }
  std::string_view EndDate() const { return EndDateText.data(); }
};

inline constexpr int kTrendStartX = 7;
inline constexpr int kTrendStartLevel = 220;

// selectedDraw is clamped to the archive, so a stale selection never reads past its end.
TrendGraph ComputeTrendGraph(const DrawHistory& history, int selectedDraw, int testedNumber);

// The whole window's picture; startDateText is the start draw's date as the calendar gave it.
void PaintTrendGraph(Canvas& canvas, const TrendGraph& graph, std::string_view startDateText);

}  // namespace lumora
