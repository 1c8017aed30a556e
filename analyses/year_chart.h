// Pieces the charts of the past year share: the number columns under the bars, the drawing
// area and its two axes, the period titles, and numbers right-aligned in a fixed field.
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
