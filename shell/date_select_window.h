// The three windows in which a draw is chosen on a month calendar before a follow-on window.
#pragma once

#include <memory>

#include "shell/main_window.h"

namespace lumora {

enum class DateSelectKind { FrequencyChart = 5, DataEntry = 7, TrendGraph = 8 };

std::unique_ptr<MainWindow> MakeDateSelectWindow(App& app, MainWindow& main, DateSelectKind kind);

// The selection a date-selection window moves: a draw index, and in the data-entry window also
// its year-table row (SelectedDraw = DrawCount - 261 + EntryRow).
struct CalendarSelection {
  int selectedDraw = 0;
  int entryRow = 0;
  friend bool operator==(const CalendarSelection&, const CalendarSelection&) = default;
};

// The selection after navigation button 1021..1026 or menu item 301..304, 401..404, clamped to
// the window's range: 0..DrawCount - 1, or in the data-entry window rows 1..261. An id the
// window does not have leaves the selection as it is.
CalendarSelection StepSelection(DateSelectKind kind, int id, int drawCount,
                                CalendarSelection selection);

}  // namespace lumora
