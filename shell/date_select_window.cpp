// DateSelectWindow: "Frequency Chart - Select Date", "Enter New or Change Old Data - Select
// Date" and "Archives - Trend Graph Select Date": calendar navigation and the follow-on window.
#include "shell/date_select_window.h"

#include <array>
#include <cassert>
#include <optional>
#include <string_view>
#include <utility>

#include "history/calendar.h"
#include "history/draw_history.h"
#include "platform/desktop.h"
#include "resources/menus.h"
#include "shell/analysis_window.h"
#include "shell/app.h"
#include "shell/calendar_page.h"
#include "shell/data_entry_window.h"

namespace lumora {

namespace {

// ViewState above this value means a follow-on window is open on top: navigation is inert.
constexpr int kLastLaunchedViewState = 10;

constexpr int kStepBack = 1021, kStepAhead = 1022, kEightBack = 1023, kEightAhead = 1024;
constexpr int kFirstDraw = 1025, kLastDraw = 1026;
constexpr int kEightDraws = 8;
constexpr std::array<int, 4> kJumpSizes{100, 200, 500, 1000};  // items 301..304 and 401..404
constexpr int kDaysInWeek = 7;

// The calendar grid's cells between its lines: 40 pixels wide from x = 20, 36 high from the
// first week row at y = 86.
constexpr int kGridLeft = 20, kCellWidth = 40;
constexpr int kWeeksTop = 86, kCellHeight = 36;

// The calendar cell (row, column, both 1-based) under client pixel (x, y), or none.
std::optional<std::pair<int, int>> CalendarCellAt(int x, int y) {
  if (x < kGridLeft || y < kWeeksTop) return std::nullopt;
  const int c = (x - kGridLeft) / kCellWidth + 1;
  const int r = (y - kWeeksTop) / kCellHeight + 1;
  if (c > kCalendarColumns || r > kCalendarRows) return std::nullopt;
  return std::pair{r, c};
}

struct DateSelectLayout {
  DateSelectKind kind;
  std::string_view caption;
  std::string_view hint;
  int hintX;
  std::string_view menu;
  int helpItem;
  std::string_view followOnButton;
};

constexpr std::array<DateSelectLayout, 3> kLayouts{{
    {DateSelectKind::FrequencyChart, "Frequency Chart - Select Date",
     "Select End-Date for the Chart using Calendar", 330, "menu5", 1131, "View Chart"},
    {DateSelectKind::DataEntry, "Enter New or Change Old Data - Select Date",
     "Please use Calendar to Select the Date", 350, "menu7", 1151, "Enter/Change Data"},
    {DateSelectKind::TrendGraph, "Archives - Trend Graph Select Date",
     "Select Start-Date for the Graph using Calendar", 324, "menu8", 1161, "View Graph"},
}};

const DateSelectLayout& LayoutOf(DateSelectKind kind) {
  for (const DateSelectLayout& layout : kLayouts) {
    if (layout.kind == kind) return layout;
  }
  assert(false && "every kind has a layout");
  return kLayouts[0];
}

// Which of the windows has a button: the data-entry window has no "First Entered Draw", and its
// "Last Entered Draw" takes both places.
enum class In { All, Archives, DataEntry };

struct DateSelectButton {
  ButtonPlace place;  // an empty caption stands for the window's follow-on caption
  In in;
};

// In creation order, which is also the order Tab moves the focus in.
constexpr std::array<DateSelectButton, 9> kButtons{{
    {{command::OpenFollowOn, "", 318, 310, 310, 60}, In::All},
    {{command::AnalysisExit, "Exit", 318, 370, 310, 60}, In::All},
    {{kStepBack, "1 Draw Back", 10, 310, 150, 40}, In::All},
    {{kEightBack, "8 Draws Back", 10, 350, 150, 40}, In::All},
    {{kFirstDraw, "First Entered Draw", 10, 390, 150, 40}, In::Archives},
    {{kStepAhead, "1 Draw Ahead", 160, 310, 150, 40}, In::All},
    {{kEightAhead, "8 Draws Ahead", 160, 350, 150, 40}, In::All},
    {{kLastDraw, "Last Entered Draw", 160, 390, 150, 40}, In::Archives},
    {{kLastDraw, "Last Entered Draw", 10, 390, 300, 40}, In::DataEntry},
}};

CalendarSelection StepArchiveSelection(int id, int drawCount, CalendarSelection s) {
  int& k = s.selectedDraw;
  const int newest = drawCount - 1;
  if (id >= command::GoBackFirst && id <= command::GoBackLast) {
    const int n = kJumpSizes[id - command::GoBackFirst];
    k = k >= n ? k - n : 0;
  } else if (id >= command::GoForwardFirst && id <= command::GoForwardLast) {
    const int n = kJumpSizes[id - command::GoForwardFirst];
    k = k < drawCount - n ? k + n : newest;
  } else if (id == kStepBack) {
    if (k > 0) --k;
  } else if (id == kStepAhead) {
    if (k < newest) ++k;
  } else if (id == kEightBack) {
    k = k > kEightDraws - 1 ? k - kEightDraws : 0;
  } else if (id == kEightAhead) {
    k = k < drawCount - kEightDraws ? k + kEightDraws : newest;
  } else if (id == kFirstDraw) {
    k = 0;
  } else if (id == kLastDraw) {
    k = newest;
  }
  return s;
}

// Rows 1..260 are the last 260 draws, 261 the next one; nothing older can be changed.
CalendarSelection StepEntrySelection(int id, int drawCount, CalendarSelection s) {
  const auto moveBy = [&s](int rows) {
    s.entryRow += rows;
    s.selectedDraw += rows;
  };
  if (id == kStepBack) {
    if (s.entryRow > 1) moveBy(-1);
  } else if (id == kStepAhead) {
    if (s.entryRow < kYearRows) moveBy(1);
  } else if (id == kEightBack) {
    if (s.entryRow > kEightDraws) {
      moveBy(-kEightDraws);
    } else {
      s = {drawCount - kRingSize, 1};
    }
  } else if (id == kEightAhead) {
    if (s.entryRow < kYearRows - kEightDraws + 1) {
      moveBy(kEightDraws);
    } else {
      s = {drawCount, kYearRows};
    }
  } else if (id == kLastDraw) {
    s = {drawCount - 1, kRingSize};
  }
  return s;
}

}  // namespace

CalendarSelection StepSelection(DateSelectKind kind, int id, int drawCount,
                                CalendarSelection selection) {
  return kind == DateSelectKind::DataEntry ? StepEntrySelection(id, drawCount, selection)
                                           : StepArchiveSelection(id, drawCount, selection);
}

class DateSelectWindow : public MainWindow {
 public:
  DateSelectWindow(App& app, MainWindow& main, DateSelectKind kind)
      : MainWindow(app, main, std::string(LayoutOf(kind).caption)),
        kind_(kind),
        layout_(LayoutOf(kind)) {
    SharedSelection& selection = app.selection();
    selection.ViewState = static_cast<std::int16_t>(kind);
    const In own = kind == DateSelectKind::DataEntry ? In::DataEntry : In::Archives;
    for (const DateSelectButton& b : kButtons) {
      if (b.in != In::All && b.in != own) continue;
      ButtonPlace place = b.place;
      if (place.caption.empty()) place.caption = layout_.followOnButton;
      AddButtons({&place, 1});
    }
    // The chart ends at the newest draw, the graph starts at the first, and data entry starts
    // on the newest entered draw.
    const int drawCount = app.DrawCount();
    switch (kind) {
      case DateSelectKind::FrequencyChart:
        selection.SelectedDraw = static_cast<std::int16_t>(drawCount - 1);
        break;
      case DateSelectKind::TrendGraph:
        selection.SelectedDraw = 0;
        break;
      case DateSelectKind::DataEntry:
        selection.EntryRow = kRingSize;
        selection.SelectedDraw = static_cast<std::int16_t>(drawCount - 1);
        break;
    }
    SetMenu(MenuNamed(layout_.menu));
  }

  void Paint(Canvas& canvas) override {
    PaintPageFrame(canvas, layout_.hint, layout_.hintX);
    DrawPage(canvas);
  }

 protected:
  void DateSelection(int id) override {
    SharedSelection& selection = app().selection();
    if (selection.ViewState > kLastLaunchedViewState) return;
    if (id == command::OpenFollowOn) {
      OpenFollowOn();
      return;
    }
    if (kind_ == DateSelectKind::DataEntry && id != kStepBack && id != kStepAhead &&
        id != kEightBack && id != kEightAhead && id != kLastDraw) {
      return;  // the data-entry window has neither "First Entered Draw" nor the jump menus
    }
    const CalendarSelection next =
        StepSelection(kind_, id, app().DrawCount(), {selection.SelectedDraw, selection.EntryRow});
    selection.SelectedDraw = static_cast<std::int16_t>(next.selectedDraw);
    selection.EntryRow = static_cast<std::int16_t>(next.entryRow);
    // Redrawn also at a limit, where the selection did not move.
    app().desktop().SendCommand(command::RedrawCalendar);
  }

  void RedrawCalendar() override {
    Canvas canvas = GetCanvas();
    DrawPage(canvas);
  }

  // A click on a day of the calendar that holds a draw selects it, as the buttons would.
  void OnLeftDown(int x, int y) override {
    SharedSelection& selection = app().selection();
    if (selection.ViewState > kLastLaunchedViewState) return;
    const std::optional<std::pair<int, int>> cell = CalendarCellAt(x, y);
    if (!cell) return;
    const CalendarPage page = ComputeCalendarPage(app().history(), selection.SelectedDraw, {});
    const int day = page.cells[cell->first - 1][cell->second - 1];
    if (day == 0) return;
    const std::optional<int> k = DrawOnDay(DayNumber(page.year, page.month, day));
    if (!k) return;
    Select(*k);
  }

  // Left and Right step one draw, as "1 Draw Back" and "1 Draw Ahead"; Up and Down one week.
  bool OnKey(const KeyPress& key) override {
    if (app().selection().ViewState > kLastLaunchedViewState) return MainWindow::OnKey(key);
    switch (key.key) {
      case Key::Left:
        DateSelection(kStepBack);
        return true;
      case Key::Right:
        DateSelection(kStepAhead);
        return true;
      case Key::Up:
      case Key::Down:
        StepWeek(key.key == Key::Up ? -1 : 1);
        return true;
      default:
        return MainWindow::OnKey(key);
    }
  }

 private:
  // The draws this window can select: every entered one, or in the data-entry window the last
  // 260 and the next.
  std::pair<int, int> Range() const {
    const int drawCount = app().DrawCount();
    if (kind_ == DateSelectKind::DataEntry) return {drawCount - kRingSize, drawCount};
    return {0, drawCount - 1};
  }

  std::optional<int> DrawOnDay(int dayNumber) const {
    const auto [first, last] = Range();
    const int k = FirstDrawFrom(dayNumber);
    if (k < first || k > last || DrawDay(app().history(), k) != dayNumber) return std::nullopt;
    return k;
  }

  // The first draw index of the range whose day is `dayNumber` or later; one past the range
  // when none is. Draw days strictly increase with the index.
  int FirstDrawFrom(int dayNumber) const {
    auto [low, high] = Range();
    ++high;
    while (low < high) {
      const int middle = low + (high - low) / 2;
      if (DrawDay(app().history(), middle) < dayNumber) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return low;
  }

  // A week back: the last draw on or before the day a week earlier; ahead: the first draw on or
  // after the day a week later; at the ends of the range, its first or last draw.
  void StepWeek(int direction) {
    const auto [first, last] = Range();
    const int today = DrawDay(app().history(), app().selection().SelectedDraw);
    int k = 0;
    if (direction < 0) {
      const int target = today - kDaysInWeek;
      k = FirstDrawFrom(target);
      if (k > last || DrawDay(app().history(), k) != target) --k;
      k = std::max(k, first);
    } else {
      k = std::min(FirstDrawFrom(today + kDaysInWeek), last);
    }
    Select(k);
  }

  // Selects draw k of the range and redraws the calendar, as the navigation buttons do.
  void Select(int k) {
    SharedSelection& selection = app().selection();
    selection.SelectedDraw = static_cast<std::int16_t>(k);
    if (kind_ == DateSelectKind::DataEntry) {
      selection.EntryRow = static_cast<std::int16_t>(k - app().DrawCount() + kYearRows);
    }
    app().desktop().SendCommand(command::RedrawCalendar);
  }

  // Computes the page of the current selection, leaves its date texts for the follow-on
  // window, and draws it.
  void DrawPage(Canvas& canvas) {
    SharedSelection& selection = app().selection();
    Draw numbers{};
    if (kind_ == DateSelectKind::DataEntry) {
      assert(selection.EntryRow >= 1 && selection.EntryRow <= kYearRows);
      assert(selection.SelectedDraw == app().DrawCount() - kYearRows + selection.EntryRow);
      numbers = YearRow(app().table(), selection.EntryRow);
    } else {
      assert(selection.SelectedDraw >= 0 && selection.SelectedDraw < app().DrawCount());
      numbers = ArchiveDraw(app().history(), selection.SelectedDraw);
    }
    const CalendarPage page = ComputeCalendarPage(app().history(), selection.SelectedDraw, numbers);
    selection.SelectedDateText = page.dateText;
    selection.SelectedRangeText = page.rangeText;
    PaintCalendarPage(canvas, page);
  }

  // Grays this window's help item (and the jump menus) while the follow-on window is on top;
  // FollowOnExit enables them again.
  void OpenFollowOn() {
    EnableMenuItem(layout_.helpItem, false);
    if (kind_ == DateSelectKind::DataEntry) {
      app().Show(MakeDataEntryWindow(app(), *this));
      return;
    }
    for (int id = command::GoBackFirst; id <= command::GoBackLast; ++id) EnableMenuItem(id, false);
    for (int id = command::GoForwardFirst; id <= command::GoForwardLast; ++id) {
      EnableMenuItem(id, false);
    }
    if (kind_ == DateSelectKind::FrequencyChart) {
      app().Show(MakeFrequencyChartWindow(app(), *this));
    } else {
      app().Show(MakeTrendGraphWindow(app(), *this));
    }
  }

  DateSelectKind kind_;
  const DateSelectLayout& layout_;
};

std::unique_ptr<MainWindow> MakeDateSelectWindow(App& app, MainWindow& main, DateSelectKind kind) {
  return std::make_unique<DateSelectWindow>(app, main, kind);
}

}  // namespace lumora
