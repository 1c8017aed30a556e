// Conjunction analysis: pair counts, the scale, clicks that choose the number, and the chart.
#include <gtest/gtest.h>

#include "analyses/analysis_view.h"
#include "analyses/conjunction.h"
#include "analyses/year_chart.h"
#include "tests/analyses_fixture.h"

namespace lumora {
namespace {

// Number 1 drawn in the last 20 draws with companions 2..35 drawn alongside it 2..9 times;
// before those, draws without 1.
YearTable TableWithCompanions() {
  YearTable table = fixture::TableWithout(1);
  // SetCounts spreads these over draws 241..260, and 20 draws have 100 places: 20 + 9 + 2 + 69 =
  // 100. Number 1 takes one place in each draw, which leaves 80 for its companions. Whoever
  // changes one count must balance it with another.
  fixture::Counts counts{};
  counts[1] = 20;
  counts[2] = 9;
  counts[3] = 2;
  for (int n = 4; n <= kNumbers; ++n) counts[n] = n <= 8 ? 3 : 2;  // 5 x 3 + 27 x 2 = 69
  fixture::SetCounts(table, 241, 260, counts);
  return table;
}

TEST(ConjunctionCounting, CompanionsFromTwoToNine) {
  // The second argument is the period index and the third the number whose companions are counted.
  const ConjunctionResult r = ComputeConjunction(TableWithCompanions(), 1, 1);
  EXPECT_EQ(r.DrawnCount, 20);
  // A number is not its own companion, so its entry stays 0 although it was drawn 20 times.
  EXPECT_EQ(r.PairCount[1], 0);
  EXPECT_EQ(r.PairCount[2], 9);
  EXPECT_EQ(r.PairCount[3], 2);
  EXPECT_EQ(r.Highest, 9);
  EXPECT_EQ(r.Lowest, 2);
  // The scale is pixels per count above the lowest: 317 / (9 - 2) = 45 in whole numbers.
  EXPECT_EQ(r.BarScale, 45);
  EXPECT_EQ(r.LabelEvery, 1);
  ASSERT_EQ(r.markCount, 7);  // 45..315 labelled 3..9; the loop ends at 360
  for (int k = 1; k <= 7; ++k) {
    EXPECT_EQ(r.marks[k - 1].height, 45 * k);
    EXPECT_EQ(r.marks[k - 1].value, 2 + k);
  }
  // Heights start from the lowest count, not from zero: (9 - 2) x 45 = 315 for number 2 and (2 -
  // 2) x 45 = 0 for number 3.
  EXPECT_EQ(r.barHeight[2], 315);
  EXPECT_EQ(r.barHeight[3], 0);
}

TEST(ConjunctionCounting, OnlyThePeriodsDrawsCount) {
  // Of the 20 draws with 1, the last 15 lie in the three weeks.
  const ConjunctionResult r = ComputeConjunction(TableWithCompanions(), 5, 1);
  // Three weeks are the last 15 draws, 246..260, and number 1 is in each of them.
  EXPECT_EQ(r.DrawnCount, 15);
  const ConjunctionResult other = ComputeConjunction(TableWithCompanions(), 1, 2);
  // A pair counts the same from either side: 1 beside 2 gives the 9 that 2 beside 1 gave above.
  EXPECT_EQ(other.PairCount[1], 9);
}

TEST(ConjunctionCounting, NumberNeverDrawnLeavesOnlyStubs) {
  const ConjunctionResult r = ComputeConjunction(fixture::TableWithout(12), 1, 12);
  EXPECT_EQ(r.DrawnCount, 0);
  // No pair exists, yet the highest is 1 and not 0. That keeps a spread of 1 to divide by, so the
  // scale is 317 / 1 and its single mark stands at the full 317 pixels.
  EXPECT_EQ(r.Highest, 1);
  EXPECT_EQ(r.Lowest, 0);
  EXPECT_EQ(r.BarScale, 317);
  ASSERT_EQ(r.markCount, 1);
  EXPECT_EQ(r.marks[0].height, 317);
  EXPECT_EQ(r.marks[0].value, 1);
  for (int n = 1; n <= kNumbers; ++n) EXPECT_EQ(r.barHeight[n], 0);
}

TEST(ConjunctionCounting, AllCompanionsEquallyOftenDrawsStubs) {
  // 17 draws with 1, each of the other 34 numbers twice beside it: no spread to divide by.
  YearTable table = fixture::TableWithout(1);
  // The counts fill the draws exactly: 17 + 34 x 2 = 85 places, five in each of the 17 draws
  // 244..260.
  fixture::Counts counts{};
  counts[1] = 17;
  for (int n = 2; n <= kNumbers; ++n) counts[n] = 2;
  fixture::SetCounts(table, 244, 260, counts);
  const ConjunctionResult r = ComputeConjunction(table, 1, 1);
  EXPECT_EQ(r.Highest, 2);
  EXPECT_EQ(r.Lowest, 2);
  // With highest and lowest both 2 the scale is the same 317 as for a spread of 1, and the only
  // mark is labelled one above the lowest, 3.
  EXPECT_EQ(r.BarScale, 317);
  for (int n = 2; n <= kNumbers; ++n) EXPECT_EQ(r.barHeight[n], 0);
  ASSERT_EQ(r.markCount, 1);
  EXPECT_EQ(r.marks[0].value, 3);
}

// The cases sit on both sides of each edge. Accepted clicks have x in 57..616 and y in 31..392;
// the 560 pixels across make 35 columns of 16, so the number is (x - 57) / 16 + 1. For x = 72 that
// is 1, for 73 it is 2, for 300 it is 243 / 16 + 1 = 16 and for 616 it is 35.
TEST(ConjunctionClick, TheBandAndItsColumns) {
  struct Case {
    int x, y;
    ClickEffect effect;
    int number;  // after the paint; 30 = unchanged
  };
  const Case cases[] = {
      {56, 200, ClickEffect::None, 30},     {57, 200, ClickEffect::Repaint, 1},
      {72, 200, ClickEffect::Repaint, 1},   {73, 200, ClickEffect::Repaint, 2},
      {616, 200, ClickEffect::Repaint, 35}, {617, 200, ClickEffect::None, 30},
      {300, 30, ClickEffect::None, 30},     {300, 31, ClickEffect::Repaint, 16},
      {300, 392, ClickEffect::Repaint, 16}, {300, 393, ClickEffect::None, 30},
  };
  for (const Case& c : cases) {
    // A new history and view for each case, because a view remembers an accepted click and would
    // carry it into the next one.
    fixture::Fixture f = fixture::HistoryWith(TableWithCompanions());
    // 30 is the answer of none of the accepted clicks, so an unchanged number cannot pass for a
    // chosen one.
    f.selection.TestedNumber = 30;
    auto context = f.Context();
    auto view = MakeConjunctionView();
    fixture::Screen screen;
    EXPECT_EQ(view->OnLeftDown(c.x, c.y, context), c.effect) << c.x << "," << c.y;
    view->Paint(screen.canvas, context);
    EXPECT_EQ(f.selection.TestedNumber, c.number) << c.x << "," << c.y;
  }
}

TEST(ConjunctionClick, AcceptedClickKeepsChoosingUntilARefusedOne) {
  fixture::Fixture f = fixture::HistoryWith(TableWithCompanions());
  auto context = f.Context();
  auto view = MakeConjunctionView();
  fixture::Screen screen;

  view->OnLeftDown(BarX(9), 200, context);
  view->Paint(screen.canvas, context);
  EXPECT_EQ(f.selection.TestedNumber, 9);
  // Changes the number behind the view's back; the next paint has to write the remembered 9 over
  // it.
  f.selection.TestedNumber = 4;
  f.selection.PeriodIndex = 3;  // a period button repaints for the clicked number again
  view->Paint(screen.canvas, context);
  EXPECT_EQ(f.selection.TestedNumber, 9);

  // x = 617 is one pixel right of the band. The refused click makes the view forget 9, so the
  // paint below leaves the 4 alone.
  EXPECT_EQ(view->OnLeftDown(617, 200, context), ClickEffect::None);
  f.selection.TestedNumber = 4;
  view->Paint(screen.canvas, context);
  EXPECT_EQ(f.selection.TestedNumber, 4);
}

TEST(ConjunctionPicture, ChosenNumberHasAYellowLabelAndNoBar) {
  fixture::Fixture f = fixture::HistoryWith(TableWithCompanions());
  f.selection.TestedNumber = 1;
  auto context = f.Context();
  fixture::Screen screen;
  MakeConjunctionView()->Paint(screen.canvas, context);

  // Looks for a colour anywhere in the label's box below the chart, so the test does not depend on
  // the shapes of the digits.
  auto labelHas = [&](int n, Colour colour) {
    return screen.CountIn({LabelX(n), 363, LabelX(n) + 14, 390}, colour) > 0;
  };
  EXPECT_TRUE(labelHas(1, palette::Yellow));
  EXPECT_FALSE(labelHas(1, palette::DarkRed));
  EXPECT_TRUE(labelHas(2, palette::DarkRed));
  EXPECT_FALSE(labelHas(2, palette::Yellow));
  EXPECT_TRUE(labelHas(35, palette::DarkRed));

  // Row 355 is the lowest row of the bars; even a stub would colour it, so grey here means number
  // 1 has no bar.
  EXPECT_EQ(screen.At(BarX(1), 355), palette::LightGrey);
  // Number 2: 315 pixels high, dark blue, with its guide from x = 44.
  EXPECT_EQ(screen.At(BarX(2), 355 - 314), palette::DarkBlue);
  // The bar fills the 315 rows 41..355. Row 40, just above it, belongs to the guide.
  EXPECT_NE(screen.At(BarX(2), 355 - 315), palette::DarkBlue);
  EXPECT_EQ(screen.At(44, 355 - 315), palette::Magenta);
  // Number 3 has the lowest count: a stub without a guide.
  EXPECT_EQ(screen.At(BarX(3), 355), palette::DarkBlue);
  // A height of 0 still paints one row, 355, and nothing above it.
  EXPECT_EQ(screen.At(BarX(3), 354), palette::LightGrey);
  EXPECT_EQ(screen.CountIn({44, 356, BarX(3), 357}, palette::Magenta), 0);
  // The scale's ticks, from 36 to 39.
  EXPECT_EQ(screen.At(36, 355 - 45), palette::Purple);
  EXPECT_EQ(screen.At(39, 355 - 45), palette::Purple);
}

TEST(ConjunctionPicture, TimeForOneDrawTimesOtherwise) {
  // The strip where only the final "s" of "Times" can leave pixels: it runs from the end of "Time"
  // to the end of "Times", both measured from x = 590.
  auto endOfTimes = [](const Canvas& canvas) {
    return Rect{590 + canvas.TextWidth("Time"), 5, 590 + canvas.TextWidth("Times"), 19};
  };
  for (int drawn : {0, 1, 2}) {
    YearTable table = fixture::TableWithout(1);
    // The conditions add up: for 2 both draws 250 and 251 receive number 1, for 0 neither does.
    if (drawn >= 1) fixture::PutIn(table, 1, {250});
    if (drawn >= 2) fixture::PutIn(table, 1, {251});
    fixture::Fixture f = fixture::HistoryWith(table);
    f.selection.TestedNumber = 1;
    auto context = f.Context();
    fixture::Screen screen;
    MakeConjunctionView()->Paint(screen.canvas, context);
    // Zero takes the plural too, so the strip is empty for exactly one draw.
    EXPECT_EQ(screen.CountIn(endOfTimes(screen.canvas), palette::Purple) > 0, drawn != 1) << drawn;
  }
}

}  // namespace
}  // namespace lumora
