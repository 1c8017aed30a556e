// The frequency chart: counts, scale and bars as numbers, and the window's picture.
#include <gtest/gtest.h>

#include <cmath>

#include "analyses/analysis_view.h"
#include "analyses/frequency_chart.h"
#include "history/calendar.h"
#include "tests/analyses_fixture.h"
#include "tests/support/allocation_counter.h"

namespace lumora {
namespace {

using fixture::Screen;

// Row of the lowest pixel of a bar. A bar of height h fills rows kFoot - h + 1 to kFoot, so 331
// pixels run from y = 25 to y = 355.
constexpr int kFoot = 355;
// The column at which number n's bar is probed: 65 for number 1, 609 for number 35, 16 pixels from
// one number to the next.
constexpr int BarX(int n) { return 16 * n + 49; }

// Draw 0 holds 3, 9, 17, 26 and 35; the rest is filler the chart never reaches at draw 0.
std::vector<Draw> FirstDrawHistory() {
  std::vector<Draw> draws = fixture::FillerDraws(300);
  draws[0] = {3, 9, 17, 26, 35};
  return draws;
}

// Must name the same five numbers as draws[0] in FirstDrawHistory, because the tests expect a full
// bar exactly where this returns true.
bool InFirstDraw(int n) { return n == 3 || n == 9 || n == 17 || n == 26 || n == 35; }

// Index 0 selects the first draw alone, so five numbers have count 1 and the other thirty have 0.
// The spread of one count gets the whole 331 pixels, and a second tick at 662 would lie far above
// the scale.
TEST(FrequencyChartTest, FirstDrawAloneGivesFiveFullBarsAndOneTick) {
  fixture::Fixture world = fixture::HistoryWith(FirstDrawHistory());
  const FrequencyChart chart = ComputeFrequencyChart(world.history, 0);

  EXPECT_EQ(chart.Highest, 1);
  EXPECT_EQ(chart.Lowest, 0);
  EXPECT_DOUBLE_EQ(chart.ChartScale, 331.0);
  EXPECT_EQ(chart.LabelEvery, 1);
  for (int n = 1; n <= kNumbers; ++n) {
    EXPECT_EQ(chart.BarHeight[n], InFirstDraw(n) ? 331 : 0) << n;
  }
  ASSERT_EQ(chart.TickCount, 1);
  EXPECT_EQ(chart.Ticks[0].height, 331);
  EXPECT_EQ(chart.Ticks[0].value, 1);
  EXPECT_TRUE(chart.Ticks[0].labelled);
}

TEST(FrequencyChartTest, FirstDrawAlonePicture) {
  fixture::Fixture world = fixture::HistoryWith(FirstDrawHistory());
  world.selection.SelectedDraw = 0;
  // The range text is not derived from SelectedDraw on its own; both fields are filled here so
  // that the paint reads a consistent selection.
  world.selection.SelectedRangeText = SelectedRangeText(world.history, 0);
  Screen window;
  AnalysisContext context = world.Context();
  MakeFrequencyChartView()->Paint(window.canvas, context);

  for (int n = 1; n <= kNumbers; ++n) {
    const int x = BarX(n);
    if (InFirstDraw(n)) {
      // 331 pixels from the foot up to y = 25, and a dotted guide to the scale at y = 24.
      EXPECT_EQ(window.CountIn({x, 0, x + 1, 400}, palette::Purple), 331) << n;
      EXPECT_EQ(window.At(x, 25), palette::Purple) << n;
      // The rectangle covers columns 41 to x - 2, which is x - 42 pixels. For number 3, x is 97,
      // so more than 18 of 55 pixels must be magenta; a third is enough because the guide is
      // dotted.
      EXPECT_GT(window.CountIn({41, 24, x - 1, 25}, palette::Magenta), (x - 42) / 3) << n;
    } else {
      // A number at the lowest count has height 0 but still shows one purple pixel on the foot
      // row, with background directly above it.
      EXPECT_EQ(window.At(x, kFoot), palette::Purple) << n;
      EXPECT_EQ(window.At(x, kFoot - 1), palette::LightGrey) << n;
    }
  }
  // Guides only to the five full bars: no magenta off their row.
  EXPECT_EQ(window.CountIn({0, 0, 638, 24}, palette::Magenta), 0);
  EXPECT_EQ(window.CountIn({0, 25, 638, 441}, palette::Magenta), 0);

  // The one tick, long, at 331 pixels above the foot, labelled 1; the foot labelled 0.
  EXPECT_EQ(window.CountIn({35, 24, 39, 25}, palette::Purple), 4);
  // The expected labels are drawn through the same Canvas in the same colours, so the comparison
  // needs no knowledge of the glyphs. The numbers are padded to four characters, which fixes the
  // column of the digit.
  Screen label;
  label.canvas.SetBackColour(palette::LightGrey);
  label.canvas.SetTextColour(palette::Purple);
  label.canvas.DrawText(3, 16, "   1");
  label.canvas.DrawText(3, 355, "   0");
  for (int y : {16, 355}) {
    for (int row = y; row < y + kLineHeight; ++row) {
      // Stops before column 35, where the long ticks begin, as the reference screen has labels
      // only.
      for (int x = 3; x < 35; ++x) {
        ASSERT_EQ(window.At(x, row), label.At(x, row)) << x << "," << row;
      }
    }
  }
  EXPECT_EQ(window.CountIn({0, 40, 35, 355}, palette::Purple), 0) << "no other tick label";
}

TEST(FrequencyChartTest, RangeTextOfTheFirstDrawReadsOneDraw) {
  fixture::Fixture world = fixture::HistoryWith(FirstDrawHistory());
  world.selection.SelectedDraw = 0;
  world.selection.SelectedRangeText = SelectedRangeText(world.history, 0);
  EXPECT_TRUE(world.selection.SelectedRangeText.ends_with(" (1 Draw)"));

  Screen window;
  AnalysisContext context = world.Context();
  MakeFrequencyChartView()->Paint(window.canvas, context);
  // Only the two text lines are drawn here, so the rows between them must also be plain background
  // in the window.
  Screen expected;
  expected.canvas.SetBackColour(palette::LightGrey);
  expected.canvas.SetTextColour(palette::Blue);
  expected.canvas.DrawText(51, 415, world.selection.SelectedRangeText);
  expected.canvas.DrawText(51, 395, DateText(world.history, 0));
  for (int y = 395; y < 415 + kLineHeight; ++y) {
    for (int x = 51; x < 51 + expected.canvas.TextWidth(world.selection.SelectedRangeText); ++x) {
      ASSERT_EQ(window.At(x, y), expected.At(x, y)) << x << "," << y;
    }
  }
}

// Counts from 140 to 175: the spacing of the ticks alternates between 9 and 10 pixels.
TEST(FrequencyChartTest, ScaleOfCountsFrom140To175) {
  // The counts add up to 33 x 150 + 140 + 175 = 5265, or 1053 draws of five, as DrawsWithCounts
  // requires. Index 0 stands for no number and is cleared again after the fill.
  std::array<int, kNumbers + 1> counts{};
  counts.fill(150);
  counts[0] = 0;
  counts[1] = 140;
  counts[35] = 175;
  fixture::Fixture world = fixture::HistoryWith(fixture::DrawsWithCounts(counts));
  const FrequencyChart chart =
      ComputeFrequencyChart(world.history, static_cast<int>(world.history.DrawArchive.size()) - 1);

  EXPECT_EQ(chart.Lowest, 140);
  EXPECT_EQ(chart.Highest, 175);
  // 331 pixels over a spread of 175 - 140 = 35 counts.
  EXPECT_NEAR(chart.ChartScale, 9.457, 0.001);
  EXPECT_EQ(chart.LabelEvery, 2);
  ASSERT_GE(chart.TickCount, 4);
  // Multiples of the unrounded scale with the fraction cut off: 9.457, 18.914, 28.371 and 37.829.
  // Adding up a rounded step would give 9, 18, 27, 36 and drift away from the bars.
  const int heights[] = {9, 18, 28, 37};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(chart.Ticks[i].height, heights[i]);
    EXPECT_EQ(chart.Ticks[i].value, 141 + i);
    EXPECT_EQ(chart.Ticks[i].labelled, (141 + i) % 2 == 0);
  }
  // The 35th tick falls at about 331 pixels; a 36th would be at about 340, past the limit.
  for (int i = 0; i < chart.TickCount; ++i) EXPECT_LT(chart.Ticks[i].height, 335);
  EXPECT_EQ(chart.BarHeight[1], 0);

  Screen window;
  PaintFrequencyChart(window.canvas, chart, "");
  // Short tick for 141 at 9 pixels, long tick for 142 at 18.
  EXPECT_EQ(window.At(37, kFoot - 9), palette::Purple);
  // Column 35 is set only by long ticks, so it tells the odd, unlabelled values 141 and 143 from
  // the even, labelled 142 and 144.
  EXPECT_EQ(window.At(35, kFoot - 9), palette::LightGrey);
  EXPECT_EQ(window.At(35, kFoot - 18), palette::Purple);
  EXPECT_EQ(window.At(35, kFoot - 28), palette::LightGrey);
  EXPECT_EQ(window.At(35, kFoot - 37), palette::Purple);
}

TEST(FrequencyChartTest, PlaceholderChangesNoBar) {
  std::vector<Draw> withPlaceholder = fixture::BuiltInCycled(400);
  withPlaceholder[5] = Draw{};
  std::vector<Draw> without = withPlaceholder;
  // Removing the placeholder moves each later draw down by one, so index 300 in the first history
  // and index 299 in the second end at the same draw.
  without.erase(without.begin() + 5);

  fixture::Fixture a = fixture::HistoryWith(withPlaceholder);
  fixture::Fixture b = fixture::HistoryWith(without);
  const FrequencyChart chartA = ComputeFrequencyChart(a.history, 300);
  const FrequencyChart chartB = ComputeFrequencyChart(b.history, 299);
  // The placeholder's five zeros are counted under index 0. That entry must stay out of the lowest
  // and highest count, or it could change the scale and with it the bars.
  EXPECT_EQ(chartA.NumberCount[0], chartB.NumberCount[0] + 5);
  for (int n = 1; n <= kNumbers; ++n) {
    EXPECT_EQ(chartA.NumberCount[n], chartB.NumberCount[n]) << n;
    EXPECT_EQ(chartA.BarHeight[n], chartB.BarHeight[n]) << n;
  }
  // The placeholder still counts as one of the draws up to the end date.
  EXPECT_TRUE(SelectedRangeText(a.history, 300).ends_with(" (301 Draws)"));
}

TEST(FrequencyChartTest, EqualCountsGiveStubsWithoutDividingByZero) {
  // Seven draws hold every number once; 300 of them give each number the same count.
  std::vector<Draw> draws;
  for (int i = 0; i < 300; ++i) {
    const int first = (i % 7) * 5 + 1;
    draws.push_back({static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(first + 1),
                     static_cast<std::uint8_t>(first + 2), static_cast<std::uint8_t>(first + 3),
                     static_cast<std::uint8_t>(first + 4)});
  }
  fixture::Fixture world = fixture::HistoryWith(draws);
  // Index 6 ends the first cycle of seven draws, 1..5 up to 31..35, so each number has been
  // counted once. One draw more would count 1..5 twice.
  const FrequencyChart chart = ComputeFrequencyChart(world.history, 6);
  EXPECT_EQ(chart.Highest, 1);
  EXPECT_EQ(chart.Lowest, 1);
  EXPECT_TRUE(std::isfinite(chart.ChartScale));
  // A spread of zero is scaled as if it were one count, hence the full 331 pixels per count.
  EXPECT_DOUBLE_EQ(chart.ChartScale, 331.0);
  for (int n = 1; n <= kNumbers; ++n) EXPECT_EQ(chart.BarHeight[n], 0);

  Screen window;
  PaintFrequencyChart(window.canvas, chart, "");
  EXPECT_EQ(window.CountIn(window.surface.Bounds(), palette::Magenta), 0);
}

// A spread of more than 3,310 counts hits the 0.1 floor: bars pass 331 pixels, ticks stop.
TEST(FrequencyChartTest, WideSpreadKeepsTheScaleFloor) {
  std::vector<Draw> draws = fixture::FillerDraws(5000, {1, 2, 3, 4, 5});
  fixture::Fixture world = fixture::HistoryWith(draws);
  const FrequencyChart chart = ComputeFrequencyChart(world.history, 4999);
  EXPECT_EQ(chart.Highest, 5000);
  EXPECT_EQ(chart.Lowest, 0);
  // 331 / 5000 would be about 0.066 pixels a count, so the floor applies and number 1's bar
  // becomes 5000 x 0.1 = 500 pixels high.
  EXPECT_DOUBLE_EQ(chart.ChartScale, 0.1);
  // At 0.1 pixels a count, 161 counts put the labels 16.1 pixels apart.
  EXPECT_EQ(chart.LabelEvery, 161);
  EXPECT_EQ(chart.BarHeight[1], 500);
  // About ten ticks share each pixel row at this scale, so their number is far larger than the
  // height of the scale. It still has to stay within kMaxScaleTicks.
  ASSERT_GT(chart.TickCount, 3000);
  EXPECT_LE(chart.TickCount, kMaxScaleTicks);
  EXPECT_EQ(chart.Ticks[chart.TickCount - 1].height, 334);
}

TEST(FrequencyChartTest, SelectionPastTheArchiveCountsTheWholeArchive) {
  fixture::Fixture world = fixture::HistoryWith(fixture::BuiltInCycled(300));
  const FrequencyChart whole = ComputeFrequencyChart(world.history, 299);
  // An index beyond the last draw must give the same counts as index 299, the last of the 300
  // draws.
  const FrequencyChart past = ComputeFrequencyChart(world.history, 5000);
  EXPECT_EQ(past.NumberCount, whole.NumberCount);
}

// The scale's ticks, drawn in runs of rows where they fill them, set the pixels one line per
// tick would: x 37..38 of each tick's row, 35..36 as well for a labelled one. Checked on a
// scale of several pixels a count and on one of a fraction of a pixel (32,767 draws).
TEST(FrequencyChartTest, TicksSetThePixelsOfOneLinePerTick) {
  for (int count : {1053, kMaxDrawCount}) {
    SCOPED_TRACE(count);
    fixture::Fixture world = fixture::HistoryWith(fixture::BuiltInCycled(count));
    // The largest index, 32,766, still fits the 16-bit cast.
    world.selection.SelectedDraw = static_cast<std::int16_t>(count - 1);
    AnalysisContext context = world.Context();
    Screen window;
    MakeFrequencyChartView()->Paint(window.canvas, context);
    // Computed from the same history and index as the painted chart, so these are the ticks the
    // view had to draw.
    const FrequencyChart chart = ComputeFrequencyChart(world.history, count - 1);
    ASSERT_GT(chart.TickCount, 0);
    Surface expected(36 + 4, kBarFoot + 1, palette::LightGrey);
    // Several ticks may fall on one row. Pixels are only ever set, so a single labelled tick makes
    // its row long, whatever the order.
    for (int i = 0; i < chart.TickCount; ++i) {
      const ScaleMark& tick = chart.Ticks[i];
      for (int x = tick.labelled ? 35 : 37; x <= 38; ++x) {
        expected.Set(x, kBarFoot - tick.height, palette::Purple);
      }
    }
    for (int y = 5; y <= kBarFoot; ++y) {
      for (int x = 35; x <= 38; ++x) {
        ASSERT_EQ(window.At(x, y), expected.At(x, y)) << x << "," << y;
      }
      ASSERT_NE(window.At(39, y), palette::Purple) << "the end point of a tick, row " << y;
    }
  }
}

TEST(FrequencyChartTest, RepaintGivesTheSamePictureAndAllocatesNothing) {
  fixture::Fixture world = fixture::HistoryWith(BuiltInDraws());
  world.selection.SelectedDraw = 1052;
  world.selection.SelectedRangeText = SelectedRangeText(world.history, 1052);
  AnalysisContext context = world.Context();
  auto view = MakeFrequencyChartView();
  Screen window;
  view->Paint(window.canvas, context);
  // A copy, because the second paint draws over the same surface. That paint starts from a
  // finished picture instead of plain grey, so equality also shows that nothing depends on the
  // earlier pixels.
  const std::vector<std::uint32_t> first = window.surface.Pixels();

  // The first paint lies outside the measurement, so only a repaint has to do without allocations.
  EXPECT_EQ(testing::AllocationsDuring([&] { view->Paint(window.canvas, context); }), 0);
  // Without this check, a counter that never moved would let the zero above pass.
  EXPECT_GT(testing::allocationCount, 0) << "the counter counts";
  EXPECT_EQ(window.surface.Pixels(), first);
}

}  // namespace
}  // namespace lumora
