// The one renderer of the program's letters: FreeType, monochrome with light hinting, at the
// font's pixel size, into a glyph table. The program calls it at start; a build-time tool may
// call it to bake the same table into a build that has no FreeType.
#pragma once

#include <cstddef>
#include <span>

#include "base/result.h"
#include "platform/font.h"

namespace lumora {

// The glyphs of kFirstGlyph..kLastGlyph of a TrueType font, each placed in the kLineHeight
// cell. An error names what the font lacks.
Result<GlyphTable> RenderGlyphs(std::span<const std::byte> ttf);

}  // namespace lumora
