// The font: measured widths, the cell the glyphs sit in, and the texts that must fit the room
// the windows give them.
#include <gtest/gtest.h>

#include <string>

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
