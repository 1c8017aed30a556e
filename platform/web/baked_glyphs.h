// The font's glyphs of ' '..'~' as the desktop renders them, baked into the browser build by
// lumora-glyphs at build time.
#pragma once

#include <array>

#include "platform/font.h"

namespace lumora {

using BakedGlyphTable = std::array<Glyph, 96>;
extern const BakedGlyphTable kBakedGlyphs;

}  // namespace lumora
