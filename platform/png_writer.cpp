// PNG encoding with libpng, into memory: 4-bit palette pictures for the program's 16-colour
// windows, 8-bit RGB for anything else, written for speed.
#include "platform/png_writer.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <string_view>

#include "base/output_file.h"
#include "base/text.h"

namespace lumora {
namespace {

constexpr int kPaletteColours = 16;  // what a 4-bit palette holds
// zlib's fastest level: a window picture is large even areas of one colour, which the fastest
// level already packs well; higher levels cost several times the time for a few per cent.
constexpr int kCompressionLevel = 1;

// The colours of a picture in the order they first appear, when there are at most 16.
struct Palette {
  std::array<std::uint32_t, kPaletteColours> colours{};
  int count = 0;

  // The index of `pixel`, added when it is new; -1 when the palette is full.
  int IndexOrAdd(std::uint32_t pixel) {
    for (int i = 0; i < count; ++i) {
      if (colours[static_cast<std::size_t>(i)] == pixel) return i;
    }
    if (count == kPaletteColours) return -1;
    colours[static_cast<std::size_t>(count)] = pixel;
    return count++;
  }
};

// Bytes in one row of 4-bit indices: two a byte, high nibble first, the last low nibble 0 when
// the width is odd.
std::size_t PackedRowBytes(int width) { return (static_cast<std::size_t>(width) + 1) / 2; }

// Finds the palette and packs the picture into 4-bit indices in one pass over the pixels;
// false when the picture has more than 16 colours.
bool PackPalette(const Surface& surface, Palette& palette, std::vector<png_byte>& packed) {
  const int width = surface.Width();
  const std::size_t rowBytes = PackedRowBytes(width);
  packed.resize(rowBytes * static_cast<std::size_t>(surface.Height()));
  std::uint32_t last = surface.Row(0)[0];
  int lastIndex = palette.IndexOrAdd(last);
  // Long runs of one colour: most pixels are the one before.
  const auto indexOf = [&](std::uint32_t pixel) {
    if (pixel != last) {
      last = pixel;
      lastIndex = palette.IndexOrAdd(pixel);
    }
    return lastIndex;
  };
  for (int y = 0; y < surface.Height(); ++y) {
    const std::uint32_t* pixels = surface.Row(y);
    png_byte* row = packed.data() + static_cast<std::size_t>(y) * rowBytes;
    int x = 0;
    for (; x + 1 < width; x += 2) {
      const int high = indexOf(pixels[x]);
      const int low = indexOf(pixels[x + 1]);
      if (high < 0 || low < 0) return false;
      row[x / 2] = static_cast<png_byte>(high << 4 | low);
    }
    if (x < width) {
      const int high = indexOf(pixels[x]);
      if (high < 0) return false;
      row[x / 2] = static_cast<png_byte>(high << 4);
    }
  }
  return true;
}

// One row of the picture as three bytes a pixel.
void PackRgbRow(const std::uint32_t* pixels, int width, png_byte* row) {
  for (int x = 0; x < width; ++x) {
    const Colour c = ColourOf(pixels[x]);
    row[3 * x] = c.r;
    row[3 * x + 1] = c.g;
    row[3 * x + 2] = c.b;
  }
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// libpng reports an error by a long jump back here; nothing with a destructor is made between
// the setjmp and the last libpng call, so the jump skips no destructor.
bool WriteWithLibpng(png_structp png, png_infop info, const Surface& surface,
                     const Palette* palette, const png_byte* packed, png_byte* rgbRow,
                     std::vector<std::uint8_t>* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, AppendBytes, NoFlush);
  png_set_compression_level(png, kCompressionLevel);
  // Filters help photographs; on flat colours they only cost time.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  const auto width = static_cast<png_uint_32>(surface.Width());
  const auto height = static_cast<png_uint_32>(surface.Height());
  if (palette != nullptr) {
    png_set_IHDR(png, info, width, height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    std::array<png_color, kPaletteColours> entries{};
    for (int i = 0; i < palette->count; ++i) {
      const Colour c = ColourOf(palette->colours[static_cast<std::size_t>(i)]);
      entries[static_cast<std::size_t>(i)] = {c.r, c.g, c.b};
    }
    png_set_PLTE(png, info, entries.data(), palette->count);
  } else {
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  }
  png_write_info(png, info);
  const std::size_t packedRowBytes = PackedRowBytes(surface.Width());
  for (int y = 0; y < surface.Height(); ++y) {
    if (palette != nullptr) {
      png_write_row(png, packed + static_cast<std::size_t>(y) * packedRowBytes);
    } else {
      PackRgbRow(surface.Row(y), surface.Width(), rgbRow);
      png_write_row(png, rgbRow);
    }
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

Result<std::vector<std::uint8_t>> EncodePng(const Surface& surface) {
  if (surface.Width() <= 0 || surface.Height() <= 0) return Error{"the picture is empty"};
  Palette palette;
  std::vector<png_byte> packed;
  const bool paletted = PackPalette(surface, palette, packed);
  std::vector<png_byte> rgbRow(paletted ? 0 : static_cast<std::size_t>(surface.Width()) * 3);
  std::vector<std::uint8_t> out;
  // A window picture packs to well under a byte a pixel; start with room for that.
  out.reserve(static_cast<std::size_t>(surface.Width()) * surface.Height() / 8);

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return Error{"libpng could not start"};
  png_infop info = png_create_info_struct(png);
  const bool written =
      info != nullptr && WriteWithLibpng(png, info, surface, paletted ? &palette : nullptr,
                                         packed.data(), rgbRow.data(), &out);
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  if (!written) return Error{"libpng could not encode the picture"};
  return out;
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
