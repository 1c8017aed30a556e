// Draws the 640 x 480 screen scaled into a window's 32-bit pixels (0x00RRGGBB): whole scales
// pixel for pixel, scales between them sharp (each pixel grown to the next whole scale, then
// smoothed down to the window), black bars around. No SDL or browser type, so every backend
// that shows the screen larger can use it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry.h"
#include "platform/screen_scale.h"
#include "platform/surface.h"

namespace lumora {

// The window's pixels: `pitch` is the distance between rows in pixels.
struct PixelTarget {
  std::uint32_t* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;
};

class PictureScaler {
 public:
  // Sets the window size; the tables for it are made here, not while drawing.
  void Resize(screen_scale::Size window);
  Rect Picture() const { return picture_; }

  // Draws the screen rectangle `area` into `target` (of the size given to Resize) and returns
  // the window rectangle that changed.
  Rect Draw(const Surface& screen, Rect area, PixelTarget target) const;
  // The whole window: picture and bars.
  void DrawAll(const Surface& screen, PixelTarget target) const;

 private:
  // One window column's or row's source: two screen pixels and the weight of the second, of
  // kWeightOne; most have both the same, which keeps text crisp.
  struct Tap {
    int first = 0, second = 0, weight = 0;
  };
  static std::vector<Tap> Taps(int length, int count);
  void DrawWhole(const Surface& screen, Rect window, PixelTarget target) const;
  void DrawSharp(const Surface& screen, Rect window, PixelTarget target) const;

  screen_scale::Size window_{};
  Rect picture_{};
  int wholeScale_ = 0;  // 0 when the picture is not a whole multiple of the screen
  std::vector<Tap> columns_, rows_;
  std::vector<int> columnFirst_;   // each column's first screen pixel
  std::vector<int> blendColumns_;  // the columns whose tap blends two, in order
  // The next screen row scaled, for rows that blend two; drawing is const but reuses it.
  mutable std::vector<std::uint32_t> lowerRow_;
};

}  // namespace lumora
