// Frequency analysis: counts per period, the scale, and the chart on a real surface.
#include <gtest/gtest.h>

#include "analyses/analysis_view.h"
#include "analyses/frequency.h"
#include "analyses/year_chart.h"
#include "tests/analyses_fixture.h"

namespace lumora {
namespace {

using fixture::D;

NumberCounts CountsFrom(int lowest, int highest) {
  // One number at each end, the rest in between.
  NumberCounts counts{};
  for (int n = 1; n <= kNumbers; ++n) counts[n] = static_cast<std::int16_t>((lowest + highest) / 2);
  counts[7] = static_cast<std::int16_t>(lowest);
  counts[20] = static_cast<std::int16_t>(highest);
  return counts;
}

TEST(FrequencyScale, CountsThirtyToFortyEightOverTheYear) {
  const FrequencyResult r = FrequencyFromCounts(CountsFrom(30, 48), 1);
  EXPECT_EQ(r.Highest, 48);
  EXPECT_EQ(r.Lowest, 30);
  EXPECT_EQ(r.BarScale, 18);
  EXPECT_EQ(r.LabelEvery, 1);
  // Steps at 18..324 pixels labelled 31..48; the step at 342 is past the stop.
  ASSERT_EQ(r.markCount, 18);
  for (int k = 1; k <= 18; ++k) {
    EXPECT_EQ(r.marks[k - 1].height, 18 * k);
    EXPECT_EQ(r.marks[k - 1].value, 30 + k);
    EXPECT_TRUE(r.marks[k - 1].labelled);
  }
  EXPECT_EQ(r.barHeight[20], 324);
  EXPECT_EQ(r.barHeight[7], 0);
}

TEST(FrequencyScale, CountsZeroToSixOverTheLastFifteenDraws) {
  fixture::Counts counts{};
  counts[1] = 0;
  counts[2] = 6;
  for (int n = 3; n <= kNumbers; ++n) counts[n] = n <= 5 ? 3 : 2;  // 6 + 3 x 3 + 30 x 2 = 75
  YearTable table = fixture::TableOf(D(1, 2, 3, 4, 5));            // rows outside the period
  fixture::SetCounts(table, 246, 260, counts);

  const FrequencyResult r = ComputeFrequency(table, 5);
  EXPECT_EQ(r.NumberCount[1], 0);
  EXPECT_EQ(r.NumberCount[2], 6);
  EXPECT_EQ(r.NumberCount[5], 3);
  EXPECT_EQ(r.NumberCount[9], 2);
  EXPECT_EQ(r.BarScale, 55);
  EXPECT_EQ(r.LabelEvery, 1);
  ASSERT_EQ(r.markCount, 6);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(r.marks[k - 1].height, 55 * k);
    EXPECT_EQ(r.marks[k - 1].value, k);
  }
  EXPECT_EQ(r.barHeight[2], 330);
}

TEST(FrequencyScale, OnlyMultiplesOfLabelEveryAreLabelled) {
  // 40 counts apart: 8 pixels a count, a label every third count.
  const FrequencyResult r = FrequencyFromCounts(CountsFrom(20, 60), 1);
  EXPECT_EQ(r.BarScale, 8);
  EXPECT_EQ(r.LabelEvery, 3);
  ASSERT_EQ(r.markCount, 41);  // 8..328; 336 and 344 are past the stop
  for (int i = 0; i < r.markCount; ++i) {
    EXPECT_EQ(r.marks[i].labelled, r.marks[i].value % 3 == 0) << r.marks[i].value;
  }
}

TEST(FrequencyScale, LabelEveryByPixelsPerCount) {
  struct Case {
    int barScale, labelEvery;
  };
  for (Case c : {Case{331, 1}, Case{17, 1}, Case{16, 2}, Case{9, 2}, Case{8, 3}, Case{6, 3},
                 Case{5, 4}, Case{2, 9}, Case{1, 17}}) {
    EXPECT_EQ(LabelStep(c.barScale), c.labelEvery) << c.barScale;
  }
}

TEST(FrequencyCounting, EachPeriodCountsExactlyItsRows) {
  for (int p = 2; p <= 5; ++p) {
    YearTable table = fixture::TableOf(D(1, 2, 3, 4, 5));
    table[PeriodStart[p] - 1] = D(6, 7, 8, 9, 10);
    table[PeriodStart[p]] = D(11, 12, 13, 14, 15);
    const FrequencyResult r = ComputeFrequency(table, p);
    EXPECT_EQ(r.NumberCount[6], 0) << p;
    EXPECT_EQ(r.NumberCount[11], 1) << p;
    EXPECT_EQ(r.NumberCount[1], PeriodLength[p] - 1) << p;
  }
}

TEST(FrequencyCounting, PlaceholderRowCountsNoNumber) {
  YearTable table = fixture::TableWithout(35);
  const FrequencyResult before = ComputeFrequency(table, 5);
  const Draw replaced = table[250];
  table[250] = Draw{};
  const FrequencyResult after = ComputeFrequency(table, 5);
  for (int n = 1; n <= kNumbers; ++n) {
    EXPECT_EQ(after.NumberCount[n], before.NumberCount[n] - (DrawHolds(replaced, n) ? 1 : 0));
  }
}

TEST(FrequencyScale, EqualCountsDrawOnlyStubs) {
  // Cannot come from a real period; the scale is drawn as if one count apart.
  NumberCounts counts{};
  for (int n = 1; n <= kNumbers; ++n) counts[n] = 10;
  const FrequencyResult r = FrequencyFromCounts(counts, 1);
  EXPECT_EQ(r.Lowest, 10);
  EXPECT_EQ(r.Highest, 10);
  EXPECT_EQ(r.BarScale, 331);
  for (int n = 1; n <= kNumbers; ++n) EXPECT_EQ(r.barHeight[n], 0);
  ASSERT_EQ(r.markCount, 1);
  EXPECT_EQ(r.marks[0].value, 11);
}

class FrequencyPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::Counts counts{};
    for (int n = 1; n <= kNumbers; ++n) counts[n] = 2;
    counts[1] = 0;  // lowest: a stub
    counts[2] = 6;  // highest
    counts[3] = 4;
    counts[4] = 3;  // 70 + 5 = 75
    YearTable table = fixture::TableOf(D(1, 2, 3, 4, 5));
    fixture::SetCounts(table, 246, 260, counts);
    f = fixture::HistoryWith(table);
    f.selection.PeriodIndex = 5;
  }
  fixture::Fixture f;
  fixture::Screen screen;
};

TEST_F(FrequencyPicture, BarsLabelsAndGuides) {
  auto context = f.Context();
  MakeFrequencyView()->Paint(screen.canvas, context);

  // Number 2: 6 counts above the lowest, 55 pixels each, so 330 pixels: y 25..355 set.
  const int x2 = BarX(2);
  const int top2 = 355 - 330;
  for (int dx = -1; dx <= 1; ++dx) {
    EXPECT_EQ(screen.At(x2 + dx, top2 + 1), palette::Purple);
    EXPECT_EQ(screen.At(x2 + dx, 355), palette::Purple);
  }
  EXPECT_NE(screen.At(x2, top2), palette::Purple);
  // Its guide runs on the row of the bar's top from the scale.
  EXPECT_EQ(screen.At(41, top2), palette::Magenta);
  EXPECT_EQ(screen.CountIn({41, top2, x2 - 1, top2 + 1}, palette::Magenta), (x2 - 41) / 2);

  // Number 1 has the lowest count: a one-pixel stub and no guide.
  const int x1 = BarX(1);
  EXPECT_EQ(screen.At(x1, 355), palette::Purple);
  EXPECT_EQ(screen.At(x1, 354), palette::LightGrey);
  EXPECT_EQ(screen.CountIn({41, 356, x1, 357}, palette::Magenta), 0);

  // Labels are yellow, the lower cell holding the digit of a one-digit number.
  EXPECT_GT(screen.CountIn({LabelX(7), 376, LabelX(7) + 10, 390}, palette::Yellow), 0);
  EXPECT_EQ(screen.CountIn({LabelX(7), 363, LabelX(7) + 10, 376}, palette::Yellow), 0);
  EXPECT_GT(screen.CountIn({LabelX(17), 363, LabelX(17) + 10, 376}, palette::Yellow), 0);

  // The red frame and the title in dark red.
  EXPECT_EQ(screen.At(1, 1), palette::Red);
  EXPECT_EQ(screen.At(636, 438), palette::Red);
  EXPECT_GT(screen.CountIn({450, 5, 637, 19}, palette::DarkRed), 0);
  // Long ticks for the labelled counts.
  EXPECT_EQ(screen.At(35, 355 - 55), palette::Purple);
}

TEST_F(FrequencyPicture, SwitchingPeriodsAndBackGivesTheSamePicture) {
  auto context = f.Context();
  auto view = MakeFrequencyView();
  view->Paint(screen.canvas, context);
  const Surface first = screen.surface;

  f.selection.PeriodIndex = 1;
  view->Paint(screen.canvas, context);
  EXPECT_NE(screen.surface.Pixels(), first.Pixels());
  f.selection.PeriodIndex = 5;
  view->Paint(screen.canvas, context);
  EXPECT_EQ(screen.surface.Pixels(), first.Pixels());
}

}  // namespace
}  // namespace lumora
