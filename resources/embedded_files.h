// The files of resources/ that are compiled into the program: the font, the bitmaps and the
// built-in history.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "base/resource_types.h"

namespace lumora {

// Bytes of an embedded file by its path under resources/ ("fonts/DejaVuSansCondensed-Bold.ttf").
// An unknown name is a programming error.
std::span<const std::byte> EmbeddedFile(std::string_view name);

std::string_view EmbeddedText(std::string_view name);

// What the program hands the platform at start: the font's TTF and the named pictures.
std::span<const std::byte> ProgramFontFile();
std::span<const BitmapText> ProgramBitmaps();

// The program's version as the build gives it.
std::string_view ProgramVersion();

}  // namespace lumora
