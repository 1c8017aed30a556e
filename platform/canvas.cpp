// The seven drawing operations of a window's client area, clipped to the Canvas clip.
//
// Pixel rules (each is tested pixel by pixel in tests/platform_canvas_test.cpp):
// - DrawLine steps from (x1, y1) towards (x2, y2) along the longer axis, one pixel per step,
//   and stops before (x2, y2): the end point is never set and a zero-length line sets nothing.
//   Step i of n = max(|dx|, |dy|) sits at major + i and at minor + round(i * minorDelta / n),
//   halves rounded away from the start, so a line is the same whatever part of it is visible.
// - Pen styles: solid; dashed (18 pixels on, 6 off); dotted (every other pixel, starting
//   on). Dashed and dotted pens are always 1 pixel wide, whatever the width argument.
// - Width 0 or 1 is one pixel. A solid pen of width w > 1 covers the offsets -(w-1)/2 .. w/2
//   around the path: across the line for horizontal and vertical lines (the length stays
//   the same), and as a w x w square stamped at every step of a sloped line.
// - DrawBox outlines the closed path (left,top) -> (right,top) -> (right,bottom) ->
//   (left,bottom) -> (left,top), so every corner and the right and bottom edges are set. The
//   pen spreads around each edge as above and the corners are filled squares.
// - FillBox fills the interior light grey and outlines it like DrawBox, but right and bottom
//   are exclusive: the outline's path runs along x = left..right-1, y = top..bottom-1. Width 0
//   leaves the outline out and fills left..right-1 x top..bottom-1.
// - Both boxes accept their corners in either order.
// - DrawText fills each character's cell (its advance wide, kLineHeight high, top-left at the
//   pen position) with the back colour, then sets the glyph's pixels in the text colour; no
//   pixel outside the cells of the text is touched.
// - DrawBitmap copies the bitmap's pixels unchanged at its own size.
// Every operation touches only pixels inside the clip, allocates nothing, and takes any int
// coordinates: a line far outside costs no more than the visible part.
#include "platform/canvas.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdlib>

namespace lumora {
namespace {

constexpr int kDashOn = 18;
constexpr int kDashPeriod = 24;
// Pens wider than this draw as this wide; the program's widest pen is far below it.
constexpr int kMaxPenWidth = 64;
// Coordinates beyond this are brought back to it, which keeps the line arithmetic in 64 bits.
// The program passes 16-bit values, so nothing it draws is changed by the limit.
constexpr std::int64_t kCoordinateLimit = std::int64_t{1} << 24;

std::int64_t Bounded(std::int64_t v) { return std::clamp(v, -kCoordinateLimit, kCoordinateLimit); }

int PenWidth(int width) { return std::clamp(width, 1, kMaxPenWidth); }

// Offsets a pen of width w covers around its path: -Before(w) .. After(w).
int Before(int w) { return (w - 1) / 2; }
int After(int w) { return w / 2; }

// A pen's pattern repeats every Period(style) steps and sets the first On(style) of them.
int PatternPeriod(PenStyle style) {
  switch (style) {
    case PenStyle::Solid:
      return 1;
    case PenStyle::Dashed:
      return kDashPeriod;
    case PenStyle::Dotted:
      return 2;
  }
  return 1;
}
int PatternOn(PenStyle style) { return style == PenStyle::Dashed ? kDashOn : 1; }

// The minor offset of step i of a line of n steps, round(i * minorSteps / n) with halves away
// from the start, kept as a quotient and a remainder so that moving on a step costs additions.
struct MinorOffset {
  MinorOffset(std::int64_t i, std::int64_t minorSteps, std::int64_t steps)
      : denominator(2 * steps), increment(2 * minorSteps) {
    const std::int64_t numerator = i * increment + steps;
    if (numerator < denominator) {  // most lines start inside the clip: no division
      offset = 0;
      remainder = numerator;
    } else {
      offset = numerator / denominator;
      remainder = numerator % denominator;
    }
  }
  void Next() {
    remainder += increment;  // increment is at most denominator
    if (remainder >= denominator) {
      remainder -= denominator;
      ++offset;
    }
  }
  std::int64_t denominator, increment, offset, remainder;
};

// A rectangle given by 64-bit inclusive bounds, cut to `clip`; empty when nothing is left.
Rect ClippedRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                 const Rect& clip) {
  const std::int64_t l = std::max<std::int64_t>(left, clip.left);
  const std::int64_t t = std::max<std::int64_t>(top, clip.top);
  const std::int64_t r = std::min<std::int64_t>(right + 1, clip.right);
  const std::int64_t b = std::min<std::int64_t>(bottom + 1, clip.bottom);
  if (l >= r || t >= b) return {};
  return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)};
}

}  // namespace

Canvas::Canvas(Surface& target, int originX, int originY, Rect clip, const Font& font)
    : target_(&target),
      originX_(originX),
      originY_(originY),
      clip_(clip.Intersect(target.Bounds())),
      font_(&font) {
  if (clip_.Empty()) clip_ = {};
}

Canvas Canvas::Clipped(Rect area) const {
  Canvas clipped = *this;
  clipped.clip_ = clip_.Intersect(area.Offset(originX_, originY_));
  if (clipped.clip_.Empty()) clipped.clip_ = {};
  return clipped;
}

void Canvas::DrawLine(int x1, int y1, int x2, int y2, PenStyle style, int width, Colour colour) {
  if (clip_.Empty()) return;
  const std::int64_t ax = Bounded(std::int64_t{x1} + originX_);
  const std::int64_t ay = Bounded(std::int64_t{y1} + originY_);
  const std::int64_t bx = Bounded(std::int64_t{x2} + originX_);
  const std::int64_t by = Bounded(std::int64_t{y2} + originY_);
  const int w = style == PenStyle::Solid ? PenWidth(width) : 1;
  const std::uint32_t pixel = PixelOf(colour);

  // Walk along the longer axis: "major" is x or y, "minor" the other one.
  const bool xMajor = std::abs(bx - ax) >= std::abs(by - ay);
  const std::int64_t major0 = xMajor ? ax : ay;
  const std::int64_t minor0 = xMajor ? ay : ax;
  const std::int64_t majorDelta = xMajor ? bx - ax : by - ay;
  const std::int64_t minorDelta = xMajor ? by - ay : bx - ax;
  const std::int64_t steps = std::abs(majorDelta);
  if (steps == 0) return;
  const std::int64_t majorSign = majorDelta > 0 ? 1 : -1;
  const std::int64_t minorSign = minorDelta >= 0 ? 1 : -1;
  const std::int64_t minorSteps = std::abs(minorDelta);

  // Solid straight lines are rectangles: the pen spreads across, the length stays.
  if (style == PenStyle::Solid && minorDelta == 0) {
    const std::int64_t last = major0 + majorSign * (steps - 1);
    const std::int64_t lo = std::min(major0, last), hi = std::max(major0, last);
    const std::int64_t across0 = minor0 - Before(w), across1 = minor0 + After(w);
    const Rect r = xMajor ? ClippedRect(lo, across0, hi, across1, clip_)
                          : ClippedRect(across0, lo, across1, hi, clip_);
    if (!r.Empty()) target_->Fill(r, colour);
    return;
  }

  // Only the steps whose pen can reach the clip along the major axis are walked.
  const std::int64_t clipLo = (xMajor ? clip_.left : clip_.top) - After(w);
  const std::int64_t clipHi = (xMajor ? clip_.right : clip_.bottom) - 1 + Before(w);
  std::int64_t first = majorSign > 0 ? clipLo - major0 : major0 - clipHi;
  std::int64_t last = majorSign > 0 ? clipHi - major0 : major0 - clipLo;
  first = std::max<std::int64_t>(first, 0);
  last = std::min<std::int64_t>(last, steps - 1);

  if (first > last) return;
  const int period = PatternPeriod(style);
  const int on = PatternOn(style);
  int phase = static_cast<int>(first % period);

  // Dotted and dashed straight lines (always one pixel wide, and inside the clip across):
  // walk the row or the column with a pointer.
  if (minorDelta == 0) {
    if (minor0 < (xMajor ? clip_.top : clip_.left) ||
        minor0 >= (xMajor ? clip_.bottom : clip_.right)) {
      return;
    }
    const std::ptrdiff_t stride = xMajor ? 1 : target_->Stride();
    std::uint32_t* p = xMajor
                           ? target_->Row(static_cast<int>(minor0)) + (major0 + majorSign * first)
                           : target_->Row(static_cast<int>(major0 + majorSign * first)) + minor0;
    const std::ptrdiff_t step = majorSign * stride;
    for (std::int64_t i = first; i <= last; ++i, p += step) {
      if (phase < on) *p = pixel;
      if (++phase == period) phase = 0;
    }
    return;
  }

  // A wide (hence solid) pen on a sloped line. The squares stamped at the steps cover, in each
  // row, one run from the leftmost to the rightmost square over it (the minor offset moves at
  // most a pixel a step, less than the pen is wide): one fill a row instead of a square a step,
  // where that makes fewer fills. Short segments (a trend's steps) stamp their squares.
  if (w > 1 && !xMajor && steps > w) {  // steep: one row per step
    // Step i covers the rows major0 + majorSign * i - Before .. + After, so the row k steps
    // from the start is covered by the steps k - a .. k + b.
    const std::int64_t a = majorSign > 0 ? After(w) : Before(w);
    const std::int64_t b = majorSign > 0 ? Before(w) : After(w);
    const std::int64_t majorLo = clip_.top;
    const std::int64_t majorHi = clip_.bottom - 1;
    const std::int64_t kFirst = std::max(majorSign > 0 ? majorLo - major0 : major0 - majorHi, -b);
    const std::int64_t kLast =
        std::min(majorSign > 0 ? majorHi - major0 : major0 - majorLo, steps - 1 + a);
    if (kFirst > kLast) return;
    std::int64_t iLo = std::max<std::int64_t>(kFirst - a, 0);
    std::int64_t iHi = std::min(kFirst + b, steps - 1);
    MinorOffset lo(iLo, minorSteps, steps), hi(iHi, minorSteps, steps);
    for (std::int64_t k = kFirst; k <= kLast; ++k) {
      if (k - a > iLo) {
        ++iLo;
        lo.Next();
      }
      if (k + b > iHi && iHi < steps - 1) {
        ++iHi;
        hi.Next();
      }
      const std::int64_t minorA = minor0 + minorSign * lo.offset;
      const std::int64_t minorB = minor0 + minorSign * hi.offset;
      const std::int64_t from = std::min(minorA, minorB) - Before(w);
      const std::int64_t to = std::max(minorA, minorB) + After(w);
      const std::int64_t major = major0 + majorSign * k;
      const Rect r = ClippedRect(from, major, to, major, clip_);
      if (!r.Empty()) target_->Fill(r, colour);
    }
    return;
  }
  if (w > 1 && xMajor && minorSteps + w < steps) {
    const std::int64_t maxOffset = MinorOffset(steps - 1, minorSteps, steps).offset;
    // Flat: the steps whose squares reach a row are a run found by division. The first step
    // whose minor offset is at least q:
    auto firstStepAt = [&](std::int64_t q) -> std::int64_t {
      if (q <= 0) return 0;
      return (2 * steps * q - steps + 2 * minorSteps - 1) / (2 * minorSteps);
    };
    const std::int64_t lowest = minor0 + std::min<std::int64_t>(0, minorSign * maxOffset);
    const std::int64_t highest = minor0 + std::max<std::int64_t>(0, minorSign * maxOffset);
    const std::int64_t yFirst = std::max<std::int64_t>(lowest - Before(w), clip_.top);
    const std::int64_t yLast = std::min<std::int64_t>(highest + After(w), clip_.bottom - 1);
    for (std::int64_t y = yFirst; y <= yLast; ++y) {
      // Row y lies under the squares of the steps whose minor is y - After .. y + Before.
      std::int64_t qFrom = minorSign > 0 ? y - After(w) - minor0 : minor0 - y - Before(w);
      std::int64_t qTo = minorSign > 0 ? y + Before(w) - minor0 : minor0 - y + After(w);
      qFrom = std::max<std::int64_t>(qFrom, 0);
      qTo = std::min(qTo, maxOffset);
      if (qFrom > qTo) continue;
      const std::int64_t iFrom = firstStepAt(qFrom);
      const std::int64_t iTo = std::min(firstStepAt(qTo + 1) - 1, steps - 1);
      const std::int64_t majorA = major0 + majorSign * iFrom, majorB = major0 + majorSign * iTo;
      const Rect r = ClippedRect(std::min(majorA, majorB) - Before(w), y,
                                 std::max(majorA, majorB) + After(w), y, clip_);
      if (!r.Empty()) target_->Fill(r, colour);
    }
    return;
  }

  // Step by step: a pixel, or the pen's square.
  MinorOffset minorOffset(first, minorSteps, steps);
  const std::int64_t minorClipLo = (xMajor ? clip_.top : clip_.left) - After(w);
  const std::int64_t minorClipHi = (xMajor ? clip_.bottom : clip_.right) - 1 + Before(w);
  for (std::int64_t i = first; i <= last; ++i, minorOffset.Next()) {
    const std::int64_t minor = minor0 + minorSign * minorOffset.offset;
    if (phase < on && minor >= minorClipLo && minor <= minorClipHi) {
      const std::int64_t major = major0 + majorSign * i;
      const std::int64_t x = xMajor ? major : minor;
      const std::int64_t y = xMajor ? minor : major;
      if (w == 1) {
        target_->Row(static_cast<int>(y))[x] = pixel;
      } else {
        const Rect r = ClippedRect(x - Before(w), y - Before(w), x + After(w), y + After(w), clip_);
        if (!r.Empty()) target_->Fill(r, colour);
      }
    }
    if (++phase == period) phase = 0;
  }
}

namespace {

// The frame of a pen of width w around the rectangle path (l, t)..(r, b), inclusive.
void DrawFrame(Surface& target, const Rect& clip, std::int64_t l, std::int64_t t,
                      std::int64_t r, std::int64_t b, int w, Colour colour) {
  const std::int64_t outerL = l - Before(w), outerR = r + After(w);
  const std::int64_t outerT = t - Before(w), outerB = b + After(w);
  const std::int64_t innerT = t + After(w), innerB = b - Before(w);
  const Rect edges[] = {
      ClippedRect(outerL, outerT, outerR, innerT, clip),                  // top
      ClippedRect(outerL, innerB, outerR, outerB, clip),                  // bottom
      ClippedRect(outerL, innerT + 1, l + After(w), innerB - 1, clip),    // left
      ClippedRect(r - Before(w), innerT + 1, outerR, innerB - 1, clip),   // right
  };
  for (const Rect& edge : edges) {
    if (!edge.Empty()) target.Fill(edge, colour);
  }
}

}  // namespace

void Canvas::DrawBox(int left, int top, int right, int bottom, int width, Colour colour) {
  if (clip_.Empty()) return;
  const std::int64_t l = Bounded(std::int64_t{std::min(left, right)} + originX_);
  const std::int64_t r = Bounded(std::int64_t{std::max(left, right)} + originX_);
  const std::int64_t t = Bounded(std::int64_t{std::min(top, bottom)} + originY_);
  const std::int64_t b = Bounded(std::int64_t{std::max(top, bottom)} + originY_);
  DrawFrame(*target_, clip_, l, t, r, b, PenWidth(width), colour);
}

void Canvas::FillBox(int left, int top, int right, int bottom, int width, Colour colour) {
  if (clip_.Empty()) return;
  const std::int64_t l = Bounded(std::int64_t{std::min(left, right)} + originX_);
  const std::int64_t r = Bounded(std::int64_t{std::max(left, right)} + originX_) - 1;
  const std::int64_t t = Bounded(std::int64_t{std::min(top, bottom)} + originY_);
  const std::int64_t b = Bounded(std::int64_t{std::max(top, bottom)} + originY_) - 1;
  if (r < l || b < t) return;  // an empty box draws nothing
  if (width <= 0) {
    const Rect all = ClippedRect(l, t, r, b, clip_);
    if (!all.Empty()) target_->Fill(all, palette::LightGrey);
    return;
  }
  const int w = PenWidth(width);
  const Rect interior = ClippedRect(l + After(w) + 1, t + After(w) + 1, r - Before(w) - 1,
                                    b - Before(w) - 1, clip_);
  if (!interior.Empty()) target_->Fill(interior, palette::LightGrey);
  DrawFrame(*target_, clip_, l, t, r, b, w, colour);
}

void Canvas::DrawText(int x, int y, std::string_view text) {
  if (clip_.Empty() || text.empty()) return;
  const std::int64_t left = Bounded(std::int64_t{x} + originX_);
  const std::int64_t top = Bounded(std::int64_t{y} + originY_);
  const std::int64_t bottom = top + kLineHeight - 1;
  if (top >= clip_.bottom || bottom < clip_.top || left >= clip_.right) return;

  // The cells first, all of them, so no cell covers a neighbour's overhanging glyph pixels.
  const std::int64_t right = left + font_->TextWidth(text) - 1;
  const Rect cells = ClippedRect(left, top, right, bottom, clip_);
  if (cells.Empty()) return;
  target_->Fill(cells, backColour_);

  const std::uint32_t pixel = PixelOf(textColour_);
  std::int64_t pen = left;
  for (char c : text) {
    if (pen >= cells.right) break;
    const Glyph& glyph = font_->GlyphOf(c);
    const std::int64_t glyphX = pen + glyph.left;
    const std::int64_t glyphY = top + glyph.top;
    const Rect visible =
        ClippedRect(glyphX, glyphY, glyphX + glyph.width - 1, glyphY + glyph.height - 1, cells);
    if (!visible.Empty()) {
      // The glyph's columns inside the cells and the clip, as a mask over each of its rows.
      const int x0 = static_cast<int>(glyphX);
      const int cutLeft = visible.left - x0, keep = visible.right - x0;  // 0 <= cutLeft < keep
      const std::uint32_t columns =
          (keep >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << keep) - 1) &
          ~((std::uint32_t{1} << cutLeft) - 1);
      for (int py = visible.top; py < visible.bottom; ++py) {
        std::uint32_t ink = glyph.rows[static_cast<std::size_t>(py - glyphY)] & columns;
        std::uint32_t* row = target_->Row(py) + visible.left;
        for (; ink != 0; ink &= ink - 1) row[std::countr_zero(ink) - cutLeft] = pixel;
      }
    }
    pen += glyph.advance;
  }
}

void Canvas::DrawBitmap(int x, int y, const Bitmap& bitmap) {
  if (clip_.Empty()) return;
  const std::int64_t left = Bounded(std::int64_t{x} + originX_);
  const std::int64_t top = Bounded(std::int64_t{y} + originY_);
  const Rect to = ClippedRect(left, top, left + bitmap.Width() - 1, top + bitmap.Height() - 1, clip_);
  if (to.Empty()) return;
  const int fromLeft = static_cast<int>(to.left - left);
  const int fromTop = static_cast<int>(to.top - top);
  target_->Blit(bitmap.pixels, {fromLeft, fromTop, fromLeft + to.Width(), fromTop + to.Height()},
                to.left, to.top);
}

}  // namespace lumora
