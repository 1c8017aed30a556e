// 16-colour images kept in resources/ as text: a palette line per colour, then one line of
// palette characters per pixel row (see resources/bitmaps/README.md).
#pragma once

#include <string_view>

#include "base/result.h"
#include "platform/surface.h"

namespace lumora {

struct Bitmap {
  Surface pixels;
  int Width() const { return pixels.Width(); }
  int Height() const { return pixels.Height(); }
};

Result<Bitmap> ParseBitmap(std::string_view text);

// The embedded images by resource name: "BITMAP_1" (the picture) and "LU" (the icon).
const Bitmap& ResourceBitmap(std::string_view name);

}  // namespace lumora
