// Filling and copying blocks of screen pixels, clipped to the surfaces' bounds.
#include "platform/surface.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/prefault.h"

namespace lumora {

namespace {

// Sets n pixels from `row` on, four at a time: the full-client fill is the floor every paint
// is measured against, and a plain loop does not vectorise at the build's -O2.
void FillRun(std::uint32_t* row, int n, std::uint32_t pixel) {
  const std::uint32_t quad[4] = {pixel, pixel, pixel, pixel};
  for (; n >= 4; n -= 4, row += 4) std::memcpy(row, quad, sizeof quad);
  for (; n > 0; --n) *row++ = pixel;
}

}  // namespace

void Surface::Fill(const Rect& area, Colour c) {
  const Rect r = area.Intersect(Bounds());
  if (r.Empty()) return;
  const std::uint32_t pixel = PixelOf(c);
  const int width = r.Width();
  const int stride = stride_;
  std::uint32_t* p = Row(r.top) + r.left;
  if (width == 1) {  // a vertical line: walk down the column
    for (int y = r.top; y < r.bottom; ++y, p += stride) *p = pixel;
    return;
  }
  if (width <= 4) {  // a bar or a pen's square: a few pixels a row, no call a row
    for (int y = r.top; y < r.bottom; ++y, p += stride) {
      p[0] = pixel;
      p[1] = pixel;
      if (width > 2) p[2] = pixel;
      if (width > 3) p[3] = pixel;
    }
    return;
  }
  for (int y = r.top; y < r.bottom; ++y, p += stride) FillRun(p, width, pixel);
}

void Surface::Reshape(int width, int height, Colour fill) {
  width_ = width;
  height_ = height;
  stride_ = StrideFor(width);
  const std::size_t count = static_cast<std::size_t>(stride_) * height;
  if (count > pixels_.capacity()) {
    std::vector<std::uint32_t> fresh;
    fresh.reserve(count);
    PrefaultForWriting(fresh.data(), count * sizeof(std::uint32_t));
    pixels_ = std::move(fresh);
  }
  pixels_.assign(count, PixelOf(fill));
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
