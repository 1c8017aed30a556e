// Each window's figure table holds the figures its paint drew: the view paints once, the test
// checks the table against the result that paint came from (a repaint from the table's own
// figures gives the same picture where the module can rebuild its result from counts), and a
// selection changed after the paint does not change the table until the next paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "analyses/analysis_view.h"
#include "analyses/window_tables.h"
#include "history/calendar.h"
#include "tests/analyses_fixture.h"

namespace lumora {
namespace {

using fixture::Screen;

fixture::Fixture BuiltIn() { return fixture::HistoryWith(BuiltInDraws()); }

// Looks the column up by its heading, so the tests don't depend on column order. EXPECT_NE only
// records the failure and goes on: an unknown name then gives an index one past the last column,
// which the at() in CellOf rejects when the row is as wide as the header.
std::size_t Column(const FigureTable& table, std::string_view name) {
  const auto found = std::find(table.columns.begin(), table.columns.end(), name);
  EXPECT_NE(found, table.columns.end()) << "no column " << name;
  return static_cast<std::size_t>(found - table.columns.begin());
}

// The reference points into the table, so the table must outlive it. A row out of range makes at()
// throw, which GoogleTest reports as a failure of the running test.
const std::string& CellOf(const FigureTable& table, std::size_t row, std::string_view column) {
  return table.rows.at(row).at(Column(table, column)).text;
}

// std::stoi throws on a text that doesn't start with a number, so a dashed cell ends the test and
// never passes for 0. It also stops at the first character that isn't a digit: "12.5" would read
// as 12, so use this for whole-number columns.
int IntOf(const FigureTable& table, std::size_t row, std::string_view column) {
  return std::stoi(CellOf(table, row, column));
}

// Screen texts are padded with spaces to line up, while the table's cells are compared without
// padding: " 1.50 " becomes "1.50". Only spaces are cut, and a blank text gives an empty string.
std::string Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

bool SamePicture(const Surface& a, const Surface& b) {
  return fixture::DifferenceBox(a, b).Empty();
}

// Paints the view once and returns the table of that paint.
FigureTable PaintedTable(AnalysisView& view, fixture::Fixture& f, Screen& screen) {
  AnalysisContext context = f.Context();
  // This check needs a view that has never been painted, so call the helper once for each view,
  // right after making it.
  EXPECT_FALSE(view.Table(context).has_value()) << "a table before the first paint";
  view.Paint(screen.canvas, context);
  const std::optional<FigureTable> table = view.Table(context);
  EXPECT_TRUE(table.has_value());
  // ASSERT macros can't be used in a function that returns a value, so a table that isn't there is
  // recorded as a failure and replaced by an empty one. The callers then fail on its fields and
  // row count.
  return table.value_or(FigureTable{});
}

TEST(WindowTables, FrequencyCountsRepaintTheSameBars) {
  fixture::Fixture f = BuiltIn();
  // The same 3 goes to FrequencyFromCounts below; the counts alone don't carry the period.
  f.selection.PeriodIndex = 3;
  const auto view = MakeFrequencyView();
  Screen painted;
  const FigureTable table = PaintedTable(*view, f, painted);
  EXPECT_EQ(table.Field("period"), "Past 3 Months - 65 Draws");
  EXPECT_EQ(table.Field("draws"), "65");
  EXPECT_EQ(table.Field("to"), IsoDate(DrawDate(f.history, DrawCount(f.history) - 1)));

  // Fatal, because the loops below index the rows by n - 1.
  ASSERT_EQ(table.rows.size(), static_cast<std::size_t>(kNumbers));
  // Counts are indexed by the number itself, from 1, so slot 0 stays zero and number n comes from
  // table row n - 1.
  NumberCounts counts{};
  for (int n = 1; n <= kNumbers; ++n) {
    EXPECT_EQ(IntOf(table, n - 1, "number"), n);
    counts[n] = static_cast<std::int16_t>(IntOf(table, n - 1, "times drawn"));
  }
  // The bars, scale and guides drawn from the table's counts are the picture on the screen.
  const FrequencyResult fromTable = FrequencyFromCounts(counts, 3);
  Screen repainted;
  PaintFrequency(repainted.canvas, fromTable);
  EXPECT_TRUE(SamePicture(painted.surface, repainted.surface));
  for (int n = 1; n <= kNumbers; ++n) {
    // Bars start at the lowest count, not at zero: with Lowest 5 and BarScale 4, a count of 8
    // gives a height of 12, and the least drawn number gets 0.
    EXPECT_EQ(fromTable.barHeight[n], (counts[n] - fromTable.Lowest) * fromTable.BarScale);
    // The share is of draws, not of all numbers drawn: 13 times in 65 draws is 20.00. As a draw
    // holds several numbers, the column doesn't add up to 100.
    EXPECT_EQ(CellOf(table, n - 1, "share %"), FixedPoint(100.0 * counts[n] / 65, 2).View());
  }

  // Another period chosen but not yet painted: the table is still the one on the screen.
  f.selection.PeriodIndex = 1;
  // The context is built from the changed selection, so a table computed on demand from it would
  // differ here. Comparing the CSV text covers the cells in one step.
  EXPECT_EQ(FormatCsv(*view->Table(f.Context())), FormatCsv(table));
}

TEST(WindowTables, RegressionRowsAreTheTextsOfTheFiveRows) {
  fixture::Fixture f = BuiltIn();
  f.selection.TestedNumber = 12;
  const auto view = MakeRegressionView();
  Screen painted;
  const FigureTable table = PaintedTable(*view, f, painted);
  // Computed apart from the view, with the same number as the selection; the two must be changed
  // together.
  const RegressionResult result = ComputeRegression(f.table, 12);
  Screen repainted;
  PaintRegression(repainted.canvas, result);
  // Matching pictures show that this result is the one the view painted. Only then can its texts
  // stand for the screen in the checks below, so a mismatch stops the test.
  ASSERT_TRUE(SamePicture(painted.surface, repainted.surface));

  EXPECT_EQ(table.Field("number"), "12");
  ASSERT_EQ(table.rows.size(), 5u);
  // Periods count from 1 and table rows from 0, hence p - 1.
  for (int p = 1; p <= 5; ++p) {
    const RegressionPeriod& row = result.periods[p];
    const std::size_t r = static_cast<std::size_t>(p - 1);
    EXPECT_EQ(IntOf(table, r, "draws"), PeriodLength[p]);
    EXPECT_EQ(CellOf(table, r, "Reg.Factor"), Trimmed(row.regFactorText.View()));
    EXPECT_EQ(CellOf(table, r, "Cor"), Trimmed(row.correlationText.View()));
    // "{ 1.234%}" on the screen.
    std::string_view squared = row.correlationSquaredText.View();
    // Skips the brace and stops before the percent sign: in "{ 1.234%}" the sign is at position 7,
    // so six characters from position 1 give " 1.234", which Trimmed turns into "1.234".
    squared = squared.substr(1, squared.find('%') - 1);
    EXPECT_EQ(CellOf(table, r, "R2 %"), Trimmed(squared));
    std::string_view freq = row.frequencyText.View();
    // This text has no opening brace, so the cut starts at position 0.
    EXPECT_EQ(CellOf(table, r, "Freq %"), Trimmed(freq.substr(0, freq.find('%'))));
    EXPECT_EQ(CellOf(table, r, "expected %"), "14.29");
  }

  f.selection.TestedNumber = 13;
  EXPECT_EQ(view->Table(f.Context())->Field("number"), "12");
}

TEST(WindowTables, RegressionFiguresTheWindowShowsAsDashesAreMissing) {
  // 9 is never drawn: no correlation in any period, a regression factor of 0.
  fixture::Fixture f = fixture::HistoryWith(fixture::TableWithout(9));
  // The table is built straight from the result, with no view or paint involved.
  const FigureTable table = RegressionTable(ComputeRegression(f.table, 9), f.history);
  for (std::size_t r = 0; r < 5; ++r) {
    const std::vector<Cell>& row = table.rows[r];
    // Whole cells are compared, not just their texts, so a cell that shows the dashes but isn't
    // marked as missing fails too.
    EXPECT_EQ(row[Column(table, "Cor")], MissingCell("--.---"));
    EXPECT_EQ(row[Column(table, "R2 %")], MissingCell("--.---"));
    // Zero is a real figure here, so it has to be a decimal cell and not a missing one.
    EXPECT_EQ(row[Column(table, "Reg.Factor")], DecimalCell("0.00"));
    EXPECT_EQ(row[Column(table, "Freq %")], DecimalCell("0.00"));
  }
  // In JSON a missing figure is null, not the dashes. The search text also requires "R2 %" to
  // follow "Cor" directly.
  EXPECT_NE(FormatJson(table).find("\"Cor\": null, \"R2 %\": null"), std::string::npos);
}

TEST(WindowTables, ConjunctionPairCountsGiveTheBarHeights) {
  fixture::Fixture f = BuiltIn();
  f.selection.PeriodIndex = 2;
  f.selection.TestedNumber = 5;
  const auto view = MakeConjunctionView();
  Screen painted;
  const FigureTable table = PaintedTable(*view, f, painted);
  // Period 2 and number 5 repeat the selection above, so that this result can be compared with the
  // painted one.
  const ConjunctionResult result = ComputeConjunction(f.table, 2, 5);
  Screen repainted;
  PaintConjunction(repainted.canvas, result);
  ASSERT_TRUE(SamePicture(painted.surface, repainted.surface));

  EXPECT_EQ(table.Field("times drawn"), std::to_string(result.DrawnCount));
  ASSERT_EQ(table.rows.size(), static_cast<std::size_t>(kNumbers - 1));  // not 5 itself
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    // The number is read from the row because the tested number has no row, so a row's position
    // doesn't give its number throughout.
    const int n = IntOf(table, r, "number");
    EXPECT_NE(n, 5);
    const int pairs = IntOf(table, r, "times drawn with the number");
    EXPECT_EQ(pairs, result.PairCount[n]);
    EXPECT_EQ(result.barHeight[n], (pairs - result.Lowest) * result.BarScale) << n;
  }

  // Both the number and the period change, so a table that followed either one would differ from
  // the first.
  f.selection.TestedNumber = 6;
  f.selection.PeriodIndex = 1;
  EXPECT_EQ(FormatCsv(*view->Table(f.Context())), FormatCsv(table));
}

// Works like the frequency test: the result is rebuilt from the table's counts alone, so a wrong
// count shows up as a different picture or rating.
TEST(WindowTables, OverdueSegmentCountsRebuildTheRatingsOnTheScreen) {
  fixture::Fixture f = BuiltIn();
  const auto view = MakeOverdueView();
  Screen painted;
  const FigureTable table = PaintedTable(*view, f, painted);

  SegmentCounts counts{};
  for (int n = 1; n <= kNumbers; ++n) {
    for (int p = 1; p <= kSegments; ++p) {
      // The table has a row for each number and a column for each segment, while SegmentCounts is
      // indexed by segment first. Both of its indexes start at 1, so row and column 0 stay zero.
      counts[p][n] = static_cast<std::int16_t>(IntOf(table, n - 1, "segment " + std::to_string(p)));
    }
  }
  const OverdueResult fromTable = OverdueFromCounts(counts);
  Screen repainted;
  PaintOverdue(repainted.canvas, fromTable);
  EXPECT_TRUE(SamePicture(painted.surface, repainted.surface));
  for (int n = 1; n <= kNumbers; ++n) {
    // The rating is compared as text with five decimals, since the cell holds the rounded figure
    // and not the full double.
    EXPECT_EQ(CellOf(table, n - 1, "rating"), FixedPoint(fromTable.OverdueRating[n], 5).View());
  }
  // Segment 5 is the last 15 draws: 75 numbers.
  int lastSegment = 0;
  for (int n = 1; n <= kNumbers; ++n) lastSegment += counts[5][n];
  EXPECT_EQ(lastSegment, 75);
}

TEST(WindowTables, PatternsRowsAreTheDrawsTheMarksStandFor) {
  fixture::Fixture f = BuiltIn();
  f.selection.TestedNumber = 9;
  const auto view = MakePatternsView();
  Screen painted;
  const FigureTable table = PaintedTable(*view, f, painted);
  EXPECT_EQ(table.Field("number"), "9");
  ASSERT_EQ(table.rows.size(), static_cast<std::size_t>(kRingSize));
  for (int row = 1; row <= kRingSize; ++row) {
    const std::size_t r = static_cast<std::size_t>(row - 1);
    // Three numberings meet here: table rows from 0, ring rows from 1, and the index in the
    // archive. RowToArchiveIndex links the last two.
    const int k = IntOf(table, r, "index");
    EXPECT_EQ(k, RowToArchiveIndex(f.history, row));
    EXPECT_EQ(CellOf(table, r, "date"), IsoDate(DrawDate(f.history, k)));
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(IntOf(table, r, "n" + std::to_string(i + 1)), f.table[row][i]);
    }
    EXPECT_EQ(CellOf(table, r, "holds the number"), DrawHolds(f.table[row], 9) ? "yes" : "no");
  }
  // The marks are redrawn for another number only on a redraw.
  f.selection.TestedNumber = 10;
  EXPECT_EQ(view->Table(f.Context())->Field("number"), "9");
  AnalysisContext context = f.Context();
  // Redraw counts as a paint for the table: no Paint call is needed for it to move from 9 to 10.
  view->Redraw(painted.canvas, context);
  EXPECT_EQ(view->Table(f.Context())->Field("number"), "10");
}

TEST(WindowTables, FrequencyChartCountsUpToTheEndDrawPainted) {
  fixture::Fixture f = BuiltIn();
  f.selection.SelectedDraw = 500;
  const auto view = MakeFrequencyChartView();
  Screen painted;
  const FigureTable table = PaintedTable(*view, f, painted);
  const FrequencyChart chart = ComputeFrequencyChart(f.history, 500);
  Screen repainted;
  // The range text comes from the selection and isn't part of the chart, so it must still be the
  // one the view painted with.
  PaintFrequencyChart(repainted.canvas, chart, f.selection.SelectedRangeText);
  ASSERT_TRUE(SamePicture(painted.surface, repainted.surface));

  EXPECT_EQ(table.Field("from"), IsoDate(DrawDate(f.history, 0)));
  EXPECT_EQ(table.Field("to"), IsoDate(DrawDate(f.history, 500)));
  // Draws 0 to 500 with both ends included make 501; the placeholders are counted here.
  EXPECT_EQ(table.Field("draws"), "501");
  int total = 0;
  for (int n = 1; n <= kNumbers; ++n) {
    const int count = IntOf(table, n - 1, "times drawn");
    EXPECT_EQ(count, chart.NumberCount[n]);
    total += count;
  }
  // Draws 67 and 406 of the built-in history are placeholders: no share of them.
  EXPECT_EQ(total, 5 * 499);
  EXPECT_EQ(table.Field("draws without numbers"), "2");
  // Shares leave the two placeholders out, so the divisor is 499 and not 501: a count of 100 gives
  // 20.04, where 501 would give 19.96.
  EXPECT_EQ(CellOf(table, 0, "share %"), FixedPoint(100.0 * chart.NumberCount[1] / 499, 2).View());

  f.selection.SelectedDraw = 900;
  EXPECT_EQ(view->Table(f.Context())->Field("draws"), "501");
}

TEST(WindowTables, TrendGraphLevelsAreThePointsDrawn) {
  fixture::Fixture f = BuiltIn();
  f.selection.SelectedDraw = 300;
  f.selection.TestedNumber = 4;
  const auto view = MakeTrendGraphView();
  Screen painted;
  const FigureTable table = PaintedTable(*view, f, painted);
  const TrendGraph graph = ComputeTrendGraph(f.history, 300, 4);
  Screen repainted;
  PaintTrendGraph(repainted.canvas, graph, f.selection.SelectedDateText);
  ASSERT_TRUE(SamePicture(painted.surface, repainted.surface));

  ASSERT_EQ(table.rows.size(), static_cast<std::size_t>(kMaxTrendDraws));
  // The graph stops at its maximum length and not at the end of the history: draws 300 to 899 are
  // 600 rows.
  EXPECT_EQ(table.Field("to"), IsoDate(DrawDate(f.history, 899)));
  for (int i = 0; i < graph.PointCount; ++i) {
    const std::size_t r = static_cast<std::size_t>(i);
    const int k = 300 + i;
    EXPECT_EQ(IntOf(table, r, "index"), k);
    // The stored levels run the other way from the table's: a table level of 3 is a point at
    // kTrendStartLevel - 3.
    EXPECT_EQ(kTrendStartLevel - IntOf(table, r, "level"), graph.Levels[r]);
    EXPECT_EQ(CellOf(table, r, "drawn"), DrawHolds(f.history.DrawArchive[k], 4) ? "yes" : "no");
  }
}

TEST(WindowTables, SkipTableGapsAreTheCellsWritten) {
  fixture::Fixture f = BuiltIn();
  f.selection.TestedNumber = 7;
  f.selection.PeriodIndex = 6;
  const auto view = MakeSkipTableView();
  Screen painted;
  const FigureTable table = PaintedTable(*view, f, painted);
  const SkipTally tally = ComputeSkipTable(f.history, 7, 6);
  ASSERT_EQ(table.rows.size(), static_cast<std::size_t>(kSkipCells));
  for (int gap = 0; gap < kSkipCells; ++gap) {
    const std::size_t r = static_cast<std::size_t>(gap);
    // The last cell gathers every gap of 99 and up, so its label is text and the column is
    // compared as text, not through IntOf.
    EXPECT_EQ(CellOf(table, r, "gap"), gap == kSkipCells - 1 ? "99 or more" : std::to_string(gap));
    EXPECT_EQ(IntOf(table, r, "times"), tally.SkipCount[r]);
  }
  EXPECT_EQ(table.Field("period"), "All Draws");

  // The window's redraw for another number changes the table with the cells.
  f.selection.TestedNumber = 8;
  EXPECT_EQ(view->Table(f.Context())->Field("number"), "7");
  AnalysisContext context = f.Context();
  view->Redraw(painted.canvas, context);
  EXPECT_EQ(view->Table(f.Context())->Field("number"), "8");
}

TEST(WindowTables, RandomTicketIsTheTicketShownInOrder) {
  fixture::Fixture f = BuiltIn();
  f.selection.RandomSet = {30, 2, 17, 9, 25};
  const auto view = MakeRandomTicketView();
  Screen painted;
  const FigureTable table = PaintedTable(*view, f, painted);
  ASSERT_EQ(table.rows.size(), 1u);
  // The set was given as 30, 2, 17, 9, 25, so this also checks the sorting. The CSV lines end in
  // CR LF.
  EXPECT_EQ(FormatCsv(table), "n1,n2,n3,n4,n5\r\n2,9,17,25,30\r\n");
}

}  // namespace
}  // namespace lumora
