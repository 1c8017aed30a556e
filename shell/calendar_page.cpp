// The calendar page of a date-selection window: the month of the selected draw on the left,
// its date and five numbers on the right.
#include "shell/calendar_page.h"

#include <cassert>
#include <cstdio>

#include "history/calendar.h"
#include "platform/colour.h"

namespace lumora {

namespace {

// The date and the heading are centred by blanks around them, so that a shorter text drawn
// later covers a longer one.
constexpr std::size_t kCentreTextWidth = 50;
constexpr std::size_t kHeadingWidth = 30;

constexpr Point kHeadingAt{82, 24};
constexpr Point kCentreTextAt{320, 96};
constexpr Point kTitleAt{350, 60};
constexpr std::string_view kTitle = "Lumora 'Vantle 5' Numbers Drawn on:";

constexpr int kBorderWidth = 3;
constexpr int kGridWidth = 2;
constexpr int kCellBoxWidth = 3;
constexpr int kNumberBoxWidth = 3;

// The grid: columns of 40 pixels from x = 20 to 300, rows of 36 pixels from y = 14 (title row,
// weekday row, six week rows).
constexpr int GridLineX(int i) { return 40 * i + 20; }
constexpr int GridLineY(int i) { return 36 * i + 50; }
constexpr int kGridLeft = 21;
constexpr int kGridRight = 300;
constexpr int kGridTop = 14;
constexpr int kGridBottom = 301;
constexpr int kInnerLineTop = 50;
constexpr int kInnerLineBottom = 300;

constexpr Point WeekdayNameAt(int i) { return {40 * i + 27, 60}; }
constexpr Point CellTextAt(int r, int c) { return {40 * c - 12, 36 * r + 60}; }
constexpr Point NumberAt(int j) { return {55 * j + 296, 168}; }
constexpr OutlineBox NumberBox(int j) { return {55 * j + 290, 158, 55 * j + 325, 194}; }

std::string PadBothSides(std::string text, std::size_t width) {
  while (text.size() < width) {
    text.insert(text.begin(), ' ');
    text.push_back(' ');
  }
  return text;
}

}  // namespace

OutlineBox CalendarCellBox(int r, int c) {
  return {40 * c - 15, 36 * r + 55, 40 * c + 14, 36 * r + 80};
}

CalendarPage ComputeCalendarPage(const DrawHistory& history, int selectedDraw,
                                 const Draw& numbers) {
  assert(selectedDraw >= 0 && selectedDraw <= DrawCount(history));
  CalendarPage page;
  const Date date = DrawDate(history, selectedDraw);
  page.day = date.day;
  page.month = date.month;
  page.year = date.year;
  page.dateText = SelectedDateText(history, selectedDraw);
  page.rangeText = SelectedRangeText(history, selectedDraw);
  page.centreText = PadBothSides(page.dateText, kCentreTextWidth);
  page.heading = PadBothSides(
      std::string(MonthNames[date.month]) + "  " + std::to_string(date.year), kHeadingWidth);
  page.first = MonthStartWeekday(date.year, date.month);
  page.length = MonthLength(date.year, date.month);
  for (int r = 1; r <= kCalendarRows; ++r) {
    for (int c = 1; c <= kCalendarColumns; ++c) {
      const int d = 7 * r + c - page.first - 6;
      page.cells[r - 1][c - 1] = (d >= 1 && d <= page.length) ? d : 0;
    }
  }
  page.numbers = numbers;
  return page;
}

void PaintPageFrame(Canvas& canvas, std::string_view hint, int hintX) {
  canvas.SetBackColour(palette::LightGrey);
  canvas.DrawBox(1, 1, 636, 438, kBorderWidth, palette::Red);
  canvas.DrawBox(5, 5, 313, 434, kBorderWidth, palette::Magenta);
  canvas.DrawBox(313, 5, 632, 434, kBorderWidth, palette::Magenta);

  canvas.SetTextColour(palette::DarkBlue);
  canvas.DrawText(kTitleAt.x, kTitleAt.y, kTitle);
  canvas.DrawText(hintX, 276, hint);

  // Each step draws the vertical line and number box of column i, then the horizontal line of
  // row i, so that the lines cross in the same order everywhere.
  for (int i = -1; i <= 7; ++i) {
    if (i >= 0) {
      const bool outer = i == 0 || i == 7;
      canvas.DrawLine(GridLineX(i), outer ? kGridTop : kInnerLineTop, GridLineX(i),
                      outer ? kGridBottom : kInnerLineBottom, PenStyle::Solid, kGridWidth,
                      palette::Blue);
      if (i >= 1 && i <= 5) DrawOutline(canvas, NumberBox(i), kNumberBoxWidth, palette::Magenta);
    }
    canvas.DrawLine(kGridLeft, GridLineY(i), kGridRight, GridLineY(i), PenStyle::Solid, kGridWidth,
                    palette::Blue);
  }

  canvas.SetTextColour(palette::Yellow);
  for (int i = 0; i < 7; ++i) {
    const Point at = WeekdayNameAt(i);
    canvas.DrawText(at.x, at.y, WeekdayNames[i].substr(0, 3));
  }
}

void PaintCalendarPage(Canvas& canvas, const CalendarPage& page) {
  canvas.SetBackColour(palette::LightGrey);
  canvas.SetTextColour(palette::Yellow);
  canvas.DrawText(kCentreTextAt.x, kCentreTextAt.y, page.centreText);
  canvas.SetTextColour(palette::Black);
  canvas.DrawText(kHeadingAt.x, kHeadingAt.y, page.heading);

  // Every cell is drawn, blank ones too, so that nothing of another month stays.
  char text[8];
  for (int r = 1; r <= kCalendarRows; ++r) {
    for (int c = 1; c <= kCalendarColumns; ++c) {
      const int day = page.cells[r - 1][c - 1];
      const bool selected = day != 0 && day == page.day;
      DrawOutline(canvas, CalendarCellBox(r, c), kCellBoxWidth,
                  selected ? palette::Red : palette::LightGrey);
      if (day != 0) {
        std::snprintf(text, sizeof text, " %2d ", day);
      } else {
        std::snprintf(text, sizeof text, "     ");
      }
      const Point at = CellTextAt(r, c);
      canvas.DrawText(at.x, at.y, text);
    }
  }

  canvas.SetTextColour(palette::Blue);
  for (int j = 1; j <= 5; ++j) {
    std::snprintf(text, sizeof text, " %2d ", page.numbers[j - 1]);
    const Point at = NumberAt(j);
    canvas.DrawText(at.x, at.y, text);
  }
}

}  // namespace lumora
