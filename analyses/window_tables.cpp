// The figure tables of the analysis windows.
#include "analyses/window_tables.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <tuple>

#include "history/calendar.h"

namespace lumora {
namespace {

// Converts the results of the analysis windows into tables, each with a title of named fields,
// column headings and rows of cells. Every builder starts with Titled, so the window's caption is
// the first field, then appends any further fields in the order they are to appear and adds the
// rows. The history supplies the dates for archive indices, so a result has to be paired with the
// archive it was computed from.
constexpr int kShareDecimals = 2;
constexpr int kRatingDecimals = 5;
constexpr int kDrawSize = static_cast<int>(std::tuple_size_v<Draw>);
// With 5 numbers drawn out of 35 this is 14.2857…, shown as 14.29. The factor 100.0 comes first so
// that the division is not done in integers.
constexpr double kExpectedFrequency = 100.0 * kDrawSize / kNumbers;  // a number's share of a draw
constexpr std::string_view kYes = "yes";
constexpr std::string_view kNo = "no";
constexpr int kAllDraws = kPeriods;  // the skipping table's period since the first draw
constexpr int kLastGap = kSkipCells - 1;

std::string DrawIsoDate(const DrawHistory& history, int k) {
  assert(k >= 0 && k < static_cast<int>(history.DrawArchive.size()));
  return IsoDate(DrawDate(history, k));
}

std::string Text(std::string_view text) { return std::string(text); }

// The title every table starts with.
FigureTable Titled(std::string_view window) {
  FigureTable table;
  table.title.push_back({"window", TextCell(Text(window))});
  return table;
}

void AddField(FigureTable& table, std::string name, Cell value) {
  table.title.push_back({std::move(name), std::move(value)});
}

// from, to and draws of the draws first..last of the archive.
void AddDrawRange(FigureTable& table, const DrawHistory& history, int first, int last) {
  AddField(table, "from", TextCell(DrawIsoDate(history, first)));
  AddField(table, "to", TextCell(DrawIsoDate(history, last)));
  AddField(table, "draws", NumberCell(last - first + 1));
}

// The year-table rows first..last as draws of the archive.
void AddRowRange(FigureTable& table, const DrawHistory& history, int firstRow, int lastRow) {
  // The count is taken from the two archive indices, so it equals the number of rows only as long
  // as neighbouring rows stand for neighbouring draws.
  AddDrawRange(table, history, RowToArchiveIndex(history, firstRow),
               RowToArchiveIndex(history, lastRow));
}

Cell Fixed(double value, int decimals) {
  return DecimalCell(Text(FixedPoint(value, decimals).View()));
}

// A figure as the window wrote it: a number, or the dashes of an undefined one.
Cell Shown(bool defined, std::string_view text) {
  // Only the ends are trimmed: a field such as "{ 21.30%}" becomes "21.30", and dashes survive as
  // the text of a missing cell. The assert demands that some character is left, since substr
  // cannot start at npos.
  const std::size_t first = text.find_first_not_of(" {");
  const std::size_t end = text.find_last_not_of(" %}");
  assert(first != std::string_view::npos && end != std::string_view::npos);
  std::string figure(text.substr(first, end + 1 - first));
  return defined ? DecimalCell(std::move(figure)) : MissingCell(std::move(figure));
}

// A number's share of the draws that have numbers: a draw of five zeros holds none.
template <class Counts>
void AddCountRows(FigureTable& table, const Counts& counts, int draws) {
  // Index 0 stays out of the sum. With 260 draws and counts adding up to 1290, 1290 / 5 = 258
  // draws had numbers, the title reports 2 without, and a number drawn 40 times gets 100 * 40 /
  // 258 = 15.50 %.
  long long numbers = 0;
  for (int n = 1; n <= kNumbers; ++n) numbers += counts[n];
  const long long drawn = numbers / kDrawSize;
  if (drawn < draws) AddField(table, "draws without numbers", NumberCell(draws - drawn));
  table.columns = {"number", "times drawn", "share %"};
  for (int n = 1; n <= kNumbers; ++n) {
    table.rows.push_back(
        {NumberCell(n), NumberCell(counts[n]),
         drawn > 0 ? Fixed(100.0 * counts[n] / drawn, kShareDecimals) : MissingCell("--")});
  }
}

}  // namespace

FigureTable FrequencyTable(const FrequencyResult& result, const DrawHistory& history) {
  // YearPeriod gives one index for the title, the start row and the length, so the three describe
  // the same period.
  const int period = YearPeriod(result.period);
  FigureTable table = Titled(kFrequencyCaption);
  AddField(table, "period", TextCell(Text(PeriodTitle(period))));
  AddRowRange(table, history, PeriodStart[period], kRingSize);
  AddCountRows(table, result.NumberCount, PeriodLength[period]);
  return table;
}

FigureTable RegressionTable(const RegressionResult& result, const DrawHistory& history) {
  FigureTable table = Titled(kRegressionCaption);
  AddField(table, "number", NumberCell(result.testedNumber));
  AddRowRange(table, history, 1, kRingSize);
  table.columns = {"period", "draws", "Reg.Factor", "Cor", "R2 %", "Freq %", "expected %"};
  for (int p = 1; p <= 5; ++p) {
    const RegressionPeriod& f = result.periods[p];
    // The texts the row shows, without their padding, braces and per cent signs.
    table.rows.push_back({
        TextCell(Text(RegressionPeriodName(p))),
        NumberCell(f.N),
        Shown(f.regFactorDefined, f.regFactorText.View()),
        Shown(f.rDefined, f.correlationText.View()),
        Shown(f.rDefined, f.correlationSquaredText.View()),
        Shown(true, f.frequencyText.View()),
        Fixed(kExpectedFrequency, kShareDecimals),
    });
  }
  return table;
}

FigureTable ConjunctionTable(const ConjunctionResult& result, const DrawHistory& history) {
  const int period = YearPeriod(result.period);
  FigureTable table = Titled(kConjunctionCaption);
  AddField(table, "period", TextCell(Text(PeriodTitle(period))));
  AddField(table, "number", NumberCell(result.testedNumber));
  AddField(table, "times drawn", NumberCell(result.DrawnCount));
  AddRowRange(table, history, PeriodStart[period], kRingSize);
  table.columns = {"number", "times drawn with the number"};
  for (int n = 1; n <= kNumbers; ++n) {
    if (n == result.testedNumber) continue;  // the window gives it no bar
    table.rows.push_back({NumberCell(n), NumberCell(result.PairCount[n])});
  }
  return table;
}

FigureTable OverdueTable(const OverdueResult& result, const DrawHistory& history) {
  FigureTable table = Titled(kOverdueCaption);
  AddRowRange(table, history, 1, kRingSize);
  for (int p = 1; p <= kSegments; ++p) {
    // Segment p is the part of period p that period p + 1 no longer covers, so PeriodStart needs
    // an entry after the last segment. With periods of 260 and 130 draws, segment 1 holds the
    // older 130.
    const int first = RowToArchiveIndex(history, PeriodStart[p]);
    const int last = RowToArchiveIndex(history, PeriodStart[p + 1] - 1);
    AddField(
        table, "segment " + std::to_string(p),
        TextCell(DrawIsoDate(history, first) + " to " + DrawIsoDate(history, last) + " (" +
                 std::to_string(last - first + 1) + " draws, weight " + std::to_string(p) + ")"));
  }
  // The chart's foot is the lowest rating when one was below 0: every rating was raised by it.
  if (result.LowRating < 0) {
    // The sign is turned to give the amount added: a low rating of -0.5 appears as 0.50000, and a
    // bar at 1.25 then stands for 0.75.
    AddField(table, "ratings raised by", Fixed(-result.LowRating, kRatingDecimals));
  }
  table.columns = {"number",    "rating",    "segment 1", "segment 2",
                   "segment 3", "segment 4", "segment 5"};
  for (int n = 1; n <= kNumbers; ++n) {
    std::vector<Cell> row{NumberCell(n), Fixed(result.OverdueRating[n], kRatingDecimals)};
    for (int p = 1; p <= kSegments; ++p) row.push_back(NumberCell(result.SegmentCount[p][n]));
    table.rows.push_back(std::move(row));
  }
  return table;
}

FigureTable PatternsTable(const YearTable& yearTable, int indicatedNumber,
                          const DrawHistory& history) {
  FigureTable table = Titled(kPatternsCaption);
  AddField(table, "number", NumberCell(indicatedNumber));
  AddRowRange(table, history, 1, kRingSize);
  AddField(table, "marks",
           TextCell("one mark per number drawn: a column per draw, the oldest on the left; a row "
                    "per number, 1 at the top; yellow marks are the number's, purple marks the "
                    "other numbers'; a draw of five zeros has no marks"));
  table.columns = {"column", "index", "date", "n1", "n2", "n3", "n4", "n5", "holds the number"};
  for (int row = 1; row <= kRingSize; ++row) {
    // One row number picks both the numbers and the archive index, so numbers and date belong
    // together only if the year table was built from this history.
    const int k = RowToArchiveIndex(history, row);
    std::vector<Cell> cells{NumberCell(row), NumberCell(k), TextCell(DrawIsoDate(history, k))};
    for (std::uint8_t v : yearTable[row]) cells.push_back(NumberCell(v));
    cells.push_back(TextCell(Text(DrawHolds(yearTable[row], indicatedNumber) ? kYes : kNo)));
    table.rows.push_back(std::move(cells));
  }
  return table;
}

FigureTable FrequencyChartTable(const FrequencyChart& chart, int selectedDraw,
                                const DrawHistory& history) {
  // The chart counted draws 0..selectedDraw, clamped to the archive as it was.
  const int last = std::clamp(selectedDraw, 0, static_cast<int>(history.DrawArchive.size()) - 1);
  FigureTable table = Titled(kFrequencyChartCaption);
  AddDrawRange(table, history, 0, last);
  AddCountRows(table, chart.NumberCount, last + 1);
  return table;
}

FigureTable TrendGraphTable(const TrendGraph& graph, const DrawHistory& history) {
  // Recovers the start draw, which the graph does not store: EndDraw 999 with 600 points gives
  // 400. Without points the value is 1 and goes unused.
  const int first = graph.EndDraw - graph.PointCount + 1;
  FigureTable table = Titled(kTrendGraphCaption);
  AddField(table, "number", NumberCell(graph.TestedNumber));
  if (graph.PointCount > 0) AddDrawRange(table, history, first, graph.EndDraw);
  AddField(table, "level",
           TextCell("pixels above the zero line: 6 up for a draw that holds the number, 1 down "
                    "for one that does not; 18 pixels a step of the scale"));
  table.columns = {"index", "date", "drawn", "level"};
  int previous = kTrendStartLevel;
  for (int i = 0; i < graph.PointCount; ++i) {
    const int k = first + i;
    const int level = graph.Levels[i];
    // Each step is either 6 up or 1 down, never level, so comparing neighbours is enough to tell a
    // drawing; the first point is compared with the zero line at 220.
    const bool drawn = level < previous;  // the line went up
    previous = level;
    // Canvas y grows downwards, so the difference is turned round: level 214 is written as 6 and
    // 221 as -1.
    table.rows.push_back({NumberCell(k), TextCell(DrawIsoDate(history, k)),
                          TextCell(Text(drawn ? kYes : kNo)),
                          NumberCell(kTrendStartLevel - level)});
  }
  return table;
}

FigureTable SkipTableTable(const SkipTally& tally, const DrawHistory& history) {
  const int period = std::clamp<int>(tally.PeriodIndex, 1, kAllDraws);
  // The end comes from the tally, not from the archive's present size, so the range matches the
  // draws that were tallied.
  const int last = tally.DrawCount - 1;
  // Over all draws the length is one less than the count, as in ComputeSkipTable, which takes
  // drawings with an index above last - period. With 1053 draws the range is 1 to 1052; for the
  // past 6 months it is 923 to 1052.
  const int length = period == kAllDraws ? last : PeriodLength[period];
  FigureTable table = Titled(kSkipTableCaption);
  AddField(table, "period",
           TextCell(period == kAllDraws ? "All Draws" : Text(PeriodTitle(period))));
  AddField(table, "number", NumberCell(tally.TestedNumber));
  // Over all draws, a single draw makes the length 0 and an empty archive makes it -1; neither has
  // a range to name.
  if (length > 0) AddDrawRange(table, history, last - length + 1, last);
  AddField(table, "gap",
           TextCell("draws between two drawings of the number, both left out; the gap since its "
                    "last drawing counts too"));
  table.columns = {"gap", "times"};
  for (int gap = 0; gap < kSkipCells; ++gap) {
    table.rows.push_back({gap == kLastGap ? TextCell("99 or more") : NumberCell(gap),
                          NumberCell(tally.SkipCount[gap])});
  }
  return table;
}

FigureTable RandomTicketTable(const RandomTicket& ticket) {
  FigureTable table = Titled(kRandomTicketCaption);
  table.columns = {"n1", "n2", "n3", "n4", "n5"};
  std::vector<Cell> row;
  // The cells keep the ticket's own order, and its length must match the five headings.
  for (std::uint8_t n : ticket) row.push_back(NumberCell(n));
  table.rows.push_back(std::move(row));
  return table;
}

}  // namespace lumora
