// The browser build's Font: the same lookups as the desktop's, over the baked glyph table
// instead of glyphs rendered with FreeType at start.
#include <cstddef>

#include "platform/font.h"
#include "platform/web/baked_glyphs.h"

namespace lumora {
namespace {

constexpr char kFirstGlyph = ' ';
constexpr char kLastGlyph = '~';
constexpr char kReplacement = '?';

bool Printable(char c) { return c >= kFirstGlyph && c <= kLastGlyph; }

}  // namespace

const Glyph& Font::GlyphOf(char c) const {
  return glyphs_[static_cast<std::size_t>((Printable(c) ? c : kReplacement) - kFirstGlyph)];
}

int Font::TextWidth(std::string_view text) const {
  int width = 0;
  for (char c : text) width += GlyphOf(c).advance;
  return width;
}

const Font& Font::Default() {
  static const Font font = [] {
    Font baked;
    baked.glyphs_ = kBakedGlyphs;
    return baked;
  }();
  return font;
}

}  // namespace lumora
