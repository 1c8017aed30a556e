// The selection every window shares, and what an analysis reads to compute its chart.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "history/draw_history.h"

namespace lumora {

struct SharedSelection {
  std::int16_t ViewState = 0;     // 0 main window only, 1..13 the analysis window on top
  std::int16_t TestedNumber = 1;  // 1..35
  std::int16_t PeriodIndex = 1;   // 1..6
  std::int16_t SelectedDraw = 0;  // draw index chosen on the calendar
  std::int16_t EntryRow = 261;    // year-table row of the selection in the data-entry flow
  std::string SelectedDateText;
  std::string SelectedRangeText;
  std::array<std::uint8_t, 5> RandomSet{};
};

// What a paint reads; the history and the selection outlive every window.
struct AnalysisContext {
  const DrawHistory& history;
  const YearTable& table;
  SharedSelection& selection;
};

}  // namespace lumora
