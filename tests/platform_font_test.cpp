// The font: measured widths, the cell the glyphs sit in, and the texts that must fit the room
// the windows give them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/font_render.h"

namespace lumora {
namespace {

TEST(RenderGlyphs, RefusesBytesThatAreNoFont) {
  const std::byte garbage[64] = {};
  Result<GlyphTable> glyphs = RenderGlyphs(garbage);
  ASSERT_FALSE(glyphs);
  EXPECT_NE(glyphs.message().find("font cannot be read"), std::string::npos) << glyphs.message();
  EXPECT_FALSE(Font::Install(garbage));
  EXPECT_GT(Font::Default().TextWidth("W"), 0);  // the font given at start stays
}

TEST(Font, EveryGlyphLiesInsideItsLine) {
  const Font& font = Font::Default();
  for (char c = ' '; c <= '~'; ++c) {
    const Glyph& g = font.GlyphOf(c);
    EXPECT_GT(g.advance, 0) << c;
    if (g.height == 0) continue;
    EXPECT_GE(g.top, 0) << c;
    EXPECT_LE(g.top + g.height, kLineHeight) << c;
  }
}

TEST(Font, IsProportionalAndWidthsAddUp) {
  const Font& font = Font::Default();
  EXPECT_GT(font.TextWidth("W"), font.TextWidth("i"));
  EXPECT_EQ(font.TextWidth(""), 0);
  EXPECT_EQ(font.TextWidth("Reg.Factor="), font.TextWidth("Reg.") + font.TextWidth("Factor="));
  // Digits share one advance, so right-aligned numbers line up in their columns.
  for (char d = '0'; d <= '9'; ++d) EXPECT_EQ(font.GlyphOf(d).advance, font.GlyphOf('0').advance);
}

// What a letter looks like on the screen: the pixels DrawText sets, as rows of its cell.
std::vector<std::string> LetterPicture(char c) {
  const Font& font = Font::Default();
  const int width = font.GlyphOf(c).advance + 4;
  Surface surface(width, kLineHeight, palette::White);
  Canvas canvas(surface, 0, 0, surface.Bounds());
  canvas.SetBackColour(palette::White);
  canvas.SetTextColour(palette::Black);
  canvas.DrawText(2, 0, std::string(1, c));
  std::vector<std::string> rows;
  for (int y = 0; y < kLineHeight; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) row += surface.At(x, y) == palette::Black ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

std::string Printed(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + '\n';
  return text;
}

// Letters a reader tells apart only by their shape must have different shapes on the screen.
TEST(Font, ConfusableLettersDiffer) {
  const std::string groups[] = {"ilI1!|", "0O", "5S", "8B"};
  for (const std::string& group : groups) {
    for (std::size_t a = 0; a < group.size(); ++a) {
      for (std::size_t b = a + 1; b < group.size(); ++b) {
        EXPECT_NE(LetterPicture(group[a]), LetterPicture(group[b]))
            << "'" << group[a] << "' and '" << group[b] << "' look alike:\n"
            << Printed(LetterPicture(group[a]));
      }
    }
  }
}

// "i" must not read as "l": at least one empty row between its dot and its stem.
TEST(Font, DotOfIStandsApartFromItsStem) {
  const std::vector<std::string> rows = LetterPicture('i');
  auto inked = [](const std::string& row) { return row.find('#') != std::string::npos; };
  int y = 0;
  while (y < kLineHeight && !inked(rows[y])) ++y;  // above the dot
  ASSERT_LT(y, kLineHeight) << "an empty 'i'";
  while (y < kLineHeight && inked(rows[y])) ++y;  // the dot
  const int gapStart = y;
  while (y < kLineHeight && !inked(rows[y])) ++y;  // the gap
  EXPECT_GT(y, gapStart) << Printed(rows);
  ASSERT_LT(y, kLineHeight) << "no stem under the dot:\n" << Printed(rows);
}

// The room the windows give their texts: each text drawn at x must end before the x where the
// next thing starts.
TEST(Font, WindowTextsFitTheirRoom) {
  const Font& font = Font::Default();
  struct Room {
    std::string text;
    int x;
    int endsBefore;
  };
  const Room rooms[] = {
      {"Reg.Factor=", 130, 205},
      {"Lumora 'Vantle 5' Numbers Drawn on:", 350, 632},
  };
  for (const Room& room : rooms) {
    EXPECT_LE(room.x + font.TextWidth(room.text), room.endsBefore) << '"' << room.text << '"';
  }
}

// The data-entry window writes the VALID text over the INVALID one; its opaque cells must
// hide every pixel of the longer text.
TEST(Font, ValidTextCoversTheInvalidOne) {
  const Font& font = Font::Default();
  const std::string invalid = "Data is INVALID and CAN'T be Saved";
  const std::string valid = "    Data is VALID and CAN be Saved   ";
  Surface over(640, 40, palette::LightGrey), alone(640, 40, palette::LightGrey);
  Canvas overCanvas(over, 0, 0, over.Bounds()), aloneCanvas(alone, 0, 0, alone.Bounds());
  for (Canvas* canvas : {&overCanvas, &aloneCanvas}) {
    canvas->SetBackColour(palette::LightGrey);
    canvas->SetTextColour(palette::Red);
  }
  overCanvas.DrawText(57, 10, invalid);
  overCanvas.DrawText(54, 10, valid);
  aloneCanvas.DrawText(54, 10, valid);
  EXPECT_EQ(over.Pixels(), alone.Pixels());
  EXPECT_GE(54 + font.TextWidth(valid), 57 + font.TextWidth(invalid));
}

}  // namespace
}  // namespace lumora
