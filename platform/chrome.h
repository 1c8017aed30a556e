// Drawing of the desktop's own furniture (frames, caption bars, menus, buttons) straight into
// the screen, clipped to a rectangle. Windows' client areas are drawn through Canvas instead.
#pragma once

#include <string_view>

#include "platform/colour.h"
#include "platform/geometry.h"
#include "platform/surface.h"

namespace lumora {

namespace chrome {
inline constexpr Colour kFace = palette::LightGrey;       // button faces, dialog bodies
inline constexpr Colour kHighlight = palette::White;      // lit edge of a raised part
inline constexpr Colour kShadow = palette::DarkGrey;      // shaded edge of a raised part
inline constexpr Colour kLine = palette::Black;           // outlines and separators
inline constexpr Colour kGrayedText = palette::DarkGrey;  // grayed menu items
inline constexpr Colour kSelection{0, 0, 128};            // selected menu title or item
inline constexpr Colour kSelectionText = palette::White;
}  // namespace chrome

class ChromePainter {
 public:
  // Touches only pixels of `target` inside `clip`.
  ChromePainter(Surface& target, Rect clip);

  // A painter that also stays inside `area`.
  ChromePainter Within(Rect area) const { return ChromePainter(*target_, clip_.Intersect(area)); }

  void Fill(Rect area, Colour colour);
  void HorizontalLine(int left, int right, int y, Colour colour);  // right exclusive
  void VerticalLine(int x, int top, int bottom, Colour colour);    // bottom exclusive
  void Outline(Rect area, Colour colour);                          // the rectangle's edge pixels
  // Every other pixel of the rectangle's edge: the focus mark.
  void DottedOutline(Rect area, Colour colour);
  // Lit top-left and shaded bottom-right edges of `depth` pixels inside `area`.
  void Bevel(Rect area, int depth, Colour lit, Colour shaded);
  // Text with its cell's top left at (x, y), on an opaque cell of `back`.
  void Text(int x, int y, std::string_view text, Colour textColour, Colour back);
  // Text centred in `cell` both ways; returns the rectangle of its text cell.
  Rect CentredText(Rect cell, std::string_view text, Colour textColour, Colour back);

 private:
  Surface* target_;
  Rect clip_;
};

}  // namespace lumora
