// The text images: parsing, their errors, the embedded picture and icon, and PNG writing
// read back with libpng.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/png_writer.h"

namespace lumora {
namespace {

TEST(ParseBitmap, ReadsPaletteAndRows) {
  Result<Bitmap> bitmap = ParseBitmap("a 255,0,0\n# 0,0,128\r\n\n. 1,2,3\na#.\n.a#\n");
  ASSERT_TRUE(bitmap) << bitmap.message();
  EXPECT_EQ(bitmap->Width(), 3);
  EXPECT_EQ(bitmap->Height(), 2);
  EXPECT_EQ(bitmap->pixels.At(0, 0), (Colour{255, 0, 0}));
  EXPECT_EQ(bitmap->pixels.At(1, 0), (Colour{0, 0, 128}));
  EXPECT_EQ(bitmap->pixels.At(2, 0), (Colour{1, 2, 3}));
  EXPECT_EQ(bitmap->pixels.At(0, 1), (Colour{1, 2, 3}));
  EXPECT_EQ(bitmap->pixels.At(2, 1), (Colour{0, 0, 128}));
}

TEST(ParseBitmap, RefusesBrokenImagesNamingTheLine) {
  std::string seventeen;
  for (int i = 0; i < 17; ++i) seventeen += std::string(1, static_cast<char>('A' + i)) + " 0,0,0\n";
  struct Case {
    std::string text;
    std::string message;  // a part of the message
  };
  const Case cases[] = {
      {"a 0,0,0\nab\n", "line 2, column 2: 'b' is not in the palette"},
      {"a 0,0,0\naaa\naa\n", "line 3: the row is 2 pixels wide"},
      {"a 0,0,0\naa\nb 1,1,1\n", "line 3: a colour line after the pixel rows"},
      {"a 0,0,256\naa\n", "line 1: expected a colour line"},
      {"a 0,0\naa\n", "line 1: expected a colour line"},
      {"a 0,0,0,0\naa\n", "line 1: expected a colour line"},
      {"ab 0,0,0\naa\n", "line 1: expected a colour line"},
      {"a 0,0,0\na 1,1,1\naa\n", "line 2: the colour 'a' is given twice"},
      {seventeen + "AB\n", "line 17: more than 16 colours"},
      {"a 0,0,0\n", "no pixel rows"},
      {"aa\n", "no colour lines"},
      {"", "no colour lines"},
  };
  for (const Case& c : cases) {
    Result<Bitmap> bitmap = ParseBitmap(c.text);
    ASSERT_FALSE(bitmap) << c.text;
    EXPECT_NE(bitmap.message().find(c.message), std::string::npos)
        << "got \"" << bitmap.message() << "\" for " << c.text;
  }
}

TEST(ResourceBitmap, PictureAndIconHaveTheirSizesAndSixteenColoursAtMost) {
  struct Case {
    const char* name;
    int width, height;
  };
  for (const Case& c : {Case{"BITMAP_1", 140, 175}, Case{"LU", 32, 32}}) {
    const Bitmap& bitmap = ResourceBitmap(c.name);
    EXPECT_EQ(bitmap.Width(), c.width) << c.name;
    EXPECT_EQ(bitmap.Height(), c.height) << c.name;
    const std::set<std::uint32_t> colours(bitmap.pixels.Pixels().begin(),
                                          bitmap.pixels.Pixels().end());
    EXPECT_LE(colours.size(), 16u) << c.name;
    EXPECT_GE(colours.size(), 4u) << c.name << " is a picture, not a blank";
  }
  EXPECT_EQ(&ResourceBitmap("LU"), &ResourceBitmap("LU"));  // parsed once
}

// The platform keeps what the program gives it: a picture given again replaces the kept one
// where it stands, and a broken one is refused by name, leaving the kept pictures alone.
TEST(InstallBitmaps, KeepsPicturesByNameAndRefusesABrokenOne) {
  const BitmapText first[] = {{"TEST_PICTURE", "a 1,2,3\naa\n"}};
  ASSERT_TRUE(InstallBitmaps(first));
  const Bitmap* kept = &ResourceBitmap("TEST_PICTURE");
  EXPECT_EQ(kept->Width(), 2);

  const BitmapText again[] = {{"TEST_PICTURE", "b 4,5,6\nbbb\n"}};
  ASSERT_TRUE(InstallBitmaps(again));
  EXPECT_EQ(&ResourceBitmap("TEST_PICTURE"), kept);
  EXPECT_EQ(kept->Width(), 3);
  EXPECT_EQ(kept->pixels.At(0, 0), (Colour{4, 5, 6}));

  const BitmapText broken[] = {{"TEST_PICTURE", "b 4,5,6\nbxb\n"}};
  const Status status = InstallBitmaps(broken);
  ASSERT_FALSE(status);
  EXPECT_NE(status.message().find("TEST_PICTURE"), std::string::npos) << status.message();
  EXPECT_EQ(kept->Width(), 3);
  EXPECT_EQ(ResourceBitmap("LU").Width(), 32);
}

TEST(ResourceBitmap, MainWindowPictureIsCopiedUnchanged) {
  const Bitmap& picture = ResourceBitmap("BITMAP_1");
  Surface screen(640, 480, palette::LightGrey);
  Canvas canvas(screen, 1, 40, {1, 40, 639, 480});
  canvas.DrawBitmap(249, 40, picture);
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      ASSERT_EQ(screen.At(1 + 249 + x, 40 + 40 + y), picture.pixels.At(x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ(screen.At(1 + 248, 80), palette::LightGrey);
  EXPECT_EQ(screen.At(1 + 249 + 140, 80), palette::LightGrey);
  EXPECT_EQ(screen.At(1 + 249, 80 + 175), palette::LightGrey);
}

// Reads an 8-bit RGB PNG back with libpng.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<png_byte>& rgb) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  rgb.resize(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return read;
}

TEST(WritePng, RoundTripKeepsEveryPixel) {
  Surface surface(37, 23);
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) {
      surface.Set(x, y,
                  {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11),
                   static_cast<std::uint8_t>((x ^ y) * 5)});
    }
  }
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("lumora_png_" + std::to_string(::getpid()) + ".png"))
                               .string();
  ASSERT_TRUE(WritePng(surface, path));
  int width = 0, height = 0;
  std::vector<png_byte> rgb;
  ASSERT_TRUE(ReadPng(path, width, height, rgb));
  std::filesystem::remove(path);
  ASSERT_EQ(width, 37);
  ASSERT_EQ(height, 23);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
      ASSERT_EQ((Colour{rgb[at], rgb[at + 1], rgb[at + 2]}), surface.At(x, y)) << x << "," << y;
    }
  }
}

TEST(WritePng, FailureNamesTheFile) {
  const Status status = WritePng(Surface(4, 4), "/nonexistent-lumora-dir/shot.png");
  ASSERT_FALSE(status);
  EXPECT_NE(status.message().find("/nonexistent-lumora-dir/shot.png"), std::string::npos)
      << status.message();
  const Status empty = WritePng(Surface(), "/tmp/never-written.png");
  EXPECT_FALSE(empty);
}

}  // namespace
}  // namespace lumora
