// Renders a TTF with FreeType, monochrome with light hinting, into the glyph table of the font.
#include "platform/font_render.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>

namespace lumora {
namespace {

// Owns one FreeType library and face for the time the glyphs are rendered.
class FaceLoader {
 public:
  ~FaceLoader() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }

  Result<FT_Face> Open(std::span<const std::byte> bytes) {
    if (FT_Init_FreeType(&library_) != 0) return Error{"FreeType cannot start"};
    if (FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes.data()),
                           static_cast<FT_Long>(bytes.size()), 0, &face_) != 0) {
      return Error{"the font cannot be read"};
    }
    if (FT_Set_Pixel_Sizes(face_, 0, kFontPixelSize) != 0) {
      return Error{"the font has no " + std::to_string(kFontPixelSize) + " pixel size"};
    }
    return face_;
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

Status RenderGlyph(FT_Face face, char c, int baseline, Glyph& glyph) {
  // Light hinting snaps only heights, so the dot of "i" stays apart from its stem and "l"
  // stays taller than "I", where the font's own monochrome hinting merges them; the advances
  // are the same as with full hinting, so every text keeps its width.
  if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_TARGET_LIGHT) != 0 ||
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) {
    return Error{std::string("the font cannot render '") + c + "'"};
  }
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.rows > 0) {
    return Error{std::string("the font rendered '") + c + "' in grey, not monochrome"};
  }
  if (bitmap.width > kGlyphBox || bitmap.rows > kGlyphBox) {
    return Error{std::string("the glyph '") + c + "' is larger than a glyph cell holds"};
  }
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  glyph.left = slot->bitmap_left;
  glyph.top = baseline - slot->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  for (int y = 0; y < glyph.height; ++y) {
    const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
    for (int x = 0; x < glyph.width; ++x) {
      glyph.coverage[static_cast<std::size_t>(y * glyph.width + x)] =
          (row[x / 8] >> (7 - x % 8)) & 1;
    }
  }
  return Status::Ok();
}

// The hinted ascender leaves room above the capitals and lets the lowest descenders fall out
// of the cell; raise every glyph by the overflow, as far as the free rows on top allow.
void FitIntoCell(GlyphTable& glyphs) {
  int highest = kLineHeight, lowest = 0;
  for (const Glyph& glyph : glyphs) {
    if (glyph.height == 0) continue;
    highest = std::min(highest, glyph.top);
    lowest = std::max(lowest, glyph.top + glyph.height);
  }
  const int raise = std::clamp(lowest - kLineHeight, 0, std::max(highest, 0));
  for (Glyph& glyph : glyphs) glyph.top -= raise;
}

}  // namespace

Result<GlyphTable> RenderGlyphs(std::span<const std::byte> ttf) {
  FaceLoader loader;
  Result<FT_Face> face = loader.Open(ttf);
  if (!face) return Error{face.message()};
  GlyphTable glyphs{};
  const int baseline = static_cast<int>(((*face)->size->metrics.ascender + 32) >> 6);
  for (char c = kFirstGlyph; c <= kLastGlyph; ++c) {
    const Status status =
        RenderGlyph(*face, c, baseline, glyphs[static_cast<std::size_t>(c - kFirstGlyph)]);
    if (!status) return Error{status.message()};
  }
  FitIntoCell(glyphs);
  return glyphs;
}

}  // namespace lumora
