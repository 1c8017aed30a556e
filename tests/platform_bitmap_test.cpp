// The text images: parsing, their errors, the embedded picture and icon, and PNG writing
// read back with libpng and with a second reader.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/png_writer.h"

namespace lumora {
namespace {

// Turns text images into pixels, draws them, encodes them as PNG and checks that each stage keeps
// the colours. Parsing cases feed literal strings to ParseBitmap; the named pictures come from a
// store that InstallBitmaps fills and ResourceBitmap reads, so a picture installed by one test
// stays there for the rest of the process. The PNG cases go from a Surface through WritePng or
// EncodePng to a decoder, and the decoded bytes are compared with the surface they came from.
// In-memory PNGs are decoded twice, by libpng and by a Python script, so those cases need python3
// on the path.
TEST(ParseBitmap, ReadsPaletteAndRows) {
  // The input mixes line endings on purpose: the second colour line ends in "\r\n" and an empty
  // line follows it. Neither may become part of a key or count as a pixel row, so the result is
  // still 3 x 2. '#' and '.' are ordinary palette keys here.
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
    // Only a part of the message is compared, so the parser may add words around it without
    // breaking the test.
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
    // The set holds packed pixels, so its size is the number of different colours. The begin and
    // end iterators come from two calls, which works only because both calls refer to the same
    // container.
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
  // The address is kept across the next installs. Code that holds a reference from ResourceBitmap
  // must go on seeing a live picture, so a replacement changes the object's content and not its
  // place.
  const Bitmap* kept = &ResourceBitmap("TEST_PICTURE");
  EXPECT_EQ(kept->Width(), 2);

  const BitmapText again[] = {{"TEST_PICTURE", "b 4,5,6\nbbb\n"}};
  ASSERT_TRUE(InstallBitmaps(again));
  EXPECT_EQ(&ResourceBitmap("TEST_PICTURE"), kept);
  EXPECT_EQ(kept->Width(), 3);
  EXPECT_EQ(kept->pixels.At(0, 0), (Colour{4, 5, 6}));

  // 'x' has no colour line, so the parse fails. The earlier picture and the unrelated "LU" must
  // both outlive the refusal.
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
  // The origin (1, 40) is added to client coordinates, so drawing at (249, 40) starts at (250, 80)
  // on the surface. With a 140 x 175 picture the copy covers x 250 to 389 and y 80 to 254; the
  // three checks after the loops look one pixel past the left, right and bottom edges.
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
  // libpng's simplified reader needs a zeroed structure with its version set before the first
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // The format is set after the header is read and before the size is computed, because
  // PNG_IMAGE_SIZE depends on it. For 37 x 23 pixels in RGB it gives 37 * 23 * 3 = 2553 bytes.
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
      // Red differs in each column (at most 36 * 7 = 252) and green in each row (at most 22 * 11 =
      // 242), so no two pixels share a colour and a shifted or swapped one is noticed. Blue may
      // wrap past 255, which does no harm.
      surface.Set(x, y,
                  {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11),
                   static_cast<std::uint8_t>((x ^ y) * 5)});
    }
  }
  // The process id keeps test processes that run at the same time from overwriting each other's
  // file.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("lumora_png_" + std::to_string(::getpid()) + ".png"))
                               .string();
  ASSERT_TRUE(WritePng(surface, path));
  int width = 0, height = 0;
  std::vector<png_byte> rgb;
  ASSERT_TRUE(ReadPng(path, width, height, rgb));
  // Removed before the comparisons, since a failing ASSERT leaves the test at once.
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

// SixteenColourPicture indexes this table from 0 to 15. The text and background colours it sets
// are also listed here, so the finished picture cannot go over sixteen colours.
constexpr Colour kSixteen[] = {
    palette::Black,    palette::White,   palette::LightGrey, palette::DarkGrey,
    palette::Red,      palette::DarkRed, palette::DarkGreen, palette::Green,
    palette::DarkBlue, palette::Blue,    palette::Yellow,    palette::Purple,
    palette::Magenta,  palette::Cyan,    palette::DarkCyan,  palette::Olive,
};

// A window-like picture in the program's 16 colours: bands of each, lines and text, drawn with
// the real Canvas.
Surface SixteenColourPicture(int width, int height) {
  Surface surface(width, height, palette::LightGrey);
  Canvas canvas(surface, 0, 0, surface.Bounds());
  for (int i = 0; i < 16; ++i) {
    canvas.FillBox(i * width / 16, 0, (i + 1) * width / 16, height / 4, 0, kSixteen[i]);
    // The lines fan across the picture: at 64 x 48 the first runs from (0, 12) to (64, 48) and the
    // last from (0, 27) to (64, 33). On the tiny sizes much of this lies outside the surface and
    // is left to the clip.
    canvas.DrawLine(0, height / 4 + i, width, height - i, PenStyle::Solid, 3, kSixteen[15 - i]);
  }
  canvas.SetTextColour(palette::DarkBlue);
  canvas.SetBackColour(palette::LightGrey);
  canvas.DrawText(3, height / 3, "Skipping Habit Table 1053");
  return surface;
}

// The PNG's pixels as libpng reads them, 8-bit RGB.
std::vector<png_byte> LibpngPixels(const std::vector<std::uint8_t>& png, int& width, int& height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  std::vector<png_byte> rgb;
  // A failed read returns no bytes and leaves width and height alone. The callers compare with a
  // surface that has pixels, so the failure shows up as a mismatch.
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return rgb;
  image.format = PNG_FORMAT_RGB;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) rgb.clear();
  png_image_free(&image);
  return rgb;
}

// Writes red, green, blue for each pixel, row by row from the top with no padding. Both decoders
// deliver the same layout, so whole vectors can be compared, length included.
std::vector<png_byte> RgbOf(const Surface& surface) {
  std::vector<png_byte> rgb;
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) {
      const Colour c = surface.At(x, y);
      rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
  }
  return rgb;
}

// The PNG's pixels as tests/support/png_pixels.py reads them with Python's zlib alone.
std::vector<png_byte> PythonPixels(const std::vector<std::uint8_t>& png) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::string stem = "lumora_png_" + std::to_string(::getpid());
  const std::filesystem::path in = dir / (stem + ".png"), out = dir / (stem + ".rgb");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the script opens it.
  std::ofstream(in, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  const std::string command = "python3 '" LUMORA_SOURCE_DIR "/tests/support/png_pixels.py' '" +
                              in.string() + "' '" + out.string() + "' > /dev/null";
  const int status = std::system(command.c_str());
  std::ifstream read(out, std::ios::binary);
  std::vector<png_byte> rgb((std::istreambuf_iterator<char>(read)), {});
  std::filesystem::remove(in);
  std::filesystem::remove(out);
  // Checked after both files are removed, so a failing script leaves none behind. It is an EXPECT
  // because an ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(status, 0) << command;
  return rgb;
}

// A picture of at most 16 colours is written as a 4-bit palette PNG that both readers decode to
// exactly the surface's pixels; odd widths end their rows in half a byte.
TEST(EncodePng, SixteenColoursMakeAFourBitPaletteThatDecodesExactly) {
  // At four bits a pixel, a row of 37 takes 18 and a half bytes and so fills 19; the 1 x 1 picture
  // is the smallest case of the same rule.
  for (const auto& [width, height] : {std::pair{640, 480}, std::pair{37, 23}, std::pair{1, 1}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const Surface surface = SixteenColourPicture(width, height);
    Result<std::vector<std::uint8_t>> png = EncodePng(surface);
    ASSERT_TRUE(png) << png.message();
    // Guards the two reads below: 8 signature bytes, 8 of chunk length and type, then 4 each for
    // width and height put the bit depth at byte 24.
    ASSERT_GT(png->size(), 26u);
    EXPECT_EQ((*png)[24], 4);  // IHDR: bit depth
    EXPECT_EQ((*png)[25], 3);  // IHDR: colour type palette
    int w = 0, h = 0;
    EXPECT_EQ(LibpngPixels(*png, w, h), RgbOf(surface));
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    EXPECT_EQ(PythonPixels(*png), RgbOf(surface));
    EXPECT_EQ(*EncodePng(surface), *png);  // the same bytes every time
  }
}

// The main window's picture on the window background: palette or not, the pixels come back.
TEST(EncodePng, MainWindowPictureDecodesExactly) {
  Surface surface(640, 480, palette::LightGrey);
  Canvas canvas(surface, 0, 0, surface.Bounds());
  canvas.DrawBitmap(249, 80, ResourceBitmap("BITMAP_1"));
  Result<std::vector<std::uint8_t>> png = EncodePng(surface);
  ASSERT_TRUE(png) << png.message();
  int w = 0, h = 0;
  EXPECT_EQ(LibpngPixels(*png, w, h), RgbOf(surface));
  EXPECT_EQ(PythonPixels(*png), RgbOf(surface));
}

// With a 17th colour the picture is written as 8-bit RGB, as exact.
TEST(EncodePng, SeventeenColoursMakeRgb) {
  Surface surface = SixteenColourPicture(64, 48);
  // One pixel in a colour outside the table tips the encoder over to RGB. This counts on all
  // sixteen colours still being visible at 64 x 48, so a smaller picture might not do.
  surface.Set(63, 47, {1, 2, 3});
  Result<std::vector<std::uint8_t>> png = EncodePng(surface);
  ASSERT_TRUE(png) << png.message();
  EXPECT_EQ((*png)[24], 8);
  EXPECT_EQ((*png)[25], 2);  // RGB
  int w = 0, h = 0;
  EXPECT_EQ(LibpngPixels(*png, w, h), RgbOf(surface));
  EXPECT_EQ(PythonPixels(*png), RgbOf(surface));
}

TEST(WritePng, FailureNamesTheFile) {
  const Status status = WritePng(Surface(4, 4), "/nonexistent-lumora-dir/shot.png");
  ASSERT_FALSE(status);
  EXPECT_NE(status.message().find("/nonexistent-lumora-dir/shot.png"), std::string::npos)
      << status.message();
  // Here the surface is the cause, not the directory: one built without a size is refused.
  const Status empty = WritePng(Surface(), "/tmp/never-written.png");
  EXPECT_FALSE(empty);
}

}  // namespace
}  // namespace lumora
