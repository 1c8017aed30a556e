// Pieces the bar charts share (those of the past year and the frequency chart of the archive):
// the number columns with their bars and labels, the drawing area and its two axes, the range
// of the counts, the period titles, and numbers right-aligned in a fixed field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "history/draw_history.h"
#include "platform/canvas.h"

namespace lumora {

// A short text kept in place, so that a paint builds its texts without allocating.
template <std::size_t Capacity>
struct FixedText {
  std::array<char, Capacity> chars{};
  int length = 0;

  std::string_view View() const { return {chars.data(), static_cast<std::size_t>(length)}; }
  void Append(std::string_view text) {
    for (char c : text) {
      if (length < static_cast<int>(Capacity)) chars[length++] = c;
    }
  }
  friend bool operator==(const FixedText& a, std::string_view b) { return a.View() == b; }
};

using ShortText = FixedText<16>;

// The value in decimal, right-aligned in `width` characters with blanks in front; a value with
// more digits is kept whole.
ShortText RightAligned(int value, int width);

// Every bar stands on y = 355; a bar of height 0 is a stub from 355 to 356.
inline constexpr int kBarFoot = 355;
constexpr int BarTop(int height) { return height == 0 ? kBarFoot + 1 : kBarFoot - height; }
// Number n's bar and, under it, its two label cells read downwards.
constexpr int BarX(int n) { return 16 * n + 49; }
constexpr int LabelX(int n) { return 16 * n + 45; }
inline constexpr int kLabelUpperY = 363;
inline constexpr int kLabelLowerY = 376;

// Number n's bar, 3 pixels wide, `height` pixels up from the foot; returns the y of its top.
int PaintBar(Canvas& canvas, int n, int height, Colour colour);
// A dotted magenta guide on row y, from the scale at x = fromX to number n's bar.
void PaintGuide(Canvas& canvas, int fromX, int y, int n);

// The highest count of numbers 1..35, at least 1, and the lowest, leaving out `skipped`.
struct CountRange {
  std::int16_t Highest = 1;
  std::int16_t Lowest = 32000;
};
template <class Counts>
CountRange RangeOfCounts(const Counts& counts, int skipped = 0) {
  CountRange range;
  for (int n = 1; n <= kNumbers; ++n) {
    if (n == skipped) continue;
    const auto count = static_cast<std::int16_t>(counts[n]);
    if (count > range.Highest) range.Highest = count;
    if (count < range.Lowest) range.Lowest = count;
  }
  return range;
}

// One step of a count scale, `height` pixels above the foot.
struct ScaleMark {
  std::int16_t height = 0;
  std::int16_t value = 0;  // the count the step stands for
  bool labelled = false;   // a multiple of the label step: a long tick and its label
};

// Pixels per count for a chart of `span` pixels over `range` counts: truncated, at least 1. A
// range of 0 or less (every number at the same count) is drawn as a range of one count, so
// every bar is a stub at the foot and the scale still shows one step.
std::int16_t PixelsPerCount(int span, int range);
// Every how many counts the scale carries a label: 16 pixels or more apart.
std::int16_t LabelStep(int pixelsPerCount);

// Periods 1..5 of the past year by their titles; anything else reads as the past year.
int YearPeriod(int period);
std::string_view PeriodTitle(int period);
// A number 1..35; anything else reads as 1.
int ValidNumber(int number);

// Light grey inside a red frame 3 pixels wide, over the whole drawing area.
void PaintChartArea(Canvas& canvas);
void PaintHorizontalAxis(Canvas& canvas);
void PaintVerticalAxis(Canvas& canvas);
// Number n in two characters, the first cell above the second.
void PaintNumberLabel(Canvas& canvas, int n, Colour colour);

}  // namespace lumora
