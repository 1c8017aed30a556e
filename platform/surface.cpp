// Filling and copying blocks of screen pixels, clipped to the surfaces' bounds.
#include "platform/surface.h"

#include <algorithm>
#include <cstring>

namespace lumora {

void Surface::Fill(const Rect& area, Colour c) {
  const Rect r = area.Intersect(Bounds());
  if (r.Empty()) return;
  const std::uint32_t pixel = PixelOf(c);
  for (int y = r.top; y < r.bottom; ++y) std::fill(Row(y) + r.left, Row(y) + r.right, pixel);
}

void Surface::Blit(const Surface& source, Rect from, int x, int y) {
  from = from.Intersect(source.Bounds());
  // Where `from` lands, cut to this surface; then the source part that lands there.
  const Rect to = from.Offset(x - from.left, y - from.top).Intersect(Bounds());
  if (to.Empty()) return;
  const int sourceLeft = from.left + (to.left - x);
  const int sourceTop = from.top + (to.top - y);
  const auto rowBytes = static_cast<std::size_t>(to.Width()) * sizeof(std::uint32_t);
  for (int row = 0; row < to.Height(); ++row) {
    std::memcpy(Row(to.top + row) + to.left, source.Row(sourceTop + row) + sourceLeft, rowBytes);
  }
}

}  // namespace lumora
