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
  Surface(int width, int height, Colour fill = palette::Black) { Reshape(width, height, fill); }

  int Width() const { return width_; }
  // Pixels from the start of one row to the start of the next.
  int Stride() const { return stride_; }
  int Height() const { return height_; }
  Rect Bounds() const { return {0, 0, width_, height_}; }

  std::uint32_t* Row(int y) {
    assert(y >= 0 && y < height_);
    return pixels_.data() + static_cast<std::size_t>(y) * stride_;
  }
  const std::uint32_t* Row(int y) const {
    assert(y >= 0 && y < height_);
    return pixels_.data() + static_cast<std::size_t>(y) * stride_;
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
  // Makes this a width x height surface filled with `fill`, in the memory it already holds
  // when that is enough: a window that gains a menu bar keeps its client's pixels' memory.
  void Reshape(int width, int height, Colour fill);
  // Copies source's rectangle `from` so that its top left lands at (x, y); clipped to both.
  void Blit(const Surface& source, Rect from, int x, int y);

  // Every row, Stride() pixels apart; the pixels past Width() keep the fill colour.
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

 private:
  // Rows a multiple of 256 bytes long put the pixels of one column into a few cache sets, so
  // that a vertical line or a narrow bar evicts itself as it goes down and costs several times
  // a row of the same length; such rows (the screen's 640 pixels) get eight pixels more.
  static constexpr int StrideFor(int width) {
    return width >= 256 && width % 64 == 0 ? width + 8 : width;
  }

  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace lumora
