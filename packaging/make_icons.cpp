// Build-time tool: writes the icon "LU" as the PNG files of the desktop's icon theme, one per
// size, with hard pixel edges: the 32 x 32 icon is scaled only by whole numbers (nearest
// neighbour), halved for the small sizes, and centred on a transparent square.
#include <png.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/result.h"
#include "platform/bitmap.h"

namespace {

using lumora::Bitmap;
using lumora::Error;
using lumora::Result;
using lumora::Status;
using lumora::Surface;

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kSmallestSize = 16;
constexpr int kLargestSize = 1024;
constexpr int kChannels = 4;  // RGBA: the margins are transparent
constexpr std::uint8_t kOpaque = 255;

// A square picture of RGBA pixels, transparent where nothing is drawn.
struct IconImage {
  int size = 0;
  std::vector<std::uint8_t> rgba;
};

// The icon at half its size: each 2 x 2 block becomes the colour most of its pixels have
// (ties go to the first in reading order), so the black outline survives on all four sides
// and no colour outside the icon's palette appears.
Surface Halved(const Surface& icon) {
  Surface half(icon.Width() / 2, icon.Height() / 2);
  for (int y = 0; y < half.Height(); ++y) {
    for (int x = 0; x < half.Width(); ++x) {
      const std::uint32_t block[4] = {icon.Row(2 * y)[2 * x], icon.Row(2 * y)[2 * x + 1],
                                      icon.Row(2 * y + 1)[2 * x], icon.Row(2 * y + 1)[2 * x + 1]};
      std::uint32_t chosen = block[0];
      int chosenVotes = 0;
      for (std::uint32_t candidate : block) {
        int votes = 0;
        for (std::uint32_t pixel : block) votes += pixel == candidate ? 1 : 0;
        if (votes > chosenVotes) {
          chosen = candidate;
          chosenVotes = votes;
        }
      }
      half.Row(y)[x] = chosen;
    }
  }
  return half;
}

// The icon on a transparent square of `size` pixels: scaled by the largest whole number that
// fits (the half-size icon below the icon's own size), then centred.
IconImage IconOfSize(const Surface& icon, int size) {
  const Surface half = Halved(icon);
  const Surface& source = size >= icon.Width() ? icon : half;
  const int scale = size / source.Width();
  const int offset = (size - source.Width() * scale) / 2;

  IconImage image{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size *
                                                      kChannels)};
  for (int y = 0; y < source.Height() * scale; ++y) {
    for (int x = 0; x < source.Width() * scale; ++x) {
      const lumora::Colour colour = lumora::ColourOf(source.Row(y / scale)[x / scale]);
      std::uint8_t* pixel =
          &image.rgba[(static_cast<std::size_t>(y + offset) * size + x + offset) * kChannels];
      pixel[0] = colour.r;
      pixel[1] = colour.g;
      pixel[2] = colour.b;
      pixel[3] = kOpaque;
    }
  }
  return image;
}

Status WriteRgbaPng(const IconImage& image, const std::filesystem::path& file) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.size);
  png.height = static_cast<png_uint_32>(image.size);
  png.format = PNG_FORMAT_RGBA;
  const bool written =
      png_image_write_to_file(&png, file.c_str(), 0, image.rgba.data(), 0, nullptr) != 0;
  const std::string reason = png.message;
  png_image_free(&png);
  if (!written) return Error{"cannot write " + file.string() + ": " + reason};
  return Status::Ok();
}

Result<Bitmap> ReadIcon(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) return Error{"cannot read " + file.string()};
  Result<Bitmap> icon = lumora::ParseBitmap(text);
  if (!icon) return Error{file.string() + ": " + icon.message()};
  if (icon->Width() != icon->Height() || icon->Width() % 2 != 0) {
    return Error{file.string() + ": the icon must be square with an even side"};
  }
  return icon;
}

bool ParseSize(std::string_view text, int& size) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  return error == std::errc{} && end == text.data() + text.size() && size >= kSmallestSize &&
         size <= kLargestSize;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: lumora-icons ICON.txt OUTPUT_DIR SIZE...\n"
                 "writes OUTPUT_DIR/SIZExSIZE/apps/lumora.png for each SIZE\n";
    return kExitUsage;
  }
  const Result<Bitmap> icon = ReadIcon(argv[1]);
  if (!icon) {
    std::cerr << "lumora-icons: " << icon.message() << '\n';
    return kExitFailure;
  }
  const std::filesystem::path outputDir = argv[2];
  for (int i = 3; i < argc; ++i) {
    int size = 0;
    if (!ParseSize(argv[i], size) || size < icon->Width() / 2) {
      std::cerr << "lumora-icons: size " << argv[i] << " is not a whole number from "
                << icon->Width() / 2 << " to " << kLargestSize << '\n';
      return kExitUsage;
    }
    const std::string side = std::to_string(size);
    const std::filesystem::path folder = outputDir / (side + "x" + side) / "apps";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
      std::cerr << "lumora-icons: cannot create " << folder.string() << ": " << error.message()
                << '\n';
      return kExitFailure;
    }
    const Status written = WriteRgbaPng(IconOfSize(icon->pixels, size), folder / "lumora.png");
    if (!written) {
      std::cerr << "lumora-icons: " << written.message() << '\n';
      return kExitFailure;
    }
  }
  return 0;
}
