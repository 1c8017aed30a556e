// The desktop icons the build draws from the icon "LU": each size a square PNG whose drawn part
// is the icon at a whole scale, nearest neighbour (no blended colour), centred on transparency.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace lumora {
namespace {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  const std::uint8_t* At(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

RgbaImage ReadPng(const std::string& file) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  RgbaImage image;
  if (png_image_begin_read_from_file(&png, file.c_str()) == 0) {
    ADD_FAILURE() << file << ": " << png.message;
    return image;
  }
  png.format = PNG_FORMAT_RGBA;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgba.resize(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) == 0) {
    ADD_FAILURE() << file << ": " << png.message;
  }
  png_image_free(&png);
  return image;
}

Bitmap SourceIcon() {
  std::ifstream in(std::string(LUMORA_SOURCE_DIR) + "/resources/bitmaps/LU.txt");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Result<Bitmap> icon = ParseBitmap(text);
  EXPECT_TRUE(icon) << icon.message();
  return icon ? *icon : Bitmap{};
}

bool SameColour(const std::uint8_t* pixel, Colour colour) {
  return pixel[0] == colour.r && pixel[1] == colour.g && pixel[2] == colour.b && pixel[3] == 255;
}

// How each size shows the 32 x 32 icon: the icon itself at a whole scale, or (below 32) the
// icon halved; sizes that are no whole multiple centre it with a transparent margin.
struct IconSize {
  int size;
  bool halved;
  int scale;
  int margin;
};
constexpr IconSize kSizes[] = {
    {16, true, 1, 0},  {22, true, 1, 3},  {24, true, 1, 4},   {32, false, 1, 0},
    {48, false, 1, 8}, {64, false, 2, 0}, {128, false, 4, 0}, {256, false, 8, 0},
};

void PrintTo(const IconSize& size, std::ostream* out) { *out << size.size << " px"; }

class PackagingIcons : public ::testing::TestWithParam<IconSize> {};

TEST_P(PackagingIcons, AreTheIconAtAWholeScaleCentredOnTransparency) {
  const IconSize expected = GetParam();
  const Bitmap icon = SourceIcon();
  ASSERT_EQ(icon.Width(), 32);
  const std::string side = std::to_string(expected.size);
  const RgbaImage image =
      ReadPng(std::string(LUMORA_ICONS_DIR) + "/" + side + "x" + side + "/apps/lumora.png");
  ASSERT_EQ(image.width, expected.size);
  ASSERT_EQ(image.height, expected.size);

  const int source = expected.halved ? icon.Width() / 2 : icon.Width();
  const int drawn = source * expected.scale;
  int wrong = 0;
  for (int y = 0; y < expected.size; ++y) {
    for (int x = 0; x < expected.size; ++x) {
      const std::uint8_t* pixel = image.At(x, y);
      const int sx = (x - expected.margin) / expected.scale;
      const int sy = (y - expected.margin) / expected.scale;
      const bool inside = x >= expected.margin && y >= expected.margin &&
                          x < expected.margin + drawn && y < expected.margin + drawn;
      bool ok = false;
      if (!inside) {
        ok = pixel[3] == 0;
      } else if (!expected.halved) {
        ok = SameColour(pixel, icon.pixels.At(sx, sy));
      } else {
        // A halved pixel is one of the colours of its 2 x 2 block, never a blend.
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx) {
            ok = ok || SameColour(pixel, icon.pixels.At(2 * sx + dx, 2 * sy + dy));
          }
        }
      }
      if (!ok && ++wrong <= 5) {
        ADD_FAILURE() << side << " px icon: pixel (" << x << ", " << y << ") is "
                      << int{pixel[0]} << "," << int{pixel[1]} << "," << int{pixel[2]} << " alpha "
                      << int{pixel[3]};
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(EverySize, PackagingIcons, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<IconSize>& info) {
                           return "Size" + std::to_string(info.param.size);
                         });

TEST(PackagingIcons, HalvedIconKeepsItsBlackOutline) {
  // The outline is what makes the small icon readable on any panel colour.
  const RgbaImage image = ReadPng(std::string(LUMORA_ICONS_DIR) + "/16x16/apps/lumora.png");
  ASSERT_EQ(image.width, 16);
  for (int i = 0; i < 16; ++i) {
    for (const std::uint8_t* pixel :
         {image.At(i, 0), image.At(i, 15), image.At(0, i), image.At(15, i)}) {
      EXPECT_TRUE(SameColour(pixel, Colour{0, 0, 0})) << "edge pixel " << i;
    }
  }
}

}  // namespace
}  // namespace lumora
