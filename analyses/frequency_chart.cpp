// The frequency chart: counting the archive up to the end draw, the count scale and the bars.
#include "analyses/frequency_chart.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "analyses/analysis_view.h"

namespace lumora {
namespace {

constexpr double kChartHeight = 331.0;  // pixels between the lowest and the highest count
constexpr double kMinChartScale = 0.1;
constexpr double kLabelRoom = 16.0;  // labelled ticks stand more than this far apart
constexpr int kScaleEnd = 350;       // the scale loop runs while the next tick stays below
constexpr int kTickEnd = 335;        // ticks are drawn only below this height
constexpr int kFoot = 355;           // y of the foot of every bar

constexpr int BarX(int n) { return 16 * n + 49; }
constexpr int NumberLabelX(int n) { return 16 * n + 45; }
constexpr int kNumberLabelTop = 363;
constexpr int kNumberLabelBottom = 376;

constexpr std::string_view kTitle = "Number of Times Numbers Drawn";
constexpr std::string_view kFromLabel = "From:";
constexpr std::string_view kToLabel = "To:";
constexpr std::string_view kFirstDrawDate = "Friday October 11, 1991";

// A number right-aligned in `width` characters, in a buffer on the caller's stack.
template <std::size_t N>
std::string_view RightAligned(char (&buffer)[N], int value, int width) {
  int length = std::snprintf(buffer, N, "%*d", width, value);
  return {buffer, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(N) - 1))};
}

}  // namespace

FrequencyChart ComputeFrequencyChart(const DrawHistory& history, int selectedDraw) {
  FrequencyChart chart;
  const int last = std::min<int>(selectedDraw, static_cast<int>(history.DrawArchive.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    for (std::uint8_t v : history.DrawArchive[i]) {
      if (v <= kNumbers) ++chart.NumberCount[v];
    }
  }

  chart.Highest = 1;
  chart.Lowest = 32000;
  for (int n = 1; n <= kNumbers; ++n) {
    const auto count = static_cast<std::int16_t>(chart.NumberCount[n]);
    if (count > chart.Highest) chart.Highest = count;
    if (count < chart.Lowest) chart.Lowest = count;
  }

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
  canvas.SetBackColour(palette::LightGrey);
  canvas.FillBox(1, 1, 637, 439, 3, palette::Red);
  canvas.DrawLine(38, 357, 630, 357, PenStyle::Solid, 3, palette::DarkGreen);

  // Each number reads downwards under its bar: tens cell above, units cell below.
  canvas.SetTextColour(palette::Yellow);
  for (int n = 1; n <= kNumbers; ++n) {
    char label[4];
    std::string_view text = RightAligned(label, n, 2);
    canvas.DrawText(NumberLabelX(n), kNumberLabelTop, text.substr(0, 1));
    canvas.DrawText(NumberLabelX(n), kNumberLabelBottom, text.substr(1, 1));
  }

  canvas.SetTextColour(palette::DarkBlue);
  canvas.DrawText(50, 5, kTitle);
  canvas.DrawText(5, 395, kFromLabel);
  canvas.DrawText(22, 415, kToLabel);
  canvas.SetTextColour(palette::Blue);
  canvas.DrawText(51, 395, kFirstDrawDate);
  canvas.DrawText(51, 415, rangeText);
  canvas.DrawLine(40, 5, 40, 356, PenStyle::Solid, 3, palette::DarkGreen);

  canvas.SetTextColour(palette::Purple);
  for (int i = 0; i < chart.TickCount; ++i) {
    const ScaleTick& tick = chart.Ticks[i];
    const int tickY = kFoot - tick.height;
    if (tick.labelled) {
      char label[12];
      canvas.DrawText(3, 347 - tick.height, RightAligned(label, tick.value, 4));
      canvas.DrawLine(35, tickY, 39, tickY, PenStyle::Solid, 1, palette::Purple);
    } else {
      canvas.DrawLine(37, tickY, 39, tickY, PenStyle::Solid, 1, palette::Purple);
    }
  }
  char footLabel[12];
  canvas.DrawText(3, kFoot, RightAligned(footLabel, chart.Lowest, 4));

  for (int n = kNumbers; n >= 1; --n) {
    const int x = BarX(n);
    const int top = chart.BarHeight[n] == 0 ? kFoot + 1 : kFoot - chart.BarHeight[n];
    canvas.DrawLine(x, kFoot, x, top, PenStyle::Solid, 3, palette::Purple);
    if (chart.NumberCount[n] != chart.Lowest) {
      canvas.DrawLine(41, top, x, top, PenStyle::Dotted, 1, palette::Magenta);
    }
  }
}

namespace {

class FrequencyChartView : public AnalysisView {
 public:
  void Paint(Canvas& canvas, AnalysisContext& context) override {
    const FrequencyChart chart =
        ComputeFrequencyChart(context.history, context.selection.SelectedDraw);
    PaintFrequencyChart(canvas, chart, context.selection.SelectedRangeText);
  }
};

}  // namespace

std::unique_ptr<AnalysisView> MakeFrequencyChartView() {
  return std::make_unique<FrequencyChartView>();
}

}  // namespace lumora
