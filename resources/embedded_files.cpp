// Embeds resource files with the assembler's .incbin, so the bytes are exactly the files'.
#include "resources/embedded_files.h"

#include <cassert>
#include <cstdlib>

// clang-format off
#define LUMORA_INCBIN(symbol, file)                                   \
  asm(".section .rodata\n"                                           \
      ".balign 16\n"                                                 \
      ".global " #symbol "_begin\n" #symbol "_begin:\n"              \
      ".incbin \"" LUMORA_RESOURCE_DIR "/" file "\"\n"               \
      ".global " #symbol "_end\n" #symbol "_end:\n"                  \
      ".byte 0\n"                                                    \
      ".previous\n");                                                \
  extern "C" const std::byte symbol##_begin[];                       \
  extern "C" const std::byte symbol##_end[];
// clang-format on

LUMORA_INCBIN(lumora_font, "fonts/DejaVuSansCondensed-Bold.ttf")
LUMORA_INCBIN(lumora_history_csv, "initial_history.csv")
LUMORA_INCBIN(lumora_picture, "bitmaps/BITMAP_1.txt")
LUMORA_INCBIN(lumora_icon, "bitmaps/LU.txt")

namespace lumora {
namespace {

// This must equal a name in kEntries exactly, or ProgramFontFile ends in abort.
constexpr std::string_view kFontFile = "fonts/DejaVuSansCondensed-Bold.ttf";

// Constant-initialised, so globals built before main may read it.
struct Entry {
  std::string_view name;
  const std::byte* begin;
  // Points just past the file's last byte; the zero byte the macro adds comes after it and is not
  // counted.
  const std::byte* end;
};

// Each name repeats the path given to LUMORA_INCBIN above; a new file needs both a macro line and
// an entry here.
constexpr Entry kEntries[] = {
    {"fonts/DejaVuSansCondensed-Bold.ttf", lumora_font_begin, lumora_font_end},
    {"initial_history.csv", lumora_history_csv_begin, lumora_history_csv_end},
    {"bitmaps/BITMAP_1.txt", lumora_picture_begin, lumora_picture_end},
    {"bitmaps/LU.txt", lumora_icon_begin, lumora_icon_end},
};

}  // namespace

std::span<const std::byte> EmbeddedFile(std::string_view name) {
  for (const Entry& entry : kEntries) {
    if (entry.name == name) return {entry.begin, static_cast<std::size_t>(entry.end - entry.begin)};
  }
  assert(false && "unknown embedded file");
  // With NDEBUG the assert disappears, so the abort is what stops a release build from running off
  // the end of the function.
  std::abort();
}

// The view points straight at the embedded bytes, so it stays valid for the whole run. Its length
// comes from the labels, not from a terminator, and line ends are as in the file.
std::string_view EmbeddedText(std::string_view name) {
  auto bytes = EmbeddedFile(name);
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::span<const std::byte> ProgramFontFile() { return EmbeddedFile(kFontFile); }

std::span<const BitmapText> ProgramBitmaps() {
  // Filled on the first call and kept, so the returned span does not dangle.
  static const BitmapText bitmaps[] = {
      {"BITMAP_1", EmbeddedText("bitmaps/BITMAP_1.txt")},
      {"LU", EmbeddedText("bitmaps/LU.txt")},
  };
  return bitmaps;
}

std::string_view ProgramVersion() { return LUMORA_VERSION; }

}  // namespace lumora
