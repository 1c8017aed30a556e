// The default font and the lookups every text goes through.
#include "platform/font.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/font_render.h"

namespace lumora {
namespace {

// Keeps the process's single font and answers glyph and width lookups from it. Both ways to
// install end in the one taking a glyph table, whose row masks the constructor builds; Default
// hands out the result, so installing must come first.
constexpr char kReplacement = '?';

// Bytes of multi-byte UTF-8 characters fail this test whether char is signed or not.
bool Printable(char c) { return c >= kFirstGlyph && c <= kLastGlyph; }

// One Font for the whole process, replaced in place so that every pointer to it stays good.
std::unique_ptr<Font>& InstalledFont() {
  static std::unique_ptr<Font> font;
  return font;
}

}  // namespace

Font::Font(const GlyphTable& glyphs) : glyphs_(glyphs) {
  static_assert(kGlyphBox <= 32, "a glyph row is one 32-bit mask");
  for (Glyph& glyph : glyphs_) {
    // Cleared first because bits are only added below. Coverage 1, 0, 1 gives the mask 5.
    glyph.rows = {};
    for (int y = 0; y < glyph.height; ++y) {
      for (int x = 0; x < glyph.width; ++x) {
        if (glyph.coverage[static_cast<std::size_t>(y * glyph.width + x)] != 0) {
          glyph.rows[static_cast<std::size_t>(y)] |= std::uint32_t{1} << x;
        }
      }
    }
  }
}

const Glyph& Font::GlyphOf(char c) const {
  return glyphs_[static_cast<std::size_t>((Printable(c) ? c : kReplacement) - kFirstGlyph)];
}

int Font::TextWidth(std::string_view text) const {
  int width = 0;
  for (char c : text) width += GlyphOf(c).advance;
  return width;
}

const Font& Font::Default() {
  const std::unique_ptr<Font>& font = InstalledFont();
  if (!font) {
    std::fprintf(stderr,
                 "lumora: a text was drawn before the program gave the platform its font\n");
    std::abort();
  }
  return *font;
}

Status Font::Install(std::span<const std::byte> ttf) {
  Result<GlyphTable> glyphs = RenderGlyphs(ttf);
  // A failed rendering leaves the font installed before in place.
  if (!glyphs) return glyphs.status();
  Install(*glyphs);
  return Status::Ok();
}

void Font::Install(const GlyphTable& glyphs) {
  std::unique_ptr<Font>& font = InstalledFont();
  if (font) {
    *font = Font(glyphs);
  } else {
    font = std::make_unique<Font>(glyphs);
  }
}

}  // namespace lumora
