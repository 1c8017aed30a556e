// PNG writing with libpng's simplified interface, 8-bit RGB.
#include "platform/png_writer.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace lumora {

Status WritePng(const Surface& surface, const std::string& path) {
  if (surface.Width() <= 0 || surface.Height() <= 0) {
    return Error{"cannot write " + path + ": the picture is empty"};
  }
  std::vector<png_byte> rgb(static_cast<std::size_t>(surface.Width()) * surface.Height() * 3);
  std::size_t at = 0;
  for (std::uint32_t pixel : surface.Pixels()) {
    const Colour c = ColourOf(pixel);
    rgb[at++] = c.r;
    rgb[at++] = c.g;
    rgb[at++] = c.b;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface.Width());
  image.height = static_cast<png_uint_32>(surface.Height());
  image.format = PNG_FORMAT_RGB;
  const bool written =
      png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
  const std::string reason = image.message;
  png_image_free(&image);
  if (!written) {
    return Error{"cannot write " + path + ": " + (reason.empty() ? "libpng failed" : reason)};
  }
  return Status::Ok();
}

}  // namespace lumora
