// The program's one proportional font, rendered with FreeType once per glyph and cached.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace lumora {

inline constexpr int kFontPixelSize = 12;
inline constexpr int kLineHeight = 14;  // height of every text cell

struct Glyph {
  int advance = 0;      // pixels to the next character
  int left = 0;         // bitmap offset from the pen position
  int top = 0;          // bitmap offset from the top of the text cell
  int width = 0;
  int height = 0;
  std::array<std::uint8_t, 32 * 32> coverage{};  // 1 where the glyph sets a pixel
};

class Font {
 public:
  // Glyphs of the printable ASCII characters; others are drawn as '?'.
  const Glyph& GlyphOf(char c) const;
  int TextWidth(std::string_view text) const;
  int LineHeight() const { return kLineHeight; }

  // The embedded DejaVu Sans Condensed Bold, loaded on first use.
  static const Font& Default();

 private:
  Font() = default;
  void FitIntoCell();
  std::array<Glyph, 96> glyphs_{};
};

}  // namespace lumora
