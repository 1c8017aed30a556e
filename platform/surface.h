// A block of 32-bit pixels (0x00RRGGBB): the screen, a window's client area, a bitmap.
#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

#include "platform/colour.h"
#include "platform/geometry.h"

namespace lumora {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, Colour fill = palette::Black)
      : width_(width), height_(height),
        pixels_(static_cast<std::size_t>(width) * height, PixelOf(fill)) {}

  // The size and fill of a new surface, keeping the memory already held when it is enough.
  void Reset(int width, int height, Colour fill) {
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * height, PixelOf(fill));
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rect Bounds() const { return {0, 0, width_, height_}; }

  std::uint32_t* Row(int y) {
    assert(y >= 0 && y < height_);
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }
  const std::uint32_t* Row(int y) const {
    assert(y >= 0 && y < height_);
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }
  Colour At(int x, int y) const {
    assert(Bounds().Contains(x, y));
    return ColourOf(Row(y)[x]);
  }
  void Set(int x, int y, Colour c) {
    assert(Bounds().Contains(x, y));
    Row(y)[x] = PixelOf(c);
  }
  void Fill(const Rect& area, Colour c);
  // Copies source's rectangle `from` so that its top left lands at (x, y); clipped to both.
  void Blit(const Surface& source, Rect from, int x, int y);

  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace lumora
