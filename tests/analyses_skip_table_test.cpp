// The skipping habit table: the gap tally by period, and a redraw that leaves no trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "analyses/analysis_view.h"
#include "analyses/skip_table.h"
#include "tests/analyses_fixture.h"
#include "tests/support/allocation_counter.h"

namespace lumora {
namespace {

using fixture::Screen;

constexpr int kTested = 7;
constexpr int kDraws = 300;  // the newest draw is 299

struct TallyCase {
  const char* name;
  std::vector<int> drawings;  // draws that hold the tested number
  int period;
  std::map<int, int> counts;  // the cells that are not 0
};

class SkipTallyTest : public ::testing::TestWithParam<TallyCase> {};

TEST_P(SkipTallyTest, Counts) {
  const TallyCase& c = GetParam();
  fixture::Fixture world =
      fixture::HistoryWith(fixture::DrawsWithNumberAt(kDraws, kTested, c.drawings));
  const SkipTally tally = ComputeSkipTable(world.history, kTested, c.period);
  std::map<int, int> counts;
  for (int gap = 0; gap < kSkipCells; ++gap) {
    if (tally.SkipCount[gap] != 0) counts[gap] = tally.SkipCount[gap];
  }
  EXPECT_EQ(counts, c.counts);
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, SkipTallyTest,
    ::testing::Values(
        // Drawn in the newest draw: no open gap.
        TallyCase{"DrawnInTheNewestDraw", {250, 280, 299}, 1, {{99, 1}, {29, 1}, {18, 1}}},
        // Two consecutive draws: a gap of 0; the open gap of 98 draws since.
        TallyCase{"ConsecutiveDraws", {200, 201}, 1, {{99, 1}, {0, 1}, {98, 1}}},
        // Since the first draw: a drawing in draw 0 is left out, the next gap counts.
        TallyCase{"AllDrawsLeaveOutDrawZero", {0, 10}, 6, {{9, 1}, {99, 1}}},
        TallyCase{"AllDrawsCountAFirstDrawingInDrawK", {7}, 6, {{7, 1}, {99, 1}}},
        // Last drawn 40 draws ago, period of 15 draws: only the open gap.
        TallyCase{"ThreeWeeksOnlyTheOpenGap", {100, 259}, 5, {{40, 1}}},
        // A gap that ends in the period is measured from a drawing before it.
        TallyCase{"GapFromBeforeThePeriod", {200, 280}, 4, {{79, 1}, {19, 1}}},
        TallyCase{"NeverDrawn", {}, 1, {{99, 1}}},
        TallyCase{"GapOf98", {98, 299}, 6, {{98, 1}, {99, 1}}},
        TallyCase{"GapOf99", {99, 299}, 6, {{99, 2}}}),
    [](const ::testing::TestParamInfo<TallyCase>& info) { return info.param.name; });

TEST(SkipTableTest, PlaceholderCountsAsADrawWithoutTheNumber) {
  std::vector<Draw> draws = fixture::DrawsWithNumberAt(kDraws, kTested, {290, 299});
  draws[295] = Draw{};
  fixture::Fixture world = fixture::HistoryWith(draws);
  EXPECT_EQ(ComputeSkipTable(world.history, kTested, 5).SkipCount[8], 1);
}

// Paints the whole window, then redraws it as the number and period commands would.
struct SkipWindow {
  explicit SkipWindow(fixture::Fixture& world) : world(world) {}
  void Paint(int number, int period) {
    world.selection.TestedNumber = static_cast<std::int16_t>(number);
    world.selection.PeriodIndex = static_cast<std::int16_t>(period);
    AnalysisContext context = world.Context();
    view->Paint(window.canvas, context);
  }
  void Redraw(int number, int period) {
    world.selection.TestedNumber = static_cast<std::int16_t>(number);
    world.selection.PeriodIndex = static_cast<std::int16_t>(period);
    // The redraw takes the window's Canvas outside a paint: fresh colours.
    Canvas canvas(window.surface, 0, 0, window.surface.Bounds());
    AnalysisContext context = world.Context();
    view->Redraw(canvas, context);
  }
  fixture::Fixture& world;
  std::unique_ptr<AnalysisView> view = MakeSkipTableView();
  Screen window;
};

// Every change of period, and of number, gives the picture a fresh window shows for the new
// choice: no old title, draw count or cell value remains.
TEST(SkipTableTest, RedrawLeavesNoTraceOfTheOldTable) {
  fixture::Fixture world = fixture::HistoryWith(fixture::BuiltInCycled(kMaxDrawCount));
  struct Choice {
    int number, period;
  };
  std::vector<Choice> choices;
  for (int period = 1; period <= 6; ++period) choices.push_back({kTested, period});
  for (int number : {1, 16, 35}) choices.push_back({number, 6});
  for (int number : {1, 16, 35}) choices.push_back({number, 5});

  for (const Choice& from : choices) {
    for (const Choice& to : choices) {
      SkipWindow redrawn(world);
      redrawn.Paint(from.number, from.period);
      redrawn.Redraw(to.number, to.period);
      SkipWindow fresh(world);
      fresh.Paint(to.number, to.period);
      const Rect trace = fixture::DifferenceBox(redrawn.window.surface, fresh.window.surface);
      ASSERT_TRUE(trace.Empty()) << "trace in x " << trace.left << ".." << trace.right - 1 << ", y "
                                 << trace.top << ".." << trace.bottom - 1 << " after "
                                 << from.number << "/" << from.period << " -> " << to.number << "/"
                                 << to.period;
    }
  }
}

// The largest archive with counts of four and five digits: 31 stands in nearly every draw
// (gap 0), 5, 6 and 7 in every 20th, 10th and 30th draw (gaps 19, 9 and 29, in the last
// column, beside the heavy rule); 8 is drawn rarely, so its counts are small.
fixture::Fixture LongCountsHistory() {
  std::vector<Draw> draws = fixture::FillerDraws(kMaxDrawCount);
  for (int i = 0; i < kMaxDrawCount; ++i) {
    Draw& draw = draws[static_cast<std::size_t>(i)];
    if (i % 20 == 0) draw[0] = 5;
    if (i % 10 == 0) draw[1] = 6;
    if (i % 30 == 0) draw[2] = 7;
    if (i % 997 == 0) draw[3] = 8;
  }
  return fixture::HistoryWith(draws);
}

// A count of four or five digits is wiped whole when a smaller one replaces it.
TEST(SkipTableTest, RedrawFromALongCountLeavesNoTrace) {
  fixture::Fixture world = LongCountsHistory();
  ASSERT_GE(ComputeSkipTable(world.history, 31, 6).SkipCount[0], 10000);
  ASSERT_GE(ComputeSkipTable(world.history, 5, 6).SkipCount[19], 1000);
  ASSERT_GE(ComputeSkipTable(world.history, 6, 6).SkipCount[9], 1000);
  for (int from : {31, 5, 6, 7}) {
    for (int to : {8, 7}) {
      if (from == to) continue;
      SkipWindow redrawn(world);
      redrawn.Paint(from, 6);
      redrawn.Redraw(to, 6);
      SkipWindow fresh(world);
      fresh.Paint(to, 6);
      const Rect trace = fixture::DifferenceBox(redrawn.window.surface, fresh.window.surface);
      EXPECT_TRUE(trace.Empty()) << "trace in x " << trace.left << ".." << trace.right - 1 << ", y "
                                 << trace.top << ".." << trace.bottom - 1 << " after " << from
                                 << " -> " << to;
    }
  }
}

// Every digit of a long count stands inside its cell's room, apart from its neighbours.
TEST(SkipTableTest, LongCountsShowEveryDigitInsideTheRules) {
  fixture::Fixture world = LongCountsHistory();
  struct Cell {
    int number, gap;
  };
  for (const Cell cell : {Cell{31, 0}, Cell{5, 19}, Cell{6, 9}, Cell{7, 29}}) {
    const int count = ComputeSkipTable(world.history, cell.number, 6).SkipCount[cell.gap];
    const int digits = static_cast<int>(std::to_string(count).size());
    SkipWindow window(world);
    window.Paint(cell.number, 6);
    const int column = cell.gap % 10;
    const int y = 30 * (cell.gap / 10) + 70;
    const int roomLeft = 40 * column + 141;
    const int roomRight = column == 9 ? 537 : 40 * column + 179;
    // Runs of columns with purple ink: one per digit at the font's advance; five digits stand
    // one pixel closer, where a "4" may touch the digit before it, and still span them all.
    int runs = 0, firstInk = roomRight, lastInk = roomLeft;
    bool inRun = false;
    for (int x = roomLeft - 2; x < roomRight + 2; ++x) {  // the room and its rules
      const bool ink = window.window.CountIn({x, y, x + 1, y + kLineHeight}, palette::Purple) > 0;
      if (ink && (x < roomLeft || x >= roomRight)) ADD_FAILURE() << "ink at x " << x;
      if (ink) {
        firstInk = std::min(firstInk, x);
        lastInk = std::max(lastInk, x);
      }
      runs += ink && !inRun;
      inRun = ink;
    }
    if (digits == 4) {
      EXPECT_EQ(runs, digits) << count << " of " << cell.number;
    }
    EXPECT_GE(lastInk - firstInk + 1, digits * 7 - 2) << count << " of " << cell.number;
  }
}

TEST(SkipTableTest, DrawCountStandsBeforeTheTitleOnlySinceTheFirstDraw) {
  fixture::Fixture world = fixture::HistoryWith(BuiltInDraws());
  const Rect countArea{200, 7, 240, 7 + kLineHeight};
  SkipWindow window(world);
  window.Paint(kTested, 6);
  EXPECT_GT(window.window.CountIn(countArea, palette::Yellow), 0);
  Screen expected;
  expected.canvas.SetBackColour(palette::LightGrey);
  expected.canvas.SetTextColour(palette::Yellow);
  expected.canvas.DrawText(200, 7, "1053");
  for (int y = 7; y < 7 + kLineHeight; ++y) {
    for (int x = 200; x < 200 + expected.canvas.TextWidth("1053"); ++x) {
      ASSERT_EQ(window.window.At(x, y), expected.At(x, y)) << x << "," << y;
    }
  }

  window.Redraw(kTested, 1);
  EXPECT_EQ(window.window.CountIn(countArea, palette::Yellow), 0);
}

void ExpectRulesWhole(fixture::Fixture& world, int first, int second);

// The wipes of the cells stay inside them: every rule and heading of the empty table is still
// whole once the values of the fullest period are written, and written again over other values.
TEST(SkipTableTest, ValuesLeaveEveryRuleAndHeadingWhole) {
  fixture::Fixture builtIn = fixture::HistoryWith(BuiltInDraws());
  fixture::Fixture longCounts = LongCountsHistory();
  struct Case {
    fixture::Fixture* world;
    int first, second;
  };
  for (const Case c :
       {Case{&builtIn, kTested, kTested + 1}, Case{&longCounts, 31, 5}, Case{&longCounts, 6, 7}}) {
    SCOPED_TRACE(c.first);
    ExpectRulesWhole(*c.world, c.first, c.second);
  }
}

void ExpectRulesWhole(fixture::Fixture& world, int first, int second) {
  Screen empty;
  PaintEmptySkipTable(empty.canvas);
  SkipWindow window(world);
  window.Paint(first, 6);
  window.Redraw(second, 6);
  int kept = 0;
  for (int y = 28; y < 368; ++y) {
    for (int x = 94; x < 544; ++x) {
      const Colour before = empty.At(x, y);
      if (before == palette::LightGrey) continue;
      ASSERT_EQ(window.window.At(x, y), before) << x << "," << y;
      ++kept;
    }
  }
  EXPECT_GT(kept, 9 * 2 * 300);  // the blue rules alone
}

TEST(SkipTableTest, CountsStandInTheirCells) {
  fixture::Fixture world = fixture::HistoryWith(BuiltInDraws());
  const SkipTally tally = ComputeSkipTable(world.history, kTested, 6);
  SkipWindow window(world);
  window.Paint(kTested, 6);
  for (int gap = 0; gap < kSkipCells; ++gap) {
    const int x = 40 * (gap % 10) + 147;
    const int y = 30 * (gap / 10) + 70;
    const int purple = window.window.CountIn({x, y, x + 25, y + kLineHeight}, palette::Purple);
    EXPECT_EQ(purple > 0, tally.SkipCount[gap] > 0) << gap;
  }
}

TEST(SkipTableTest, PaintAndRedrawAllocateNothing) {
  fixture::Fixture world = fixture::HistoryWith(BuiltInDraws());
  SkipWindow window(world);
  window.Paint(kTested, 1);
  EXPECT_EQ(testing::AllocationsDuring([&] {
              window.Paint(kTested, 6);
              window.Redraw(kTested, 2);
            }),
            0);
}

}  // namespace
}  // namespace lumora
