// The trend graph: span and end draw of the graph, its texts, the trend levels and the picture.
#include "analyses/trend_graph.h"

#include <algorithm>
#include <cstdio>

#include "analyses/analysis_view.h"
#include "analyses/window_tables.h"
#include "history/calendar.h"

namespace lumora {
namespace {

// Turns the draw history and a start draw into a line of pixel levels and draws it with its scale
// and texts. ComputeTrendGraph does all the reading of the history and fills a TrendGraph;
// PaintTrendGraph needs only that result and the start date text. The view runs the two in this
// order at each paint and keeps the result, from which its figure table is made later. Levels are
// canvas y values, so a smaller level stands higher.
constexpr int kStepWithNumber = -6;  // the line goes up six pixels
constexpr int kStepWithout = 1;      // and down one: level over a draw in seven
constexpr int kScaleSteps = 9;
constexpr int kScaleGap = 18;  // pixels between two levels of the scale
constexpr int kLineLeft = 10;
constexpr int kScaleLeft = 8;
constexpr int kLineRight = 610;
constexpr int kTrendWidth = 4;

constexpr std::string_view kTestedNumberLabel = "Tested Number:";
constexpr std::string_view kFromLabel = "From:";
constexpr std::string_view kToLabel = "To:";
constexpr std::string_view kZeroLabel = "0";

template <std::size_t N>
void Format(std::array<char, N>& buffer, const char* format, auto... args) {
  // snprintf cuts a text longer than the buffer and still ends it with a zero byte, which Range()
  // and EndDate() need to find the end.
  std::snprintf(buffer.data(), N, format, args...);
}

}  // namespace

TrendGraph ComputeTrendGraph(const DrawHistory& history, int selectedDraw, int testedNumber) {
  TrendGraph graph;
  graph.TestedNumber = static_cast<std::int16_t>(testedNumber);
  const int drawCount = static_cast<int>(history.DrawArchive.size());
  // Without draws std::clamp would get an upper bound of -1 below its lower bound 0, and there
  // would be no end date to look up; the graph keeps no points and no texts.
  if (drawCount == 0) return graph;
  const int start = std::clamp(selectedDraw, 0, drawCount - 1);

  graph.Span = drawCount - start;
  // The limit of 600 draws keeps PointCount within Levels. With 1053 draws and start 400, Span is
  // 653 and EndDraw 999; with start 1000, Span is 53 and EndDraw 1052.
  graph.EndDraw = graph.Span > kMaxTrendDraws ? start + kMaxTrendDraws - 1 : drawCount - 1;

  if (graph.Span > kMaxTrendDraws) {
    Format(graph.RangeText, "%d  Draws", kMaxTrendDraws);
  } else if (graph.Span == 1) {
    Format(graph.RangeText, "%s", "1 Draw");
  } else {
    Format(graph.RangeText, "%d  Draws", graph.Span);
  }

  // Two blanks after the weekday, unlike the start date the calendar gives.
  const Date end = DrawDate(history, graph.EndDraw);
  const std::string_view weekday = WeekdayNames[end.weekday];
  const std::string_view month = MonthNames[end.month];
  // The names are string views, so their lengths go in as int precisions instead of relying on a
  // closing zero byte.
  Format(graph.EndDateText, "%.*s  %.*s %2d, %d", static_cast<int>(weekday.size()), weekday.data(),
         static_cast<int>(month.size()), month.data(), end.day, end.year);

  int level = kTrendStartLevel;
  for (int k = start; k <= graph.EndDraw; ++k) {
    // From 220, a draw with the number and then two without give 214, 215, 216.
    level += DrawHolds(history.DrawArchive[k], testedNumber) ? kStepWithNumber : kStepWithout;
    graph.Levels[graph.PointCount++] = static_cast<std::int16_t>(level);
  }
  return graph;
}

void PaintTrendGraph(Canvas& canvas, const TrendGraph& graph, std::string_view startDateText) {
  canvas.SetBackColour(palette::LightGrey);
  canvas.FillBox(1, 1, 637, 439, 3, palette::Red);

  canvas.SetTextColour(palette::DarkBlue);
  canvas.DrawText(500, 5, kTestedNumberLabel);
  canvas.DrawText(94, 5, kFromLabel);
  canvas.DrawText(111, 20, kToLabel);

  canvas.SetTextColour(palette::Purple);
  canvas.DrawText(10, 5, graph.Range());
  canvas.DrawText(140, 5, startDateText);
  canvas.DrawText(140, 20, graph.EndDate());

  canvas.SetTextColour(palette::Blue);
  std::array<char, 8> number{};
  Format(number, "%2d", graph.TestedNumber);
  canvas.DrawText(610, 5, number.data());

  canvas.DrawLine(kLineLeft, kTrendStartLevel, kLineRight, kTrendStartLevel, PenStyle::Solid, 1,
                  palette::Blue);
  canvas.DrawText(624, 212, kZeroLabel);

  for (int j = 1; j <= kScaleSteps; ++j) {
    const int below = kTrendStartLevel + kScaleGap * j;
    const int above = kTrendStartLevel - kScaleGap * j;
    canvas.DrawLine(kScaleLeft, below, kLineRight, below, PenStyle::Dotted, 1, palette::Yellow);
    canvas.DrawLine(kScaleLeft, above, kLineRight, above, PenStyle::Dotted, 1, palette::Yellow);
    // One character holds the digit, so the scale can have nine steps at most.
    const char plus[] = {'+', ' ', static_cast<char>('0' + j), '\0'};
    const char minus[] = {'-', ' ', static_cast<char>('0' + j), '\0'};
    canvas.DrawText(613, 212 - kScaleGap * j, plus);
    canvas.DrawText(616, 212 + kScaleGap * j, minus);
  }

  // The trend stays inside the area a repaint redraws.
  Canvas trend = canvas.Clipped(kDrawingArea);
  // The line begins at (7, 220), before the first draw, so even a single draw gives a segment; 600
  // draws end at x = 607, short of the scale's right end at 610.
  int x = kTrendStartX;
  int y = kTrendStartLevel;
  for (int i = 0; i < graph.PointCount; ++i) {
    trend.DrawLine(x, y, x + 1, graph.Levels[i], PenStyle::Solid, kTrendWidth, palette::Red);
    x += 1;
    y = graph.Levels[i];
  }
}

namespace {

class TrendGraphView : public AnalysisView {
 public:
  void Paint(Canvas& canvas, AnalysisContext& context) override {
    const SharedSelection& selection = context.selection;
    shown_ = ComputeTrendGraph(context.history, selection.SelectedDraw, selection.TestedNumber);
    PaintTrendGraph(canvas, *shown_, selection.SelectedDateText);
  }
  std::optional<FigureTable> Table(const AnalysisContext& context) const override {
    // Until the first paint there is no result and so no table.
    if (!shown_) return std::nullopt;
    return TrendGraphTable(*shown_, context.history);
  }

 private:
  std::optional<TrendGraph> shown_;
};

}  // namespace

std::unique_ptr<AnalysisView> MakeTrendGraphView() { return std::make_unique<TrendGraphView>(); }

}  // namespace lumora
