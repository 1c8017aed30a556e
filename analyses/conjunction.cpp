// Conjunction analysis: pair counts, scale and the chart of the "Conjunction Analyzer" window,
// where a click on a number's column chooses that number.
#include "analyses/conjunction.h"

#include <cassert>
#include <cmath>

#include "analyses/analysis_view.h"
#include "analyses/window_tables.h"
#include "analyses/year_chart.h"

namespace lumora {

namespace {
// Counts how often each number shared a draw with one chosen number, scales the counts to bar
// heights and draws them. A left click in the band stores its x and asks for a repaint. The paint
// turns that x into the chosen number in the shared selection, computes a fresh result from the
// year table, draws it and keeps it. The figure table is built from that kept result, so it
// matches what was last drawn.
constexpr int kBarSpan = 317;
constexpr int kScaleLoopEnd = 360;
constexpr int kScaleTextX = 8;
constexpr int kScaleTextBaseY = 347;
constexpr int kFootTextY = 348;
constexpr int kTickX = 36;
constexpr int kTickEndX = 40;
constexpr int kGuideX = 44;
constexpr int kTitleX = 230;
constexpr int kHeaderY = 5;
// A pending click further right than this chooses nothing.
constexpr int kClickLimit = 635;
}  // namespace

// Columns are 16 pixels wide from x = 57: 57 to 72 give 1, 73 gives 2, and 616 gives trunc(34.9) +
// 1 = 35. Truncation also turns an x just left of 57 into 1, so the caller must check the band
// first.
int NumberAtClickX(int x) { return static_cast<int>(std::trunc((x - 57) / 16.0)) + 1; }

ConjunctionResult ComputeConjunction(const YearTable& table, int period, int testedNumber) {
  assert(period >= 1 && period <= 5);
  assert(testedNumber >= 1 && testedNumber <= kNumbers);
  ConjunctionResult result;
  result.period = period;
  result.testedNumber = testedNumber;

  for (int row = PeriodStart[period]; row <= kRingSize; ++row) {
    // Only draws holding the chosen number count. Each of them also raises that number's own
    // entry, which therefore ends as its number of draws.
    if (!DrawHolds(table[row], testedNumber)) continue;
    for (std::uint8_t v : table[row]) {
      if (v <= kNumbers) ++result.PairCount[v];  // a value past 35 would write past the counts
    }
  }
  // The own count must be read out before the entry is cleared.
  result.DrawnCount = result.PairCount[testedNumber];
  result.PairCount[testedNumber] = 0;

  const CountRange range = RangeOfCounts(result.PairCount, testedNumber);
  result.Highest = range.Highest;
  result.Lowest = range.Lowest;
  result.BarScale = PixelsPerCount(kBarSpan, result.Highest - result.Lowest);
  result.LabelEvery = LabelStep(result.BarScale);

  for (int n = 1; n <= kNumbers; ++n) {
    if (n == testedNumber) continue;
    // Heights start from the lowest count, not from zero, so a number with the lowest count has a
    // bar of height 0.
    result.barHeight[n] =
        static_cast<std::int16_t>((result.PairCount[n] - result.Lowest) * result.BarScale);
  }

  // BarScale must be above 0, or the loop never ends. With Lowest 4, BarScale 20 and LabelEvery 2,
  // k = 1 (value 5) is skipped and k = 2 is kept as value 6 at height 40. Heights below 340 allow
  // at most 339 marks, which fits the array.
  for (int k = 1; k * result.BarScale < kScaleLoopEnd; ++k) {
    const int height = k * result.BarScale;
    const int value = result.Lowest + k;
    if (value % result.LabelEvery != 0 || height >= kConjunctionScaleStop) continue;
    result.marks[result.markCount++] = {static_cast<std::int16_t>(height),
                                        static_cast<std::int16_t>(value), true};
  }
  return result;
}

void PaintConjunction(Canvas& window, const ConjunctionResult& result) {
  PaintChartArea(window);
  Canvas canvas = window.Clipped(kDrawingArea);
  PaintHorizontalAxis(canvas);
  for (int n = 1; n <= kNumbers; ++n) {
    PaintNumberLabel(canvas, n, n == result.testedNumber ? palette::Yellow : palette::DarkRed);
  }
  PaintVerticalAxis(canvas);

  canvas.SetTextColour(palette::DarkRed);
  canvas.DrawText(kTitleX, kHeaderY, PeriodTitle(result.period));

  canvas.SetTextColour(palette::Yellow);
  canvas.DrawText(480, kHeaderY, RightAligned(result.testedNumber, 2).View());
  canvas.DrawText(558, kHeaderY, RightAligned(result.DrawnCount, 3).View());

  canvas.SetTextColour(palette::Purple);
  canvas.DrawText(420, kHeaderY, "Number:");
  canvas.DrawText(510, kHeaderY, "Drawn:");
  canvas.DrawText(590, kHeaderY, result.DrawnCount == 1 ? "Time" : "Times");

  for (int i = 0; i < result.markCount; ++i) {
    const ScaleMark& mark = result.marks[i];
    const int y = kBarFoot - mark.height;
    canvas.DrawText(kScaleTextX, kScaleTextBaseY - mark.height, RightAligned(mark.value, 3).View());
    canvas.DrawLine(kTickX, y, kTickEndX, y, PenStyle::Solid, 1, palette::Purple);
  }
  canvas.DrawText(kScaleTextX, kFootTextY, RightAligned(result.Lowest, 3).View());

  for (int n = kNumbers; n >= 1; --n) {
    if (n == result.testedNumber) continue;
    const int top = PaintBar(canvas, n, result.barHeight[n], palette::DarkBlue);
    // A bar at the lowest count has no height, so it gets no guide.
    if (result.PairCount[n] != result.Lowest) PaintGuide(canvas, kGuideX, top, n);
  }
}

namespace {
class ConjunctionView : public AnalysisView {
 public:
  void Paint(Canvas& canvas, AnalysisContext& context) override {
    // The last accepted click keeps choosing its number on every later paint.
    if (PendingClickAtX < kClickLimit) {
      // The value for no click, 1000, lies past the limit, so the selection then keeps its number.
      // An accepted x of 73 stores 2.
      context.selection.TestedNumber = static_cast<std::int16_t>(NumberAtClickX(PendingClickAtX));
    }
    shown_ = ComputeConjunction(context.table, YearPeriod(context.selection.PeriodIndex),
                                ValidNumber(context.selection.TestedNumber));
    PaintConjunction(canvas, *shown_);
  }
  std::optional<FigureTable> Table(const AnalysisContext& context) const override {
    if (!shown_) return std::nullopt;
    return ConjunctionTable(*shown_, context.history);
  }

  // A click outside the band also drops an earlier accepted one, but the number that click already
  // stored in the selection stays.
  ClickEffect OnLeftDown(int x, int y, AnalysisContext&) override {
    PendingClickAtX = x;
    if (InConjunctionBand(x, y)) return ClickEffect::Repaint;
    PendingClickAtX = kNoPendingClick;
    return ClickEffect::None;
  }

 private:
  int PendingClickAtX = kNoPendingClick;
  std::optional<ConjunctionResult> shown_;
};
}  // namespace

std::unique_ptr<AnalysisView> MakeConjunctionView() { return std::make_unique<ConjunctionView>(); }

}  // namespace lumora
