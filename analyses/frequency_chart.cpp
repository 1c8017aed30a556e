// The frequency chart: counting the archive up to the end draw, the count scale and the bars.
#include "analyses/frequency_chart.h"

#include <algorithm>
#include <cassert>

#include "analyses/analysis_view.h"
#include "analyses/window_tables.h"
#include "history/calendar.h"

namespace lumora {
namespace {

constexpr double kChartHeight = 331.0;  // pixels between the lowest and the highest count
constexpr double kMinChartScale = 0.1;
constexpr double kLabelRoom = 16.0;  // labelled ticks stand more than this far apart
constexpr int kScaleEnd = 350;       // the scale loop runs while the next tick stays below
constexpr int kTickEnd = 335;        // ticks are drawn only below this height
constexpr std::string_view kTitle = "Number of Times Numbers Drawn";
constexpr std::string_view kFromLabel = "From:";
constexpr std::string_view kToLabel = "To:";

}  // namespace

FrequencyChart ComputeFrequencyChart(const DrawHistory& history, int selectedDraw) {
  FrequencyChart chart;
  if (!history.DrawDates.empty()) chart.FirstDateText = FormatDateText(DrawDate(history, 0));
  const int last = std::min<int>(selectedDraw, static_cast<int>(history.DrawArchive.size()) - 1);
  assert(history.Index.IndexedDraws == static_cast<int>(history.DrawArchive.size()));
  // The index counts what the archive holds up to the end draw; a placeholder is five zeros.
  chart.NumberCount[0] = 5 * history.Index.CountUpTo(0, last);
  for (int n = 1; n <= kNumbers; ++n) chart.NumberCount[n] = history.Index.CountUpTo(n, last);

  const CountRange range = RangeOfCounts(chart.NumberCount);
  chart.Highest = range.Highest;
  chart.Lowest = range.Lowest;

  // All 35 counts equal leaves no spread to scale; a spread of one count keeps every bar a
  // stub at the foot and the scale counting up from the common value.
  const int spread = std::max(chart.Highest - chart.Lowest, 1);
  chart.ChartScale = std::max(kChartHeight / spread, kMinChartScale);
  chart.LabelEvery = static_cast<std::int16_t>(static_cast<int>(kLabelRoom / chart.ChartScale) + 1);

  for (int n = 1; n <= kNumbers; ++n) {
    chart.BarHeight[n] = static_cast<int>((chart.NumberCount[n] - chart.Lowest) * chart.ChartScale);
  }

  // Tick heights are truncated running sums, so their spacing alternates around ChartScale.
  int y = 0;
  int value = chart.Lowest;
  double sum = 0.0;
  while (y + chart.ChartScale < kScaleEnd) {
    sum += chart.ChartScale;
    y = static_cast<int>(sum);
    ++value;
    if (y < kTickEnd) {
      assert(chart.TickCount < kMaxScaleTicks);
      if (chart.TickCount == kMaxScaleTicks) break;
      chart.Ticks[chart.TickCount++] = {static_cast<std::int16_t>(y),
                                        static_cast<std::int16_t>(value),
                                        value % chart.LabelEvery == 0};
    }
  }
  return chart;
}

void PaintFrequencyChart(Canvas& canvas, const FrequencyChart& chart, std::string_view rangeText) {
  PaintChartArea(canvas);
  PaintHorizontalAxis(canvas);
  for (int n = 1; n <= kNumbers; ++n) PaintNumberLabel(canvas, n, palette::Yellow);

  canvas.SetTextColour(palette::DarkBlue);
  canvas.DrawText(50, 5, kTitle);
  canvas.DrawText(5, 395, kFromLabel);
  canvas.DrawText(22, 415, kToLabel);
  canvas.SetTextColour(palette::Blue);
  canvas.DrawText(51, 395, chart.FirstDateText.view());
  canvas.DrawText(51, 415, rangeText);
  PaintVerticalAxis(canvas);

  canvas.SetTextColour(palette::Purple);
  // Every tick sets x = 37..38 of its row (a line stops before its end point), a labelled one
  // 35..36 as well. Ticks climb a row at a time or less, and at a pixel a count or less they
  // fill whole runs of rows: each run is one 2-pixel-wide upright line, the same pixels as a
  // tick on each of its rows.
  int runTop = 0, runBottom = -1;  // the rows of the run so far, none yet
  auto drawRun = [&] {
    if (runBottom >= runTop) {
      canvas.DrawLine(37, runTop, 37, runBottom + 1, PenStyle::Solid, 2, palette::Purple);
    }
  };
  for (int i = 0; i < chart.TickCount; ++i) {
    const ScaleMark& tick = chart.Ticks[i];
    const int tickY = kBarFoot - tick.height;
    if (tick.labelled) {
      canvas.DrawText(3, 347 - tick.height, RightAligned(tick.value, 4).View());
      canvas.DrawLine(35, tickY, 37, tickY, PenStyle::Solid, 1, palette::Purple);
    }
    if (runBottom >= runTop && (tickY == runTop || tickY == runTop - 1)) {
      runTop = tickY;
      continue;
    }
    drawRun();
    runTop = runBottom = tickY;
  }
  drawRun();
  canvas.DrawText(3, kBarFoot, RightAligned(chart.Lowest, 4).View());

  // The bars and guides stay inside the area a repaint redraws; the dates below it do not
  // change while the window is open.
  Canvas bars = canvas.Clipped(kDrawingArea);
  for (int n = kNumbers; n >= 1; --n) {
    const int top = PaintBar(bars, n, chart.BarHeight[n], palette::Purple);
    if (chart.NumberCount[n] != chart.Lowest) PaintGuide(bars, 41, top, n);
  }
}

namespace {

class FrequencyChartView : public AnalysisView {
 public:
  void Paint(Canvas& canvas, AnalysisContext& context) override {
    shownDraw_ = context.selection.SelectedDraw;
    shown_ = ComputeFrequencyChart(context.history, shownDraw_);
    PaintFrequencyChart(canvas, *shown_, context.selection.SelectedRangeText);
  }
  std::optional<FigureTable> Table(const AnalysisContext& context) const override {
    if (!shown_) return std::nullopt;
    return FrequencyChartTable(*shown_, shownDraw_, context.history);
  }

 private:
  std::optional<FrequencyChart> shown_;
  int shownDraw_ = 0;  // the end draw the chart was counted to
};

}  // namespace

std::unique_ptr<AnalysisView> MakeFrequencyChartView() {
  return std::make_unique<FrequencyChartView>();
}

}  // namespace lumora
