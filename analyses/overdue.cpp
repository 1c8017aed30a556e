// The 'OVERDUE' chart: ratings, their scale and the chart of the "'OVERDUE' Chart" window.
#include "analyses/overdue.h"

#include <cmath>
#include <cstdint>

#include "analyses/analysis_view.h"
#include "analyses/window_tables.h"
#include "analyses/year_chart.h"

namespace lumora {

namespace {
constexpr int kBarSpan = 331;
constexpr double kStartHighRating = -200.0;
// Ratings are sums of fractions over the segment divisors, so two different ratings lie far
// more than this apart; a smaller spread is rounding noise between equal ratings.
constexpr double kRatingNoise = 1e-9;
constexpr int kScaleSteps = 10;
constexpr int kScaleStepPixels = 33;
constexpr int kScaleTextX = 18;
constexpr int kScaleTextBaseY = 347;
constexpr int kTickX = 36;
constexpr int kTickEndX = 39;
constexpr int kGuideX = 45;
}  // namespace

SegmentCounts CountSegments(const YearTable& table) {
  SegmentCounts counts{};
  for (int p = 1; p <= kSegments; ++p) {
    for (int row = PeriodStart[p]; row < PeriodStart[p + 1]; ++row) {
      for (std::uint8_t v : table[row]) {
        if (v <= kNumbers) ++counts[p][v];
      }
    }
  }
  return counts;
}

OverdueResult OverdueFromCounts(const SegmentCounts& counts) {
  OverdueResult result;
  result.SegmentCount = counts;
  auto& rating = result.OverdueRating;
  double high = kStartHighRating;
  for (int p = 1; p <= kSegments; ++p) {
    for (int n = 1; n <= kNumbers; ++n) {
      rating[n] =
          rating[n] - p * (static_cast<double>(counts[p][n]) / PeriodHalf[p] - RatingOffset);
    }
  }

  double low = 0.0;
  for (int n = 1; n <= kNumbers; ++n) {
    if (rating[n] < low) low = rating[n];
    if (rating[n] > high) high = rating[n];
  }
  result.LowRating = low;
  if (low < 0) {
    high = high - low;
    for (int n = 1; n <= kNumbers; ++n) rating[n] = rating[n] - low;
    low = 0.0;
  }
  result.HighRating = high;

  // Equal ratings leave no spread: draw them as if one rating unit apart, so every bar is a
  // stub at the foot rather than a division by zero.
  const double spread = high - low;
  const double quotient = spread > kRatingNoise ? kBarSpan / spread : kBarSpan;
  // BarScale is 16-bit; a spread small enough to pass it still keeps every bar within 331.
  const double scale = std::trunc(std::fmin(quotient, INT16_MAX));
  result.BarScale = scale < 1 ? std::int16_t{1} : static_cast<std::int16_t>(scale);

  for (int n = 1; n <= kNumbers; ++n) {
    result.barHeight[n] =
        static_cast<std::int16_t>(4 * std::trunc(rating[n] * (result.BarScale * 0.25)));
  }
  return result;
}

OverdueResult ComputeOverdue(const YearTable& table) {
  return OverdueFromCounts(CountSegments(table));
}

void PaintOverdue(Canvas& window, const OverdueResult& result) {
  PaintChartArea(window);
  Canvas canvas = window.Clipped(kDrawingArea);
  PaintHorizontalAxis(canvas);
  for (int n = 1; n <= kNumbers; ++n) PaintNumberLabel(canvas, n, palette::Yellow);
  PaintVerticalAxis(canvas);

  canvas.SetTextColour(palette::DarkBlue);
  for (int j = 0; j <= kScaleSteps; ++j) {
    const int height = kScaleStepPixels * j;
    canvas.DrawText(kScaleTextX, kScaleTextBaseY - height, RightAligned(j, 2).View());
    if (j > 0) {
      canvas.DrawLine(kTickX, kBarFoot - height, kTickEndX, kBarFoot - height, PenStyle::Solid, 1,
                      palette::Blue);
    }
  }

  for (int n = kNumbers; n >= 1; --n) {
    const int top = PaintBar(canvas, n, result.barHeight[n], palette::DarkRed);
    // The guide runs one pixel above the bar's top.
    if (top < kBarFoot) PaintGuide(canvas, kGuideX, top - 1, n);
  }
}

namespace {
class OverdueView : public AnalysisView {
 public:
  void Paint(Canvas& canvas, AnalysisContext& context) override {
    shown_ = ComputeOverdue(context.table);
    PaintOverdue(canvas, *shown_);
  }
  std::optional<FigureTable> Table(const AnalysisContext& context) const override {
    if (!shown_) return std::nullopt;
    return OverdueTable(*shown_, context.history);
  }

 private:
  std::optional<OverdueResult> shown_;
};
}  // namespace

std::unique_ptr<AnalysisView> MakeOverdueView() { return std::make_unique<OverdueView>(); }

}  // namespace lumora
