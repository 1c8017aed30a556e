// The 'OVERDUE' chart: every number rated from 'HOT' (drawn often lately) to 'COLD' (overdue)
// over five segments of the past year, the newer segments weighted more.
#pragma once

#include <array>
#include <cstdint>

#include "history/draw_history.h"
#include "platform/canvas.h"

namespace lumora {

inline constexpr double RatingOffset = 5.0 / 26.0;
inline constexpr int kSegments = 5;

// SegmentCount per segment 1..5 and number 0..35 (0 counts the zeros of placeholder rows).
using SegmentCounts = std::array<std::array<std::int16_t, kNumbers + 1>, kSegments + 1>;

struct OverdueResult {
  SegmentCounts SegmentCount{};                      // what the ratings were made from
  std::array<double, kNumbers + 1> OverdueRating{};  // after the shift, all >= 0
  double LowRating = 0.0;   // before the shift: the lowest rating, never above 0
  double HighRating = 0.0;  // after the shift
  std::int16_t BarScale = 1;
  std::array<std::int16_t, kNumbers + 1> barHeight{};  // multiples of 4
};

// Segment p is rows PeriodStart[p]..PeriodStart[p + 1] - 1 of the table.
SegmentCounts CountSegments(const YearTable& table);
OverdueResult OverdueFromCounts(const SegmentCounts& counts);
OverdueResult ComputeOverdue(const YearTable& table);

void PaintOverdue(Canvas& canvas, const OverdueResult& result);

}  // namespace lumora
