// The font's glyph table as the desktop renders it (RenderGlyphs), baked into the browser build
// by lumora-glyphs at build time, so the page draws the same pixels without FreeType.
#pragma once

#include "platform/font.h"

namespace lumora {

extern const GlyphTable kBakedGlyphs;

}  // namespace lumora
