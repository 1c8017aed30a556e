// The calendar page of a date-selection window: what it shows for a selected draw, computed
// apart from drawing, and the two paints (the page frame, then the page itself).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "history/draw_history.h"
#include "platform/canvas.h"
#include "shell/outline_box.h"

namespace lumora {

inline constexpr int kCalendarRows = 6;
inline constexpr int kCalendarColumns = 7;  // Sunday..Saturday

struct CalendarPage {
  int day = 0;
  int month = 0;
  int year = 0;
  int first = 0;           // MonthStartWeekday: 1 = Sunday .. 7 = Saturday
  int length = 0;          // days of the month
  std::string dateText;    // SelectedDateText
  std::string rangeText;   // SelectedRangeText
  std::string centreText;  // dateText padded to 50 or 51 characters
  std::string heading;     // "February  1996" padded to 30 or 31 characters
  // Day shown in row r, column c (1-based, index [r - 1][c - 1]), or 0 for a blank cell.
  std::array<std::array<int, kCalendarColumns>, kCalendarRows> cells{};
  Draw numbers{};
};

// The page for draw index `selectedDraw` of the history (0..DrawCount, DrawCount being the next
// draw), on its date, showing `numbers` in its five boxes.
CalendarPage ComputeCalendarPage(const DrawHistory& history, int selectedDraw, const Draw& numbers);

// The outline around cell (r, c), rows and columns 1-based.
OutlineBox CalendarCellBox(int r, int c);

// The page frame: border, panels, the fixed texts, the grid, weekday names and number boxes.
void PaintPageFrame(Canvas& canvas, std::string_view hint, int hintX);

// Heading, date, 42 cells (the selected day boxed in red, every other box erased) and the five
// numbers, over whatever the window shows.
void PaintCalendarPage(Canvas& canvas, const CalendarPage& page);

}  // namespace lumora
