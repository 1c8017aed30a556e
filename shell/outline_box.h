// The four corners of a DrawBox outline, as the window layouts give them (right and bottom
// are drawn, unlike a Rect's).
#pragma once

#include "platform/canvas.h"
#include "platform/colour.h"

namespace lumora {

struct OutlineBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend constexpr bool operator==(const OutlineBox&, const OutlineBox&) = default;
};

inline void DrawOutline(Canvas& canvas, const OutlineBox& box, int width, Colour colour) {
  canvas.DrawBox(box.left, box.top, box.right, box.bottom, width, colour);
}

}  // namespace lumora
