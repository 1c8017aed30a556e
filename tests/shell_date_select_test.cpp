// The three date-selection windows, driven through the whole program on the headless backend:
// opening selections, navigation and its clamps, the calendar page on the screen, button 1020.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "history/calendar.h"
#include "shell/calendar_page.h"
#include "shell/main_window.h"
#include "support/headless_program.h"

namespace lumora {
namespace {

using testing::ButtonIds;
using testing::HeadlessProgram;
using testing::TempDataDir;

// The built-in history, whose dates every window of these tests shows.
const DrawHistory& BuiltIn() {
  // Built on the first call and kept until the test program ends, so the returned reference stays
  // valid for every caller.
  static const DrawHistory history = HistoryFromDraws(BuiltInDraws());
  return history;
}

constexpr int kOpenFrequencyChart = 1004;  // launch buttons of the main window
constexpr int kOpenDataEntry = 1006;
constexpr int kOpenTrendGraph = 1007;
constexpr int kBack = 1021, kAhead = 1022, kEightBack = 1023, kEightAhead = 1024;
constexpr int kFirst = 1025, kLast = 1026;
// Menu commands, not buttons. RunSteps tells the two apart by value: an id below 1000 goes through
// the menu.
constexpr int kBack1000 = 304, kAhead1000 = 404, kBack200 = 302, kAhead200 = 402;

// The built-in history: 1,053 draws, the newest Wednesday February 26, 1997.
constexpr int kBuiltInDrawCount = 1053;

// Each test gets a new fixture, and so a program started on its own data directory. The directory
// is declared first because members are destroyed in reverse order, which ends the program before
// its directory goes.
class DateSelectTest : public ::testing::Test {
 protected:
  TempDataDir dir;
  HeadlessProgram program{dir.path()};

  void Press(int id, int times = 1) {
    for (int i = 0; i < times; ++i) program.Button(id);
  }
  // A zero-based index into the history: 0 is the first draw and 1052 the newest of the 1,053.
  int Selected() { return program.selection().SelectedDraw; }

  // The cell of the calendar holding `day` on the page of draw k.
  static std::pair<int, int> CellOfDay(int k, int day) {
    // The numbers do not matter for finding a day, so an empty draw is passed. The result counts
    // rows and columns from 1, as CalendarCellBox takes them, while the cells array is indexed
    // from 0.
    const CalendarPage page = ComputeCalendarPage(BuiltIn(), k, Draw{});
    for (int r = 1; r <= kCalendarRows; ++r) {
      for (int c = 1; c <= kCalendarColumns; ++c) {
        if (page.cells[r - 1][c - 1] == day) return {r, c};
      }
    }
    // Records the failure without stopping the test; the cell returned after it is a valid one, so
    // the caller can go on.
    ADD_FAILURE() << "no cell holds day " << day;
    return {1, 1};
  }
  bool BoxIsRed(int r, int c) {
    const OutlineBox box = CalendarCellBox(r, c);
    // One pixel, halfway down the left edge, stands for the whole outline.
    return program.Pixel(box.left, (box.top + box.bottom) / 2) == palette::Red;
  }
  // Black day digits inside cell (r, c); a blank cell has none.
  int InkInCell(int r, int c) {
    const OutlineBox box = CalendarCellBox(r, c);
    // The margins leave the cell's outline out of the count, so only what is drawn inside it can
    // pass for a digit.
    return program.CountPixels(box.left + 3, box.top + 3, box.right - 2, box.bottom - 2,
                               palette::Black);
  }
  // The five number boxes show these numbers, each as the page writes it.
  bool ShowsNumbers(const Draw& numbers) {
    for (int j = 1; j <= 5; ++j) {
      char text[8];
      // Zeros are formatted like other numbers, so an empty draw must show "  0 " in all five
      // boxes; a box left blank does not pass. The boxes are 55 pixels apart, from x = 351 for the
      // first to 571 for the fifth.
      std::snprintf(text, sizeof text, " %2d ", numbers[j - 1]);
      if (!program.ShowsText(55 * j + 296, 168, text, palette::Blue)) return false;
    }
    return true;
  }
};

struct OpeningCase {
  int launch;
  std::string caption;
  std::string menu;
  std::vector<int> buttons;
  int viewState;
  int selectedDraw;
  std::string rangeText;
  std::string hint;
  int hintX;
};

TEST_F(DateSelectTest, EachWindowOpensWithItsLayoutAndSelection) {
  // The trend graph picks a start date and opens on draw 0, while the other two open on the newest
  // draw, 1052. The data-entry list lacks button 1025, so that window has no jump to the first
  // draw. In the range texts the date is padded to 30 characters, which lines up the draw counts.
  const std::vector<OpeningCase> cases{
      {kOpenFrequencyChart,
       "Frequency Chart - Select Date",
       "menu5",
       {1020, 1013, 1021, 1023, 1025, 1022, 1024, 1026},
       5,
       kBuiltInDrawCount - 1,
       "Wednesday February 26, 1997   (1053 Draws)",
       "Select End-Date for the Chart using Calendar",
       330},
      {kOpenDataEntry,
       "Enter New or Change Old Data - Select Date",
       "menu7",
       {1020, 1013, 1021, 1023, 1022, 1024, 1026},
       7,
       kBuiltInDrawCount - 1,
       "Wednesday February 26, 1997   (1053 Draws)",
       "Please use Calendar to Select the Date",
       350},
      {kOpenTrendGraph,
       "Archives - Trend Graph Select Date",
       "menu8",
       {1020, 1013, 1021, 1023, 1025, 1022, 1024, 1026},
       8,
       0,
       "Friday October 11, 1991       (1 Draw)",
       "Select Start-Date for the Graph using Calendar",
       324},
  };
  for (const OpeningCase& c : cases) {
    SCOPED_TRACE(c.caption);
    // The second opening starts from the initial selection again, not from the last one.
    for (int opening = 1; opening <= 2; ++opening) {
      Press(c.launch);
      Window& window = program.Top();
      EXPECT_EQ(window.Caption(), c.caption);
      ASSERT_NE(window.Menu(), nullptr);
      EXPECT_EQ(window.Menu()->name, c.menu);
      EXPECT_EQ(ButtonIds(window), c.buttons);
      EXPECT_EQ(program.selection().ViewState, c.viewState);
      EXPECT_EQ(Selected(), c.selectedDraw);
      EXPECT_EQ(program.selection().SelectedRangeText, c.rangeText);
      EXPECT_EQ(program.selection().SelectedDateText,
                DateText(program.app().history(), c.selectedDraw));
      EXPECT_TRUE(ShowsNumbers(ArchiveDraw(program.app().history(), c.selectedDraw)));
      EXPECT_TRUE(program.ShowsText(c.hintX, 276, c.hint, palette::DarkBlue));
      EXPECT_TRUE(
          program.ShowsText(350, 60, "Lumora 'Vantle 5' Numbers Drawn on:", palette::DarkBlue));
      EXPECT_TRUE(program.ShowsText(27, 60, "Sun", palette::Yellow));
      EXPECT_TRUE(program.ShowsText(267, 60, "Sat", palette::Yellow));
      if (c.launch == kOpenDataEntry) {
        EXPECT_EQ(program.selection().EntryRow, 260);
      }
      // Moves off the opening selection, so that the second round can tell a reset from a
      // remembered selection. At draw 0 a step back would be clamped and change nothing, hence the
      // step ahead there.
      Press(c.selectedDraw == 0 ? kAhead : kBack);
      EXPECT_NE(Selected(), c.selectedDraw);
      Press(1013);
      EXPECT_EQ(program.selection().ViewState, 0);
    }
  }
}

// A step, then the draw selected and its date.
struct Step {
  int id;  // a button, or a menu item 301..404
  int selectedDraw;
  std::string dateText;
};

// The steps form a chain: each starts from the draw the one before it left selected, so inserting
// or removing a step changes what the later ones must expect.
void RunSteps(HeadlessProgram& program, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    SCOPED_TRACE("step " + std::to_string(step.id) + " to " + std::to_string(step.selectedDraw));
    if (step.id >= 1000) {
      program.Button(step.id);
    } else {
      program.Menu(step.id);
    }
    EXPECT_EQ(program.selection().SelectedDraw, step.selectedDraw);
    EXPECT_EQ(program.selection().SelectedDateText, step.dateText);
  }
}

// Up to draw 232 the draws fall on Tuesdays and Fridays, so eight draws span four weeks; after
// Friday January 7, 1994 the next is Monday January 10, and they follow on weekdays. The clamps
// show in the jumps: 1 - 200 stops at 0, and 226 + 1000 stops at 1052.
TEST_F(DateSelectTest, TrendGraphSelectionCrossesTheChangeOfScheduleAndClampsAtBothEnds) {
  Press(kOpenTrendGraph);
  RunSteps(program,
           {
               {kBack, 0, "Friday October 11, 1991"},  // at the first draw: stays
               {kEightBack, 0, "Friday October 11, 1991"},
               {kAhead, 1, "Tuesday October 15, 1991"},
               {kBack200, 0, "Friday October 11, 1991"},
               {kAhead200, 200, "Friday September 10, 1993"},
               {kEightAhead, 208, "Friday October  8, 1993"},  // four weeks
               {kEightAhead, 216, "Friday November  5, 1993"},
               {kEightAhead, 224, "Friday December  3, 1993"},
               {kEightAhead, 232, "Friday December 31, 1993"},
               {kAhead, 233, "Tuesday January  4, 1994"},
               {kAhead, 234, "Friday January  7, 1994"},
               {kAhead, 235, "Monday January 10, 1994"},
               {kBack, 234, "Friday January  7, 1994"},
               {kEightBack, 226, "Friday December 10, 1993"},
               {kAhead1000, kBuiltInDrawCount - 1, "Wednesday February 26, 1997"},  // k >= 53
               {kAhead1000, kBuiltInDrawCount - 1, "Wednesday February 26, 1997"},
               {kAhead, kBuiltInDrawCount - 1, "Wednesday February 26, 1997"},
               {kEightAhead, kBuiltInDrawCount - 1, "Wednesday February 26, 1997"},
               {kFirst, 0, "Friday October 11, 1991"},
               {kLast, kBuiltInDrawCount - 1, "Wednesday February 26, 1997"},
           });
}

// Eight draws back from Wednesday February 26 are two in that week, five in the week before and
// then Friday the 14th. The jumps of 1000 go from 1052 to 52, then stop at 0 instead of -948, and
// from there reach exactly 1000.
TEST_F(DateSelectTest, FrequencyChartSelectionStepsWeekdaysAndJumpsBackToTheFirstDraw) {
  Press(kOpenFrequencyChart);
  RunSteps(program,
           {
               {kEightBack, 1044, "Friday February 14, 1997"},  // a week and three weekdays
               {kEightAhead, 1052, "Wednesday February 26, 1997"},
               {kEightAhead, 1052, "Wednesday February 26, 1997"},
               {kAhead1000, 1052, "Wednesday February 26, 1997"},
               {kBack1000, 52, "Friday April 10, 1992"},
               {kBack1000, 0, "Friday October 11, 1991"},
               {kAhead1000, 1000, "Monday December 16, 1996"},
           });
  // The count includes the selected draw, so it is the index plus one: index 1000 gives 1001
  // draws, and index 0 gives the singular "1 Draw".
  EXPECT_EQ(program.selection().SelectedRangeText, "Monday December 16, 1996      (1001 Draws)");
  Press(kFirst);
  EXPECT_EQ(program.selection().SelectedRangeText, "Friday October 11, 1991       (1 Draw)");
}

// Here the selection is a row of the year table, from 1 to 261. With 1,053 draws, row 1 is draw
// 793, row 260 the newest draw, 1052, and row 261 is index 1053, one past the end, for the draw
// still to come.
TEST_F(DateSelectTest, DataEntrySelectionReachesTheNextDrawAndNothingOlderThanARing) {
  struct EntryStep {
    int id, times;
    int entryRow;  // afterwards; SelectedDraw = DrawCount - 261 + EntryRow
  };
  // Each entry continues from the row before it. 254 + 8 would be 262 and stops at 261; kLast goes
  // to 260, the newest stored draw, and not to the empty next one; 32 steps of eight lead from 260
  // to 4, and one more stops at 1.
  const EntryStep steps[] = {
      {kAhead, 1, 261},
      {kAhead, 1, 261},
      {kEightBack, 1, 253},
      {kEightAhead, 1, 261},
      {kBack, 8, 253},
      {kAhead, 1, 254},
      {kEightAhead, 1, 261},  // from 254: straight to the
                              // next draw
      {kLast, 1, 260},
      {kEightBack, 32, 4},
      {kEightBack, 1, 1},  // from 8 or below: row 1, the
                           // oldest draw that can still be
                           // changed
      {kBack, 1, 1},
  };
  Press(kOpenDataEntry);
  const int drawCount = program.app().DrawCount();
  for (const EntryStep& step : steps) {
    SCOPED_TRACE("step " + std::to_string(step.id) + " to row " + std::to_string(step.entryRow));
    Press(step.id, step.times);
    EXPECT_EQ(program.selection().EntryRow, step.entryRow);
    EXPECT_EQ(Selected(), drawCount - 261 + step.entryRow);
    EXPECT_EQ(program.selection().SelectedDateText, DateText(program.app().history(), Selected()));
    // The next draw has no numbers yet; the others show their year-table row.
    EXPECT_TRUE(ShowsNumbers(YearRow(program.app().table(), step.entryRow)));
  }
  EXPECT_EQ(program.selection().SelectedDateText, "Thursday February 29, 1996");
  // Moving on and off the next draw's row must not have put numbers into it.
  EXPECT_EQ(YearRow(program.app().table(), 261), Draw{});
  // The data-entry window offers no jumps: the command reaches it and changes nothing.
  program.desktop().SendCommand(kBack200);
  EXPECT_EQ(program.selection().EntryRow, 1);
}

TEST_F(DateSelectTest, NextDrawAndPlaceholderDrawShowZeros) {
  Press(kOpenDataEntry);
  Press(kAhead);
  EXPECT_EQ(program.selection().SelectedDateText, "Thursday February 27, 1997");
  EXPECT_TRUE(ShowsNumbers(Draw{}));
  Press(1013);

  // Draw 67 of the built-in history has no numbers; its date follows from its index.
  Press(kOpenTrendGraph);
  // Eight steps of eight and three single ones lead from draw 0 to 67.
  Press(kEightAhead, 8);
  Press(kAhead, 3);
  ASSERT_EQ(Selected(), 67);
  ASSERT_EQ(ArchiveDraw(program.app().history(), 67), Draw{});
  EXPECT_EQ(program.selection().SelectedDateText, "Tuesday June  2, 1992");
  EXPECT_TRUE(ShowsNumbers(Draw{}));
  Press(kAhead);
  // The following draw has numbers, which shows that the zeros belonged to draw 67 and that the
  // boxes do change with the selection.
  EXPECT_FALSE(ShowsNumbers(Draw{}));
}

TEST_F(DateSelectTest, CalendarShowsTheMonthAndMovesTheRedBox) {
  Press(kOpenDataEntry);
  // The window opens on row 260; 32 presses reach row 4 and the 33rd is clamped to row 1.
  Press(kEightBack, 33);  // row 1: draw 793, Thursday February 29, 1996
  ASSERT_EQ(Selected(), 793);

  const auto [r29, c29] = CellOfDay(793, 29);
  EXPECT_EQ(c29, 5);  // a Thursday
  EXPECT_TRUE(BoxIsRed(r29, c29));
  // Counts the cells with black digits in them, which must equal the length of the month, as blank
  // cells have no ink. The same pass checks that no second cell has a red box.
  int dayCells = 0;
  for (int r = 1; r <= kCalendarRows; ++r) {
    for (int c = 1; c <= kCalendarColumns; ++c) {
      if (InkInCell(r, c) > 0) ++dayCells;
      if (r != r29 || c != c29) {
        EXPECT_FALSE(BoxIsRed(r, c)) << r << "," << c;
      }
    }
  }
  EXPECT_EQ(dayCells, 29);
  EXPECT_EQ(InkInCell(1, 4), 0);  // February 1, 1996 was a Thursday, column 5
  EXPECT_GT(InkInCell(1, 5), 0);

  // Friday March 1, 1996: another month, every old box and number erased.
  Press(kAhead);
  ASSERT_EQ(Selected(), 794);
  EXPECT_FALSE(BoxIsRed(r29, c29));
  EXPECT_TRUE(BoxIsRed(1, 6));
  EXPECT_EQ(InkInCell(1, 5), 0);  // held the 1st of February
  // A cell still inked from February would push this count above the 31 days of March.
  dayCells = 0;
  for (int r = 1; r <= kCalendarRows; ++r) {
    for (int c = 1; c <= kCalendarColumns; ++c) dayCells += InkInCell(r, c) > 0 ? 1 : 0;
  }
  EXPECT_EQ(dayCells, 31);
  Press(kBack);
  EXPECT_TRUE(BoxIsRed(r29, c29));
  EXPECT_FALSE(BoxIsRed(1, 6));
}

// Checks the page computation alone, without a window, for the months of four draws.
TEST(CalendarPageTest, MonthGridFollowsTheFirstWeekdayAndTheMonthLength) {
  struct Case {
    int k;
    // Column of the 1st of the month, counted from 1 for Sunday to 7 for Saturday.
    int first;
    int length;
    std::string heading;
  };
  const std::vector<Case> cases{
      {0, 3, 31, "October  1991"},      // Tuesday October 1, 1991
      {793, 5, 29, "February  1996"},   // leap year
      {1052, 7, 28, "February  1997"},  // Saturday February 1, 1997
      {235, 7, 31, "January  1994"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    const CalendarPage page = ComputeCalendarPage(BuiltIn(), c.k, Draw{});
    EXPECT_EQ(page.first, c.first);
    EXPECT_EQ(page.length, c.length);
    EXPECT_EQ(page.cells[0][c.first - 1], 1);
    int days = 0;
    // Read row by row, the filled cells must run 1, 2, 3 and so on without a gap or a repeat;
    // zeros are the blank cells before and after the month. Together with the day count below,
    // this fixes the whole grid.
    int expected = 1;
    for (const auto& row : page.cells) {
      for (int day : row) {
        if (day == 0) continue;
        EXPECT_EQ(day, expected++);
        ++days;
      }
    }
    EXPECT_EQ(days, c.length);
    // Padded on both sides, so that a shorter heading or date covers a longer one.
    EXPECT_GE(page.heading.size(), 30u);
    // Two lengths are allowed because both sides get equal padding: the 14 characters of "February
    // 1996" fit into 30 with eight spaces on each side, while the 13 of "October  1991" need 31
    // with nine.
    EXPECT_LE(page.heading.size(), 31u);
    EXPECT_NE(page.heading.find(c.heading), std::string::npos);
    // The left side is the number of leading spaces, the right side the number of trailing ones.
    EXPECT_EQ(page.heading.find_first_not_of(' '),
              page.heading.size() - 1 - page.heading.find_last_not_of(' '));
    EXPECT_GE(page.centreText.size(), 50u);
    EXPECT_LE(page.centreText.size(), 51u);
    EXPECT_NE(page.centreText.find(DateText(BuiltIn(), c.k)), std::string::npos);
  }
}

struct FollowOnCase {
  int launch;
  std::string followOnCaption;
  int followOnState;
  std::string menu;
  std::vector<int> buttons;
  // Kept in ascending order, since the window's own list is sorted before it is compared with this
  // one.
  std::vector<int> grayed;
};

TEST_F(DateSelectTest, FollowOnWindowGraysTheSelectionItemsUntilItsExit) {
  // In ascending order: the jump items, then the window's help item.
  const std::vector<FollowOnCase> cases{
      {kOpenFrequencyChart,
       "Frequency Chart",
       11,
       "menu_1",
       {1017},
       {301, 302, 303, 304, 401, 402, 403, 404, 1131}},
      {kOpenDataEntry, "Enter New Data", 13, "menu_3", {1000, 1017}, {1151}},
      {kOpenTrendGraph,
       "Trend Graph",
       12,
       "menu_2",
       {1015, 1016, 1017},
       {301, 302, 303, 304, 401, 402, 403, 404, 1161}},
  };
  // Items 12 and 109..118 of the main window, grayed while any analysis window is open.
  const std::vector<int> mainGrayed = {12, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118};
  // The main window stays open through all the cases, so one reference serves the whole loop.
  Window& main = *program.desktop().Windows().front();
  for (const FollowOnCase& c : cases) {
    SCOPED_TRACE(c.followOnCaption);
    Press(c.launch);
    // Moves frequency chart and data entry off their opening selection, so a return that reset it
    // would be noticed. The trend graph opens on draw 0 and stays there.
    Press(kBack, 3);
    const int selected = Selected();
    const int viewState = program.selection().ViewState;
    Window* selectWindow = &program.Top();
    Press(1020);
    // The main window, the selection window and the follow-on window, which has the selection
    // window as its parent and covers exactly the same rectangle.
    ASSERT_EQ(program.desktop().Windows().size(), 3u);
    EXPECT_EQ(program.Top().Caption(), c.followOnCaption);
    EXPECT_EQ(program.Top().Parent(), selectWindow);
    EXPECT_EQ(program.Top().Outer(), selectWindow->Outer());
    EXPECT_EQ(program.Top().Menu()->name, c.menu);
    EXPECT_EQ(ButtonIds(program.Top()), c.buttons);
    EXPECT_EQ(program.selection().ViewState, c.followOnState);
    std::vector<int> grayed = selectWindow->DisabledMenuItems();
    std::sort(grayed.begin(), grayed.end());
    EXPECT_EQ(grayed, c.grayed);
    EXPECT_EQ(main.DisabledMenuItems(), mainGrayed);

    // Covered, the selection window's own handlers are inert: exit, navigation, jumps, 1020.
    for (int id : {1013, kFirst, kBack, kAhead, kLast, kBack200, 1020}) {
      // Calls the handler directly, because the covered window is no longer the top one. A handler
      // that still worked would show below: 1013 would change the window count or the view state,
      // 1020 could open a fourth window, and the others would move the selection.
      selectWindow->OnCommand(id);
    }
    program.desktop().Update();
    EXPECT_EQ(Selected(), selected);
    EXPECT_EQ(program.desktop().Windows().size(), 3u);
    EXPECT_EQ(program.selection().ViewState, c.followOnState);

    Press(1017);
    // Compares addresses: the same window object must come back to the top, not a new one with the
    // same caption.
    EXPECT_EQ(&program.Top(), selectWindow);
    EXPECT_EQ(program.selection().ViewState, viewState);
    EXPECT_TRUE(selectWindow->DisabledMenuItems().empty());
    EXPECT_EQ(Selected(), selected);
    EXPECT_EQ(program.selection().SelectedDateText, DateText(program.app().history(), selected));
    const auto [r, col] = CellOfDay(selected, DrawDate(program.app().history(), selected).day);
    EXPECT_TRUE(BoxIsRed(r, col));  // repainted with the selection it had
    // Closing the follow-on window frees the selection window's items, but the main window's stay
    // gray until button 1013 closes the selection window too.
    EXPECT_EQ(main.DisabledMenuItems(), mainGrayed);
    Press(1013);
    EXPECT_EQ(program.selection().ViewState, 0);
    EXPECT_TRUE(main.DisabledMenuItems().empty());
  }
}

}  // namespace
}  // namespace lumora
