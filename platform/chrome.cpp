// Clipped drawing of frames, bars and buttons into the screen.
#include "platform/chrome.h"

#include "platform/canvas.h"
#include "platform/font.h"

namespace lumora {

// Paints rectangles, edges and text into a surface, touching only pixels inside a clip that the
// constructor cuts to the surface's bounds. Lines, outlines and bevels all come down to Fill,
// which clips once and then writes row by row without further checks, so it relies on that cut.
// Dotted edges test the clip pixel by pixel, and text goes through a temporary Canvas given the
// same clip.
ChromePainter::ChromePainter(Surface& target, Rect clip)
    : target_(&target), clip_(clip.Intersect(target.Bounds())) {}

void ChromePainter::Fill(Rect area, Colour colour) {
  const Rect r = area.Intersect(clip_);
  if (r.Empty()) return;
  const std::uint32_t pixel = PixelOf(colour);
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint32_t* row = target_->Row(y);
    for (int x = r.left; x < r.right; ++x) row[x] = pixel;
  }
}

void ChromePainter::HorizontalLine(int left, int right, int y, Colour colour) {
  Fill({left, y, right, y + 1}, colour);
}

void ChromePainter::VerticalLine(int x, int top, int bottom, Colour colour) {
  Fill({x, top, x + 1, bottom}, colour);
}

void ChromePainter::Outline(Rect area, Colour colour) {
  // With left and right both 5, the right edge would otherwise be drawn at x = 4, outside the
  // area.
  if (area.Empty()) return;
  HorizontalLine(area.left, area.right, area.top, colour);
  HorizontalLine(area.left, area.right, area.bottom - 1, colour);
  VerticalLine(area.left, area.top, area.bottom, colour);
  VerticalLine(area.right - 1, area.top, area.bottom, colour);
}

void ChromePainter::DottedOutline(Rect area, Colour colour) {
  if (area.Empty()) return;
  // The pattern runs on the screen's own checkerboard, so the corners meet cleanly.
  auto dot = [&](int x, int y) {
    if (((x + y) & 1) == 0 && clip_.Contains(x, y)) target_->Set(x, y, colour);
  };
  for (int x = area.left; x < area.right; ++x) {
    dot(x, area.top);
    dot(x, area.bottom - 1);
  }
  for (int y = area.top; y < area.bottom; ++y) {
    dot(area.left, y);
    dot(area.right - 1, y);
  }
}

void ChromePainter::Bevel(Rect area, int depth, Colour lit, Colour shaded) {
  for (int i = 0; i < depth; ++i) {
    const Rect r{area.left + i, area.top + i, area.right - i, area.bottom - i};
    if (r.Empty()) return;
    // Lit edges stop one pixel short, leaving the top-right and bottom-left corners to the shaded
    // ones: in a 10 by 10 area at (0, 0), (9, 0) and (0, 9) are shaded.
    HorizontalLine(r.left, r.right - 1, r.top, lit);
    VerticalLine(r.left, r.top, r.bottom - 1, lit);
    HorizontalLine(r.left, r.right, r.bottom - 1, shaded);
    VerticalLine(r.right - 1, r.top, r.bottom, shaded);
  }
}

void ChromePainter::Text(int x, int y, std::string_view text, Colour textColour, Colour back) {
  if (clip_.Empty()) return;
  Canvas canvas(*target_, 0, 0, clip_);
  canvas.SetTextColour(textColour);
  canvas.SetBackColour(back);
  canvas.DrawText(x, y, text);
}

Rect ChromePainter::CentredText(Rect cell, std::string_view text, Colour textColour, Colour back) {
  const int width = Font::Default().TextWidth(text);
  const int x = cell.left + (cell.Width() - width) / 2;
  const int y = cell.top + (cell.Height() - kLineHeight) / 2;
  // Text wider than the cell starts left of it and is cut at both sides, yet the returned
  // rectangle keeps the full, uncut width.
  Within(cell).Text(x, y, text, textColour, back);
  return {x, y, x + width, y + kLineHeight};
}

}  // namespace lumora
