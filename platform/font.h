// The program's one proportional font: a table of monochrome glyphs of the printable ASCII
// characters, rendered once at start from the TTF bytes the program hands the platform.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/result.h"

namespace lumora {

inline constexpr int kFontPixelSize = 12;
inline constexpr int kLineHeight = 14;  // height of every text cell
inline constexpr char kFirstGlyph = ' ';
inline constexpr char kLastGlyph = '~';
inline constexpr int kGlyphCount = kLastGlyph - kFirstGlyph + 1;
inline constexpr int kGlyphBox = 32;  // the largest glyph bitmap a Glyph holds, each way

struct Glyph {
  int advance = 0;  // pixels to the next character
  int left = 0;     // bitmap offset from the pen position
  int top = 0;      // bitmap offset from the top of the text cell
  int width = 0;
  int height = 0;
  std::array<std::uint8_t, kGlyphBox * kGlyphBox> coverage{};  // 1 where the glyph sets a pixel
  // The same pixels a row at a time, bit x for column x; the Font fills it in from coverage.
  std::array<std::uint32_t, kGlyphBox> rows{};
};

// Glyphs of kFirstGlyph..kLastGlyph, in that order.
using GlyphTable = std::array<Glyph, kGlyphCount>;

class Font {
 public:
  explicit Font(const GlyphTable& glyphs);

  // Glyphs of the printable ASCII characters; others are drawn as '?'.
  const Glyph& GlyphOf(char c) const;
  int TextWidth(std::string_view text) const;
  int LineHeight() const { return kLineHeight; }

  // The font every Canvas, caption, menu and dialog draws with. The program hands it over at
  // start with Install; drawing a text before that is a programming error.
  static const Font& Default();
  // Renders the TTF (see font_render.h) and makes it the default. The bytes are not kept.
  static Status Install(std::span<const std::byte> ttf);
  // Glyphs rendered elsewhere, for instance baked into a build by the same renderer.
  static void Install(const GlyphTable& glyphs);

 private:
  GlyphTable glyphs_;
};

}  // namespace lumora
