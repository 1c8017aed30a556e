// PNG encoding with libpng's simplified interface, 8-bit RGB, into memory.
#include "platform/png_writer.h"

#include <png.h>

#include <cstring>
#include <string_view>

#include "base/output_file.h"
#include "base/text.h"

namespace lumora {

namespace {

// libpng's simplified writer, which frees what it allocated when it is done.
class PngImage {
 public:
  PngImage(int width, int height) {
    std::memset(&image_, 0, sizeof image_);
    image_.version = PNG_IMAGE_VERSION;
    image_.width = static_cast<png_uint_32>(width);
    image_.height = static_cast<png_uint_32>(height);
    image_.format = PNG_FORMAT_RGB;
  }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
  ~PngImage() { png_image_free(&image_); }

  png_image* get() { return &image_; }
  Error Failure() const {
    return Error{std::string("libpng could not encode the picture: ") +
                 (image_.message[0] != '\0' ? image_.message : "no reason given")};
  }

 private:
  png_image image_;
};

}  // namespace

Result<std::vector<std::uint8_t>> EncodePng(const Surface& surface) {
  if (surface.Width() <= 0 || surface.Height() <= 0) return Error{"the picture is empty"};
  std::vector<png_byte> rgb(static_cast<std::size_t>(surface.Width()) * surface.Height() * 3);
  std::size_t at = 0;
  for (std::uint32_t pixel : surface.Pixels()) {
    const Colour c = ColourOf(pixel);
    rgb[at++] = c.r;
    rgb[at++] = c.g;
    rgb[at++] = c.b;
  }
  // First the size libpng needs, then the bytes themselves.
  PngImage image(surface.Width(), surface.Height());
  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(image.get(), nullptr, &size, 0, rgb.data(), 0, nullptr) == 0) {
    return image.Failure();
  }
  std::vector<std::uint8_t> png(size);
  if (png_image_write_to_memory(image.get(), png.data(), &size, 0, rgb.data(), 0, nullptr) == 0) {
    return image.Failure();
  }
  png.resize(size);
  return png;
}

Status WritePng(const Surface& surface, const std::string& path) {
  Result<std::vector<std::uint8_t>> png = EncodePng(surface);
  if (!png) {
    return Error{"Could not write " + ShownText(path, kMaxShownPath) + ": " + png.message() + "."};
  }
  const std::string_view bytes(reinterpret_cast<const char*>(png->data()), png->size());
  return WriteOutputFile(path, bytes);
}

}  // namespace lumora
