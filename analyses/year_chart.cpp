// Pieces the bar charts share.
#include "analyses/year_chart.h"

#include <charconv>
#include <cmath>

namespace lumora {

namespace {
constexpr Rect kChartArea{1, 1, 637, 439};
constexpr int kFrameWidth = 3;
constexpr int kAxisWidth = 3;
constexpr int kBarWidth = 3;

// Indexed by period 1..5; slot 0 is a filler that PeriodTitle does not reach, since YearPeriod
// turns 0 into 1.
constexpr std::array<std::string_view, 6> kPeriodTitles{
    "",
    "Past Year - 260 Draws",
    "Past 6 Months - 130 Draws",
    "Past 3 Months - 65 Draws",
    "Past 6 Weeks - 30 Draws",
    "Past 3 Weeks - 15 Draws",
};
}  // namespace

ShortText RightAligned(int value, int width) {
  // Twelve characters hold any 32-bit int, the longest being -2147483648 with 11, so the
  // conversion cannot run out of room.
  std::array<char, 12> digits{};
  auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  const int count = static_cast<int>(end - digits.data());
  ShortText text;
  for (int i = count; i < width; ++i) text.Append(" ");
  text.Append({digits.data(), static_cast<std::size_t>(count)});
  return text;
}

std::int16_t PixelsPerCount(int span, int range) {
  if (range <= 0) range = 1;
  // A span of 300 over 7 counts gives 42.86, cut to 42, so 7 counts reach 294 and stay inside the
  // span. Over 400 counts it gives 0, which is raised to 1, and 400 counts then exceed the span.
  const auto scale = static_cast<std::int16_t>(std::trunc(static_cast<double>(span) / range));
  return scale == 0 ? std::int16_t{1} : scale;
}

std::int16_t LabelStep(int pixelsPerCount) {
  // Truncating and adding 1 keeps labels more than 16 pixels apart: at 5 pixels per count, 3.2
  // becomes 4 counts, or 20 pixels. The argument must not be 0, which PixelsPerCount never
  // returns.
  return static_cast<std::int16_t>(std::trunc(16.0 / pixelsPerCount) + 1);
}

int YearPeriod(int period) { return period >= 1 && period <= 5 ? period : 1; }

std::string_view PeriodTitle(int period) { return kPeriodTitles[YearPeriod(period)]; }

int ValidNumber(int number) { return number >= 1 && number <= kNumbers ? number : 1; }

void PaintChartArea(Canvas& canvas) {
  canvas.SetBackColour(palette::LightGrey);
  canvas.FillBox(kChartArea.left, kChartArea.top, kChartArea.right, kChartArea.bottom, kFrameWidth,
                 palette::Red);
}

void PaintHorizontalAxis(Canvas& canvas) {
  canvas.DrawLine(38, 357, 630, 357, PenStyle::Solid, kAxisWidth, palette::DarkGreen);
}

void PaintVerticalAxis(Canvas& canvas) {
  canvas.DrawLine(40, 5, 40, 356, PenStyle::Solid, kAxisWidth, palette::DarkGreen);
}

int PaintBar(Canvas& canvas, int n, int height, Colour colour) {
  const int top = BarTop(height);
  canvas.DrawLine(BarX(n), kBarFoot, BarX(n), top, PenStyle::Solid, kBarWidth, colour);
  return top;
}

void PaintGuide(Canvas& canvas, int fromX, int y, int n) {
  canvas.DrawLine(fromX, y, BarX(n), y, PenStyle::Dotted, 1, palette::Magenta);
}

void PaintNumberLabel(Canvas& canvas, int n, Colour colour) {
  // Width 2 guarantees a character for both cells: 7 gives a blank above 7, and 17 gives 1 above
  // 7.
  const ShortText label = RightAligned(n, 2);
  canvas.SetTextColour(colour);
  canvas.DrawText(LabelX(n), kLabelUpperY, label.View().substr(0, 1));
  canvas.DrawText(LabelX(n), kLabelLowerY, label.View().substr(1, 1));
}

}  // namespace lumora
