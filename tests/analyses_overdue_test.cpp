// The 'OVERDUE' chart: segment counts, ratings, the shift, bar heights and the chart.
#include <gtest/gtest.h>

#include "analyses/analysis_view.h"
#include "analyses/overdue.h"
#include "analyses/year_chart.h"
#include "tests/analyses_fixture.h"

namespace lumora {
namespace {

using fixture::D;

void SetSegments(SegmentCounts& counts, int n, std::array<int, 5> perSegment) {
  for (int p = 1; p <= kSegments; ++p) counts[p][n] = static_cast<std::int16_t>(perSegment[p - 1]);
}

TEST(OverdueRating, WorkedExampleOfThreeNumbers) {
  // A = 1 the highest, B = 2 the lowest, every other number rated as M.
  SegmentCounts counts{};
  SetSegments(counts, 1, {20, 9, 5, 2, 0});
  SetSegments(counts, 2, {18, 10, 6, 3, 4});
  for (int n = 3; n <= kNumbers; ++n) SetSegments(counts, n, {19, 9, 5, 2, 2});

  const OverdueResult r = OverdueFromCounts(counts);
  EXPECT_NEAR(r.LowRating, -1.78118, 1e-5);
  EXPECT_NEAR(r.OverdueRating[1], 3.23294, 1e-5);
  EXPECT_DOUBLE_EQ(r.OverdueRating[2], 0.0);
  EXPECT_NEAR(r.OverdueRating[3], 1.81207, 1e-5);
  EXPECT_NEAR(r.HighRating, 3.23294, 1e-5);
  EXPECT_EQ(r.BarScale, 102);
  EXPECT_EQ(r.barHeight[1], 328);
  EXPECT_EQ(r.barHeight[2], 0);
  EXPECT_EQ(r.barHeight[3], 184);
}

TEST(OverdueRating, NoNegativeRatingMeansNoShift) {
  // Nothing drawn anywhere: every number gains 15 x 5/26 and no bar stands at the foot.
  const OverdueResult r = OverdueFromCounts(SegmentCounts{});
  EXPECT_DOUBLE_EQ(r.LowRating, 0.0);
  EXPECT_NEAR(r.OverdueRating[5], 15 * RatingOffset, 1e-12);
  EXPECT_EQ(r.BarScale, 114);
  for (int n = 1; n <= kNumbers; ++n) EXPECT_EQ(r.barHeight[n], 328);
}

TEST(OverdueRating, EqualNegativeRatingsDrawStubsWithoutDividingByZero) {
  SegmentCounts counts{};
  for (int n = 1; n <= kNumbers; ++n) SetSegments(counts, n, {30, 15, 8, 4, 2});
  const OverdueResult r = OverdueFromCounts(counts);
  EXPECT_LT(r.LowRating, 0.0);
  EXPECT_DOUBLE_EQ(r.HighRating, 0.0);
  EXPECT_EQ(r.BarScale, 331);
  for (int n = 1; n <= kNumbers; ++n) EXPECT_EQ(r.barHeight[n], 0);
}

TEST(OverdueCounting, SegmentsSplitThePastYear) {
  // Every row 1..5, except the last row of each segment (6..10) and the first (11..15).
  YearTable table = fixture::TableOf(D(1, 2, 3, 4, 5));
  for (int p = 2; p <= 5; ++p) {
    table[PeriodStart[p] - 1] = D(6, 7, 8, 9, 10);
    table[PeriodStart[p]] = D(11, 12, 13, 14, 15);
  }
  table[100] = Draw{};  // a placeholder counts no number
  const SegmentCounts counts = CountSegments(table);
  const int lengths[] = {0, 130, 65, 35, 15, 15};
  for (int p = 1; p <= kSegments; ++p) {
    const int first = p >= 2 ? 1 : 0;
    const int last = p <= 4 ? 1 : 0;
    EXPECT_EQ(counts[p][11], first) << p;
    EXPECT_EQ(counts[p][6], last) << p;
    EXPECT_EQ(counts[p][1], lengths[p] - first - last - (p == 1 ? 1 : 0)) << p;
  }
}

TEST(OverdueRating, BarsOfARealYearAreMultiplesOfFour) {
  const OverdueResult r = ComputeOverdue(fixture::TableWithout(35));
  bool stub = false;
  for (int n = 1; n <= kNumbers; ++n) {
    EXPECT_EQ(r.barHeight[n] % 4, 0) << n;
    EXPECT_LE(r.barHeight[n], 328) << n;
    stub = stub || r.barHeight[n] == 0;
  }
  EXPECT_TRUE(stub);  // some rating was negative: the lowest is shifted to the foot
  // Never drawn: the highest rating, close below the top of the scale.
  for (int n = 1; n < kNumbers; ++n) EXPECT_LE(r.barHeight[n], r.barHeight[35]);
  EXPECT_GT(r.barHeight[35], 300);
}

TEST(OverduePicture, BarsGuidesAndTheFixedScale) {
  fixture::Fixture f = fixture::HistoryWith(fixture::TableWithout(35));
  auto context = f.Context();
  fixture::Screen screen;
  MakeOverdueView()->Paint(screen.canvas, context);
  const OverdueResult r = ComputeOverdue(f.table);

  // Number 35, the highest, in dark red, the guide one pixel above its top.
  const int x = BarX(35);
  const int top = 355 - r.barHeight[35];
  EXPECT_EQ(screen.At(x, top + 1), palette::DarkRed);
  EXPECT_EQ(screen.At(x, top), palette::LightGrey);
  EXPECT_EQ(screen.At(45, top - 1), palette::Magenta);
  EXPECT_EQ(screen.At(x - 2, top - 1), palette::Magenta);
  EXPECT_EQ(screen.CountIn({45, top, x - 1, top + 1}, palette::Magenta), 0);

  // A stub has no guide.
  for (int n = 1; n <= kNumbers; ++n) {
    if (r.barHeight[n] != 0) continue;
    EXPECT_EQ(screen.At(BarX(n), 355), palette::DarkRed);
    EXPECT_EQ(screen.At(BarX(n), 354), palette::LightGrey);
    EXPECT_EQ(screen.At(BarX(n) - 2, 355), palette::LightGrey);
  }

  // Ticks every 33 pixels from 36 to 38 in blue, none at the foot; labels in dark blue.
  for (int j = 1; j <= 10; ++j) {
    EXPECT_EQ(screen.At(36, 355 - 33 * j), palette::Blue) << j;
    EXPECT_EQ(screen.At(38, 355 - 33 * j), palette::Blue) << j;
  }
  EXPECT_NE(screen.At(36, 355), palette::Blue);
  EXPECT_GT(screen.CountIn({18, 17, 36, 31}, palette::DarkBlue), 0);    // "10"
  EXPECT_GT(screen.CountIn({18, 347, 36, 361}, palette::DarkBlue), 0);  // " 0"
  EXPECT_GT(screen.CountIn({LabelX(35), 363, LabelX(35) + 14, 390}, palette::Yellow), 0);
}

}  // namespace
}  // namespace lumora
