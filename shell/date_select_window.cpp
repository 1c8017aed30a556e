// DateSelectWindow: "Frequency Chart - Select Date", "Enter New or Change Old Data - Select
// Date" and "Archives - Trend Graph Select Date": calendar navigation and the follow-on window.
#include "shell/date_select_window.h"

#include <array>
#include <cassert>
#include <string_view>

#include "history/draw_history.h"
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

 private:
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
