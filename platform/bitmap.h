// 16-colour images kept in resources/ as text: a palette line per colour, then one line of
// palette characters per pixel row (see resources/bitmaps/README.md).
#pragma once

#include <span>
#include <string_view>

#include "base/resource_types.h"
#include "base/result.h"
#include "platform/surface.h"

namespace lumora {

struct Bitmap {
  Surface pixels;
  int Width() const { return pixels.Width(); }
  int Height() const { return pixels.Height(); }
};

Result<Bitmap> ParseBitmap(std::string_view text);

// Parses the program's named pictures, which it hands the platform at start, and keeps them for
// ResourceBitmap. A picture given again under a name already kept replaces it in place.
Status InstallBitmaps(std::span<const BitmapText> bitmaps);

// A kept picture by resource name: "BITMAP_1" (the picture) and "LU" (the icon). A name never
// installed is a programming error.
const Bitmap& ResourceBitmap(std::string_view name);

}  // namespace lumora
