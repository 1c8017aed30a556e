// Frequency analysis: counting, scale and the chart of the "Frequency Analyzer" window.
#include "analyses/frequency.h"

#include <cassert>

#include "analyses/analysis_view.h"
#include "analyses/window_tables.h"
#include "analyses/year_chart.h"

namespace lumora {

namespace {
// Counts how often each number was drawn in one period of the year table and draws the counts as a
// bar chart. Counting is kept apart from scaling: a full set of counts goes in, and bar heights
// and scale marks come out, ready to draw. Painting only reads that result. The view computes it
// anew on every paint and keeps it, so the figure table shows what was last drawn.
constexpr int kBarSpan = 331;       // pixels of the highest bar
constexpr int kScaleLoopEnd = 350;  // the scale loop runs while a step is below this
constexpr int kScaleTextX = 8;
constexpr int kScaleTextBaseY = 347;  // a label stands 8 pixels above its tick
constexpr int kFootTextY = 350;
constexpr int kLongTickX = 35;
constexpr int kShortTickX = 37;
constexpr int kTickEndX = 39;
constexpr int kGuideX = 41;
constexpr int kTitleX = 450;
constexpr int kTitleY = 5;
}  // namespace

// Works from counts alone, without the draws behind them; the period is only stored, for the
// title.
FrequencyResult FrequencyFromCounts(const NumberCounts& counts, int period) {
  FrequencyResult result;
  result.period = period;
  result.NumberCount = counts;

  const CountRange range = RangeOfCounts(counts);
  result.Highest = range.Highest;
  result.Lowest = range.Lowest;
  result.BarScale = PixelsPerCount(kBarSpan, result.Highest - result.Lowest);
  result.LabelEvery = LabelStep(result.BarScale);

  for (int n = 1; n <= kNumbers; ++n) {
    // The foot of the chart stands for the lowest count: with Lowest 30 and BarScale 20, a count
    // of 34 gives 80 pixels.
    result.barHeight[n] = static_cast<std::int16_t>((counts[n] - result.Lowest) * result.BarScale);
  }

  // Each count above the lowest gets a mark, labelled or not. With Lowest 30, BarScale 20 and
  // LabelEvery 5, k = 5 is value 35 at height 100 and is labelled; k = 4 gets only a tick.
  // BarScale must be above 0 for the loop to end.
  for (int k = 1; k * result.BarScale < kScaleLoopEnd; ++k) {
    const int height = k * result.BarScale;
    if (height >= kFrequencyScaleStop) continue;
    const int value = result.Lowest + k;
    result.marks[result.markCount++] = {static_cast<std::int16_t>(height),
                                        static_cast<std::int16_t>(value),
                                        value % result.LabelEvery == 0};
  }
  return result;
}

FrequencyResult ComputeFrequency(const YearTable& table, int period) {
  assert(period >= 1 && period <= 5);
  NumberCounts counts{};
  // Every period ends at the last row; only the start differs.
  for (int row = PeriodStart[period]; row <= kRingSize; ++row) {
    for (std::uint8_t v : table[row]) {
      // The value is used as an index, so 0 and values past the last number are skipped.
      if (v >= 1 && v <= kNumbers) ++counts[v];
    }
  }
  return FrequencyFromCounts(counts, period);
}

void PaintFrequency(Canvas& window, const FrequencyResult& result) {
  PaintChartArea(window);
  Canvas canvas = window.Clipped(kDrawingArea);
  PaintHorizontalAxis(canvas);
  for (int n = 1; n <= kNumbers; ++n) PaintNumberLabel(canvas, n, palette::Yellow);
  PaintVerticalAxis(canvas);

  canvas.SetTextColour(palette::DarkRed);
  canvas.DrawText(kTitleX, kTitleY, PeriodTitle(result.period));

  canvas.SetTextColour(palette::DarkBlue);
  for (int i = 0; i < result.markCount; ++i) {
    const ScaleMark& mark = result.marks[i];
    const int y = kBarFoot - mark.height;
    if (mark.labelled) {
      canvas.DrawText(kScaleTextX, kScaleTextBaseY - mark.height,
                      RightAligned(mark.value, 3).View());
      // Labelled ticks start two pixels further left than the others, and both end at the same x.
      canvas.DrawLine(kLongTickX, y, kTickEndX, y, PenStyle::Solid, 1, palette::Purple);
    } else {
      canvas.DrawLine(kShortTickX, y, kTickEndX, y, PenStyle::Solid, 1, palette::Purple);
    }
  }
  // The foot is labelled separately because the marks begin one count above the lowest.
  canvas.DrawText(kScaleTextX, kFootTextY, RightAligned(result.Lowest, 3).View());

  for (int n = kNumbers; n >= 1; --n) {
    const int top = PaintBar(canvas, n, result.barHeight[n], palette::Purple);
    // A bar of height 0 gets no guide.
    if (result.NumberCount[n] != result.Lowest) PaintGuide(canvas, kGuideX, top, n);
  }
}

namespace {
class FrequencyView : public AnalysisView {
 public:
  void Paint(Canvas& canvas, AnalysisContext& context) override {
    // A changed period in the selection therefore shows at the next paint, and Table keeps the old
    // figures until then.
    shown_ = ComputeFrequency(context.table, YearPeriod(context.selection.PeriodIndex));
    PaintFrequency(canvas, *shown_);
  }
  std::optional<FigureTable> Table(const AnalysisContext& context) const override {
    if (!shown_) return std::nullopt;
    return FrequencyTable(*shown_, context.history);
  }

 private:
  std::optional<FrequencyResult> shown_;
};
}  // namespace

std::unique_ptr<AnalysisView> MakeFrequencyView() { return std::make_unique<FrequencyView>(); }

}  // namespace lumora
