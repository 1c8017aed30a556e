// The archive windows and the ticket, reached through the main window and the date selections
// of the whole program on the headless backend: their pictures and their controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "analyses/frequency_chart.h"
#include "analyses/skip_table.h"
#include "analyses/trend_graph.h"
#include "history/calendar.h"
#include "support/headless_program.h"

namespace lumora {
namespace {

using testing::HeadlessProgram;
using testing::TempDataDir;

constexpr int kOpenFrequencyChart = 1004, kOpenTrend = 1007, kOpenSkipTable = 1008;
constexpr int kOpenRandom = 1009;
// There are two ways out: 1017 leads from a follow-on window back to its date selection, and 1013
// from there to the main window. Leaving a chart or trend graph completely takes both, in that
// order.
constexpr int kOpenFollowOn = 1020, kFirstDraw = 1025, kFollowOnExit = 1017, kExit = 1013;
constexpr int kNumberDown = 1015, kNumberUp = 1016, kNewTicket = 1019;

// The column probed for number n, 16 pixels apart: 65 for number 1 and 609 for number 35.
constexpr int BarX(int n) { return 16 * n + 49; }

// Finds the top of each bar by two pixels: the highest row must be purple and the one above it
// must not. A height of 331 puts the top at row 25. A height of 0 still expects purple at row 355,
// the same row as for a height of 1.
void ExpectBars(HeadlessProgram& program, const FrequencyChart& chart) {
  for (int n = 1; n <= kNumbers; ++n) {
    const int height = chart.BarHeight[n];
    const int highest = height == 0 ? 355 : 356 - height;
    EXPECT_EQ(program.Pixel(BarX(n), highest), palette::Purple) << n;
    EXPECT_NE(program.Pixel(BarX(n), highest - 1), palette::Purple) << n;
  }
}

TEST(ArchiveWindows, FrequencyChartUpToTheNewestAndTheFirstDraw) {
  TempDataDir dir;
  HeadlessProgram program(dir.path());
  program.Button(kOpenFrequencyChart);
  program.Button(kOpenFollowOn);
  EXPECT_EQ(program.selection().ViewState, 11);
  EXPECT_TRUE(
      program.ShowsText(51, 415, SelectedRangeText(program.app().history(), 1052), palette::Blue));
  EXPECT_TRUE(program.selection().SelectedRangeText.ends_with("(1053 Draws)"));
  EXPECT_TRUE(program.ShowsText(51, 395, "Friday October 11, 1991", palette::Blue));
  // Draw indexes count from 0, so 1052 is the newest of the 1053 draws.
  ExpectBars(program, ComputeFrequencyChart(program.app().history(), 1052));

  program.Button(kFollowOnExit);
  EXPECT_EQ(program.selection().ViewState, 5);
  program.Button(kFirstDraw);
  program.Button(kOpenFollowOn);
  EXPECT_TRUE(
      program.ShowsText(51, 415, SelectedRangeText(program.app().history(), 0), palette::Blue));
  const FrequencyChart first = ComputeFrequencyChart(program.app().history(), 0);
  int full = 0;
  // Adds one for each bar of the full height 331. Up to draw 0 only a single draw is counted, so
  // exactly its five numbers reach that height.
  for (int n = 1; n <= kNumbers; ++n) full += first.BarHeight[n] == 331;
  EXPECT_EQ(full, 5);
  ExpectBars(program, first);
  EXPECT_TRUE(program.ShowsText(3, 16, "   1", palette::Purple));
}

TEST(ArchiveWindows, TrendGraphFromTheFirstDrawFollowsTheTestedNumber) {
  TempDataDir dir;
  HeadlessProgram program(dir.path());
  program.Button(kOpenTrend);
  program.Button(kOpenFollowOn);
  EXPECT_EQ(program.selection().ViewState, 12);
  EXPECT_TRUE(program.ShowsText(10, 5, "600  Draws", palette::Purple));
  EXPECT_TRUE(program.ShowsText(140, 5, "Friday October 11, 1991", palette::Purple));
  const TrendGraph graph = ComputeTrendGraph(program.app().history(), 0, 1);
  // The graph covers 600 draws including its first, so a start at 0 ends at 599.
  EXPECT_EQ(graph.EndDraw, 599);
  EXPECT_TRUE(program.ShowsText(140, 20, graph.EndDate(), palette::Purple));
  EXPECT_TRUE(program.ShowsText(610, 5, " 1", palette::Blue));

  // The tested number starts at 1, so one step down wraps to 35.
  program.Button(kNumberDown);
  EXPECT_EQ(program.selection().TestedNumber, 35);
  EXPECT_TRUE(program.ShowsText(610, 5, "35", palette::Blue));
  // The new number's line, and the range and dates as they were.
  const TrendGraph graph35 = ComputeTrendGraph(program.app().history(), 0, 35);
  // The first column, one inside and the last; draw i of the graph stands at x 8 + i, so these are
  // 8, 108 and 607.
  for (int i : {0, 100, 599}) {
    EXPECT_EQ(program.Pixel(8 + i, graph35.Levels[i]), palette::Red) << i;
  }
  EXPECT_TRUE(program.ShowsText(10, 5, "600  Draws", palette::Purple));

  program.Menu(617);
  EXPECT_TRUE(program.ShowsText(610, 5, "17", palette::Blue));
  program.Button(kFollowOnExit);
  EXPECT_EQ(program.selection().ViewState, 8);
}

TEST(ArchiveWindows, SkipTableCommandsRedrawOnlyTheTableAndLeaveNoTrace) {
  TempDataDir dir;
  HeadlessProgram program(dir.path());
  program.Button(kOpenSkipTable);
  EXPECT_EQ(program.selection().PeriodIndex, 1);
  // A copy of the picture as first opened, to which the later states are compared pixel by pixel.
  const std::vector<std::uint32_t> year = program.DrawingArea();

  program.Menu(106);
  EXPECT_EQ(program.selection().PeriodIndex, 6);
  EXPECT_TRUE(program.ShowsText(200, 7, "1053", palette::Yellow));
  EXPECT_TRUE(program.ShowsText(240, 7, "  Draws since October 11, 1991", palette::Blue));
  // Going back from the longer period must give the first picture exactly; any rest of the text
  // written for period 6 would show up as a difference.
  program.Menu(101);
  EXPECT_EQ(program.DrawingArea(), year);

  program.Button(kNumberDown);
  EXPECT_EQ(program.selection().TestedNumber, 35);
  EXPECT_TRUE(program.ShowsText(610, 7, "35  ", palette::Yellow));
  // The step down went from 1 to 35, and this one wraps back to 1, so the picture must match
  // again.
  program.Button(kNumberUp);
  EXPECT_EQ(program.DrawingArea(), year);

  program.Button(kExit);
  EXPECT_EQ(program.selection().ViewState, 0);
}

TEST(ArchiveWindows, RandomTicketIsSortedAndShownSmallestOnYellow) {
  TempDataDir dir;
  HeadlessProgram program(dir.path());
  program.Button(kOpenRandom);
  // The first round checks the ticket the window opens on, the later ones the tickets made by the
  // button.
  for (int press = 0; press < 3; ++press) {
    const auto& ticket = program.selection().RandomSet;
    EXPECT_TRUE(std::is_sorted(ticket.begin(), ticket.end()));
    // In a sorted range equal numbers are neighbours, so finding no equal pair means that all five
    // differ.
    EXPECT_EQ(std::adjacent_find(ticket.begin(), ticket.end()), ticket.end());
    EXPECT_GE(ticket.front(), 1);
    EXPECT_LE(ticket.back(), 35);
    EXPECT_EQ(program.Pixel(18, 95), palette::Yellow);
    EXPECT_EQ(program.Pixel(498, 95), palette::Red);
    program.Button(kNewTicket);
  }
}

// A history imported in place of the built-in one: the windows count what it holds.
TEST(ArchiveWindows, ImportedHistory) {
  TempDataDir dir;
  {
    // The store lives only in this block, so it is destroyed before the program below opens the
    // same directory.
    const std::vector<Draw> builtIn = BuiltInDraws();
    std::vector<Draw> draws;
    // Steps through the built-in draws by 7 and wraps at their end: with 1053 draws, i = 150 takes
    // draw 1050 and i = 151 takes draw 4. As 7 does not divide 1053, every draw is used before one
    // repeats.
    for (int i = 0; i < 2000; ++i) draws.push_back(builtIn[(i * 7) % builtIn.size()]);
    Result<HistoryStore> store = HistoryStore::Open(dir.path());
    ASSERT_TRUE(store.ok());
    ASSERT_TRUE(store.value().ReplaceAll(BuiltInScheduleGame(draws)).ok());
  }
  HeadlessProgram program(dir.path());
  program.Button(kOpenFrequencyChart);
  program.Button(kOpenFollowOn);
  EXPECT_TRUE(program.selection().SelectedRangeText.ends_with("(2000 Draws)"));
  ExpectBars(program, ComputeFrequencyChart(program.app().history(), 1999));
  program.Button(kFollowOnExit);
  program.Button(kExit);

  program.Button(kOpenSkipTable);
  program.Menu(106);
  EXPECT_TRUE(program.ShowsText(200, 7, "2000", palette::Yellow));
  // Number 1 and period 6 are what the window shows now: the number was not changed, and menu item
  // 106 chose the period.
  const SkipTally tally = ComputeSkipTable(program.app().history(), 1, 6);
  for (int gap = 0; gap < kSkipCells; ++gap) {
    // The cells stand ten to a row, 40 pixels apart across and 30 down. Gap 23 is column 3 of row
    // 2, so its text starts at (267, 130).
    const int x = 40 * (gap % 10) + 147;
    const int y = 30 * (gap / 10) + 70;
    // Compares only whether there is purple ink in the cell: a count of zero must leave the cell
    // without it, and any other count must show some.
    EXPECT_EQ(program.CountPixels(x, y, x + 25, y + kLineHeight, palette::Purple) > 0,
              tally.SkipCount[gap] > 0)
        << gap;
  }
}

}  // namespace
}  // namespace lumora
