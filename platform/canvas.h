// The drawing surface of one window's client area: seven operations, clipped to the client
// area and, in a paint, to the area being repainted.
#pragma once

#include <string_view>

#include "platform/bitmap.h"
#include "platform/colour.h"
#include "platform/font.h"
#include "platform/geometry.h"
#include "platform/surface.h"

namespace lumora {

enum class PenStyle : int { Solid = 0, Dashed = 1, Dotted = 2 };

class Canvas {
 public:
  // Draws into `target` with the client origin at target pixel (originX, originY), touching
  // only target pixels inside `clip` (target coordinates).
  Canvas(Surface& target, int originX, int originY, Rect clip, const Font& font = Font::Default());

  void DrawLine(int x1, int y1, int x2, int y2, PenStyle style, int width, Colour colour);
  void DrawBox(int left, int top, int right, int bottom, int width, Colour colour);
  void FillBox(int left, int top, int right, int bottom, int width, Colour colour);
  void SetTextColour(Colour colour) { textColour_ = colour; }
  void SetBackColour(Colour colour) { backColour_ = colour; }
  void DrawText(int x, int y, std::string_view text);
  void DrawBitmap(int x, int y, const Bitmap& bitmap);

  // The same surface, origin and colours, drawing only inside `area` (client coordinates) as
  // well as inside this Canvas's clip.
  Canvas Clipped(Rect area) const;

  int TextWidth(std::string_view text) const { return font_->TextWidth(text); }
  Colour TextColour() const { return textColour_; }
  Colour BackColour() const { return backColour_; }

 private:
  Surface* target_;
  int originX_;
  int originY_;
  Rect clip_;
  const Font* font_;
  Colour textColour_ = palette::Black;
  Colour backColour_ = palette::White;
};

}  // namespace lumora
