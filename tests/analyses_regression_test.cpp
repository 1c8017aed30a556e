// Regression analysis: the number texts, the five fits, and the chart on a real surface.
#include <gtest/gtest.h>

#include <string>

#include "analyses/analysis_view.h"
#include "analyses/regression.h"
#include "tests/analyses_fixture.h"

namespace lumora {
namespace {

TEST(RegressionTexts, FixedPointRoundsHalvesAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {0.125, 2, "0.13"},
      {-0.125, 2, "-0.13"},
      {0.145, 2, "0.15"},
      {2.675, 2, "2.68"},
      {0.124999, 2, "0.12"},
      {0.0, 2, "0.00"},
      {-0.0, 2, "0.00"},
      {-0.0049, 2, "-0.00"},
      {0.0049, 2, "0.00"},
      {-1e-20, 2, "-0.00"},
      {99.995, 2, "100.00"},
      {9.9999, 3, "10.000"},
      {0.99995, 4, "1.0000"},
      {-0.5, 4, "-0.5000"},
      {14.285714285714, 2, "14.29"},
      {1234.5678, 2, "1234.57"},
      {0.0005, 3, "0.001"},
      {7.0, 0, "7"},
      {1e-300, 3, "0.000"},
      {123456789.125, 2, "123456789.13"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(FixedPoint(c.value, c.decimals).View()), c.text)
        << c.value << " with " << c.decimals;
  }
}

TEST(RegressionTexts, FieldsArePaddedAndCutToTheirWidth) {
  struct Case {
    NumberField field;
    const char* text;
  };
  const Case cases[] = {
      {RegFactorText(true, 0.0), "   0.00"},
      {RegFactorText(true, -0.0007), "  -0.00"},
      {RegFactorText(true, 39.285714), "  39.29"},
      {RegFactorText(true, -1234.567), "-1234.5"},  // a longer text loses its right end
      {RegFactorText(false, 0.0), " ---.--"},
      {CorrelationText(true, 0.5), "  0.5000"},
      {CorrelationText(true, -0.12345), " -0.1235"},
      {CorrelationText(false, 0.0), "  --.---"},
      {CorrelationSquaredText(true, 1.5625), "{ 1.563%}"},
      {CorrelationSquaredText(true, 24.931318), "{24.931%}"},
      {CorrelationSquaredText(true, 100.0), "{100.000%"},
      {CorrelationSquaredText(false, 0.0), "{--.---%}"},
      {FrequencyText(0.0), " 0.00%"},
      {FrequencyText(14.615384), "14.62%"},
      {FrequencyText(100.0), "100.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(c.field.View()), c.text);
}

// Number 1 drawn only in the given rows.
YearTable TableWithOneIn(std::initializer_list<int> rows) {
  YearTable table = fixture::TableWithout(1);
  fixture::PutIn(table, 1, rows);
  return table;
}

TEST(RegressionFit, TwoLateHitsInTheLastThreeWeeks) {
  // Rows 257 and 260 are draws 12 and 15 of the last 15.
  const RegressionResult r = ComputeRegression(TableWithOneIn({257, 260}), 1);
  EXPECT_EQ(r.DrawHit[257], 1);
  EXPECT_EQ(r.DrawHit[256], 0);
  const RegressionPeriod& f = r.periods[5];
  EXPECT_DOUBLE_EQ(f.meanX, 8.0);
  EXPECT_NEAR(f.RegFactor, 39.285714, 1e-5);
  EXPECT_NEAR(f.r, 0.4993127, 1e-6);
  EXPECT_NEAR(f.Freq, 13.333333, 1e-5);
  EXPECT_EQ(f.base, 161);
  EXPECT_EQ(f.rise, 110 - (-48));
  EXPECT_EQ(std::string(f.regFactorText.View()), "  39.29");
  EXPECT_EQ(std::string(f.correlationText.View()), "  0.4993");
  EXPECT_EQ(std::string(f.correlationSquaredText.View()), "{24.931%}");
  EXPECT_EQ(std::string(f.frequencyText.View()), "13.33%");
  // Over the year the two hits at the very end make a rising line too.
  EXPECT_GT(r.periods[1].rise, 0);
  EXPECT_EQ(r.periods[1].base, 297);
}

TEST(RegressionFit, NumberNeverDrawnHasNoCorrelationAndAFlatLine) {
  const RegressionResult r = ComputeRegression(fixture::TableWithout(23), 23);
  for (int p = 1; p <= 5; ++p) {
    const RegressionPeriod& f = r.periods[p];
    EXPECT_FALSE(f.rDefined) << p;
    EXPECT_EQ(f.rise, 0) << p;
    EXPECT_EQ(std::string(f.regFactorText.View()), "   0.00") << p;
    EXPECT_EQ(std::string(f.correlationText.View()), "  --.---") << p;
    EXPECT_EQ(std::string(f.correlationSquaredText.View()), "{--.---%}") << p;
    EXPECT_EQ(std::string(f.frequencyText.View()), " 0.00%") << p;
  }
}

TEST(RegressionFit, NumberInEveryDrawOfAPeriodHasNoCorrelation) {
  YearTable table = fixture::TableWithout(1);
  for (int t = 246; t <= 260; ++t) fixture::PutIn(table, 1, {t});
  const RegressionResult r = ComputeRegression(table, 1);
  EXPECT_FALSE(r.periods[5].rDefined);
  EXPECT_EQ(std::string(r.periods[5].frequencyText.View()), "100.00");
  EXPECT_EQ(r.periods[5].rise, 0);
  EXPECT_TRUE(r.periods[4].rDefined);
}

TEST(RegressionFit, SlightlyFallingYearShowsMinusZero) {
  // Hits at x = 129 and 131 over the year: the slope is -1/1464645.
  const RegressionResult r = ComputeRegression(TableWithOneIn({129, 131}), 1);
  EXPECT_LT(r.periods[1].RegFactor, 0);
  EXPECT_EQ(std::string(r.periods[1].regFactorText.View()), "  -0.00");
}

TEST(RegressionPicture, HitLinesLineAndTestedNumber) {
  fixture::Fixture f = fixture::HistoryWith(TableWithOneIn({257, 260}));
  f.selection.TestedNumber = 1;
  fixture::Screen screen;
  auto context = f.Context();
  MakeRegressionView()->Paint(screen.canvas, context);

  // A hit is a purple line from y 365 up to 96 at x = 2 * row + 58.
  const int hitX = 2 * 257 + 58;
  EXPECT_EQ(screen.At(hitX, 364), palette::Purple);
  EXPECT_EQ(screen.At(hitX, 96), palette::Purple);
  EXPECT_NE(screen.At(hitX, 94), palette::Purple);
  EXPECT_NE(screen.At(hitX - 2, 200), palette::Purple);
  // The ticks of the time axis.
  EXPECT_EQ(screen.At(60, 368), palette::DarkBlue);
  EXPECT_EQ(screen.At(61, 368), palette::LightGrey);
  // The tested number in yellow at the top right.
  EXPECT_GT(screen.CountIn({610, 3, 630, 17}, palette::Yellow), 0);
  // Period 5's magenta line ends at its base at the newest draw.
  EXPECT_EQ(screen.At(577, 161), palette::Magenta);
  // Each period's row of texts is in the period's colour.
  EXPECT_GT(screen.CountIn({10, 18, 120, 32}, palette::Blue), 0);
  EXPECT_GT(screen.CountIn({10, 78, 120, 92}, palette::Magenta), 0);
}

TEST(RegressionPicture, NeverDrawnGivesFlatLinesAtTheBases) {
  fixture::Fixture f = fixture::HistoryWith(fixture::TableWithout(23));
  f.selection.TestedNumber = 23;
  fixture::Screen screen;
  auto context = f.Context();
  MakeRegressionView()->Paint(screen.canvas, context);

  // Year line from x 60 to 577 on y 296..298 in blue.
  for (int x : {60, 300, 577}) {
    for (int y : {296, 297, 298}) EXPECT_EQ(screen.At(x, y), palette::Blue) << x << "," << y;
  }
  EXPECT_NE(screen.At(300, 295), palette::Blue);
  // Three weeks from x 550 at y 161.
  EXPECT_EQ(screen.At(550, 161), palette::Magenta);
  EXPECT_NE(screen.At(540, 161), palette::Magenta);
  // No hit lines.
  EXPECT_EQ(screen.CountIn({60, 100, 580, 160}, palette::Purple), 0);
}

}  // namespace
}  // namespace lumora
