// The five windows of the past year, opened from the main window of the whole program on the
// headless backend with the built-in history: their charts, buttons, menus and clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "analyses/conjunction.h"
#include "analyses/frequency.h"
#include "analyses/overdue.h"
#include "analyses/regression.h"
#include "analyses/year_chart.h"
#include "support/headless_program.h"

namespace lumora {
namespace {

using testing::HeadlessProgram;
using testing::TempDataDir;

// Windows are opened by their main-window buttons, and what they paint is compared with the result
// of the matching Compute function on the program's own year table. Clicks, menus and buttons act
// through the shared selection, whose TestedNumber, PeriodIndex and ViewState are read back beside
// the pixels. The fixture gives each of its tests a new program on a new folder. The last test
// stands apart from it, because its altered history must be stored before the program starts.
constexpr int kOpenFrequency = 1000, kOpenRegression = 1001, kOpenConjunction = 1002;
constexpr int kOpenOverdue = 1003, kOpenPatterns = 1005;
constexpr int kYear = 717, kSixWeeks = 720, kThreeWeeks = 721;
constexpr int kNumberUp = 1016, kExit = 1013;

class YearWindows : public ::testing::Test {
 protected:
  TempDataDir dir;
  // Built from dir, so it has to be declared after it.
  HeadlessProgram program{dir.path()};

  // The bar's top pixel is `colour` and the one above it is not; a stub is the foot alone.
  void ExpectBar(int n, int height, Colour colour) {
    // The first coloured pixel lies one below BarTop, or at the foot, y = 355, when the height is
    // 0. Testing the pixel above as well catches a bar that is too tall, not just one that is too
    // short.
    const int top = BarTop(height);
    const int highest = height == 0 ? 355 : top + 1;
    EXPECT_EQ(program.Pixel(BarX(n), highest), colour) << n;
    EXPECT_NE(program.Pixel(BarX(n), highest - 1), colour) << n;
  }
};

TEST_F(YearWindows, FrequencyAnalyzerBarsAndPeriods) {
  program.Button(kOpenFrequency);
  EXPECT_TRUE(program.ShowsText(450, 5, "Past Year - 260 Draws", palette::DarkRed));
  const FrequencyResult year = ComputeFrequency(program.app().table(), 1);
  for (int n = 1; n <= kNumbers; ++n) ExpectBar(n, year.barHeight[n], palette::Purple);
  // The year's picture is kept, so that going to three weeks and back must restore it pixel for
  // pixel, with nothing left of the shorter period.
  const std::vector<std::uint32_t> first = program.DrawingArea();

  program.Button(kThreeWeeks);
  // The period buttons' ids run with the index: 721 - 716 = 5 here, and 717 - 716 = 1 for the
  // year, the period passed to ComputeFrequency above.
  EXPECT_EQ(program.selection().PeriodIndex, 5);
  EXPECT_TRUE(program.ShowsText(450, 5, "Past 3 Weeks - 15 Draws", palette::DarkRed));
  program.Button(kYear);
  EXPECT_EQ(program.DrawingArea(), first);

  program.Button(kExit);
  EXPECT_EQ(program.selection().ViewState, 0);
}

TEST_F(YearWindows, RegressionAnalyzerFollowsTheTestedNumber) {
  program.Button(kOpenRegression);
  // The menu command is 600 plus the number, so 617 chooses 17.
  program.Menu(617);
  EXPECT_EQ(program.selection().TestedNumber, 17);
  EXPECT_TRUE(program.ShowsText(610, 3, "17", palette::Yellow));
  const RegressionResult r = ComputeRegression(program.app().table(), 17);
  EXPECT_TRUE(program.ShowsText(205, 18, r.periods[1].regFactorText.View(), palette::Blue));
  EXPECT_TRUE(program.ShowsText(510, 78, r.periods[5].frequencyText.View(), palette::Magenta));
  // Five of 35 numbers are drawn, and 5 / 35 is 14.29%.
  EXPECT_TRUE(program.ShowsText(570, 48, "{14.29%}", Colour{127, 127, 127}));
  // Draws are 2 pixels apart, with row 1 at x = 60. Comparing with hit checks both ways: a mark
  // where 17 was drawn and none where it was not.
  for (int row = 1; row <= kRingSize; ++row) {
    const bool hit = DrawHolds(program.app().table()[row], 17);
    EXPECT_EQ(program.Pixel(2 * row + 58, 200) == palette::Purple, hit) << row;
  }

  // From 35, the highest number, one step up wraps round to 1.
  program.Menu(635);
  program.Button(kNumberUp);
  EXPECT_EQ(program.selection().TestedNumber, 1);
  EXPECT_TRUE(program.ShowsText(610, 3, " 1", palette::Yellow));
}

TEST_F(YearWindows, ConjunctionAnalyzerChoosesByClick) {
  program.Button(kOpenConjunction);
  program.ClientClick(BarX(9), 200);
  EXPECT_EQ(program.selection().TestedNumber, 9);
  const ConjunctionResult r = ComputeConjunction(program.app().table(), 1, 9);
  EXPECT_TRUE(program.ShowsText(480, 5, " 9", palette::Yellow));
  EXPECT_TRUE(program.ShowsText(558, 5, RightAligned(r.DrawnCount, 3).View(), palette::Yellow));
  EXPECT_TRUE(program.ShowsText(590, 5, "Times", palette::Purple));
  // y = 355 is where even a bar of height 0 shows its stub, so grey there means that nothing was
  // drawn.
  EXPECT_EQ(program.Pixel(BarX(9), 355), palette::LightGrey);  // no bar for the chosen number
  // Glyphs cover just part of the label's box, so it is enough that some pixels have the colour.
  EXPECT_GT(program.CountPixels(LabelX(9), 376, LabelX(9) + 10, 390, palette::Yellow), 0);
  EXPECT_GT(program.CountPixels(LabelX(8), 376, LabelX(8) + 10, 390, palette::DarkRed), 0);

  // A click at x = 617 hits no number's column, and neither it nor the change of period may alter
  // the choice.
  program.ClientClick(617, 200);
  program.Button(kSixWeeks);
  EXPECT_EQ(program.selection().TestedNumber, 9);
  EXPECT_TRUE(program.ShowsText(230, 5, "Past 6 Weeks - 30 Draws", palette::DarkRed));
}

TEST_F(YearWindows, OverdueChartBarsMatchTheRatings) {
  program.Button(kOpenOverdue);
  const OverdueResult r = ComputeOverdue(program.app().table());
  for (int n = 1; n <= kNumbers; ++n) ExpectBar(n, r.barHeight[n], palette::DarkRed);
  EXPECT_TRUE(program.ShowsText(18, 17, "10", palette::DarkBlue));
  EXPECT_TRUE(program.ShowsText(18, 347, " 0", palette::DarkBlue));
}

TEST_F(YearWindows, PatternsIndicatesTheClickedRow) {
  program.Button(kOpenPatterns);
  // Number n has its row at y = 9n + 30, so 12 is at 138. The x plays no part in the choice.
  program.ClientClick(5, 9 * 12 + 30);  // far left of the marks, on number 12's row
  EXPECT_EQ(program.selection().TestedNumber, 12);
  EXPECT_TRUE(program.ShowsText(563, 10, "12 ", palette::Yellow));
  for (int row = 1; row <= kRingSize; ++row) {
    const bool hit = DrawHolds(program.app().table()[row], 12);
    EXPECT_EQ(program.Pixel(2 * row + 57, 9 * 12 + 30), hit ? palette::Yellow : palette::LightGrey)
        << row;
  }
  // y = 33 is above number 1's row at 39, so the choice stays at 12.
  program.ClientClick(300, 33);
  EXPECT_EQ(program.selection().TestedNumber, 12);
  program.ClientClick(300, 9 * 7 + 30);
  EXPECT_TRUE(program.ShowsText(563, 10, " 7 ", palette::Yellow));
  // After 7 is chosen, the strip around row 12 must have lost its yellow marks.
  EXPECT_EQ(program.CountPixels(59, 9 * 12 + 28, 578, 9 * 12 + 34, palette::Yellow), 0);
}

// Number 1 drawn in the last 12 draws only: the fitted line of the past 3 months runs from
// y = 471, below the window, up to the newest draw, across the strip under the buttons and the
// bottom of the frame.
TEST(RegressionRepaint, SteepLineLeavesNothingARepaintCannotDrawAgain) {
  TempDataDir dir;
  {
    std::vector<Draw> draws = BuiltInDraws();
    const int count = static_cast<int>(draws.size());
    for (int i = 0; i < count; ++i) {
      Draw& draw = draws[static_cast<std::size_t>(i)];
      const bool keep = i >= count - 12;
      for (std::uint8_t& n : draw) {
        // 0 marks a place to be refilled below.
        if (n == 1 && !keep) n = 0;
      }
      // The numbers are sorted, so this replaces the smallest.
      if (keep && !DrawHolds(draw, 1)) draw[0] = 1;
      std::uint8_t free = 2;  // five different numbers again
      for (std::uint8_t& n : draw) {
        if (n != 0) continue;
        while (DrawHolds(draw, free)) ++free;
        n = free;
      }
      std::sort(draw.begin(), draw.end());
    }
    // The store lives in this block alone, so it is closed before the program opens the same
    // folder.
    Result<HistoryStore> store = HistoryStore::Open(dir.path());
    ASSERT_TRUE(store.ok());
    ASSERT_TRUE(store.value().ReplaceAll(BuiltInScheduleGame(draws)).ok());
  }
  HeadlessProgram program(dir.path());
  // Takes the whole screen and not just the drawing area, because the line also crosses pixels
  // outside it.
  auto screen = [&] {
    program.desktop().Update();
    return program.desktop().Screen().Pixels();
  };
  // The steep line belongs to number 1, so the window has to open on it.
  ASSERT_EQ(program.selection().TestedNumber, 1);
  program.Button(kOpenRegression);
  const std::vector<std::uint32_t> steepFirst = screen();
  // Number 2 is painted over the steep line first, and then, after closing and reopening, on a new
  // window. Equal pictures mean that no pixel of the line survived the repaint.
  program.Menu(602);
  const std::vector<std::uint32_t> repainted = screen();
  program.Button(kExit);
  program.Button(kOpenRegression);
  EXPECT_EQ(program.selection().TestedNumber, 2);
  EXPECT_EQ(screen(), repainted) << "a repaint after the steep line differs from a first paint";
  program.Menu(601);
  EXPECT_EQ(screen(), steepFirst) << "a repaint of the steep line differs from its first paint";
}

}  // namespace
}  // namespace lumora
