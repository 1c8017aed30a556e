// Reads the 16-colour text images and keeps the ones the program gives the platform at start.
#include "platform/bitmap.h"

#include <array>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace lumora {
namespace {

constexpr int kMaxColours = 16;

struct PaletteEntry {
  char key = 0;
  Colour colour;
};

std::string LineName(int lineNumber) { return "line " + std::to_string(lineNumber); }

// One to three digits without sign or blank, so the value stays below 1000 and cannot overflow
// before the range check. Leading zeros pass: "007" is 7.
std::optional<int> ParseChannel(std::string_view text) {
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > 255) return std::nullopt;
  return value;
}

// "c R,G,B": one character, one blank, three channels 0..255.
std::optional<PaletteEntry> ParsePaletteLine(std::string_view line) {
  // Seven characters is the shortest form, "c 0,0,0". The length is tested first because the other
  // tests index into the line.
  if (line.size() < 7 || line[1] != ' ' || line[0] == ' ') return std::nullopt;
  std::string_view rest = line.substr(2);
  std::array<int, 3> channels{};
  for (int i = 0; i < 3; ++i) {
    // The last channel takes all that remains, so a fourth number is refused: in "c 1,2,3,4" it
    // reads "3,4", and the comma is no digit.
    const std::size_t comma = i < 2 ? rest.find(',') : rest.size();
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<int> value = ParseChannel(rest.substr(0, comma));
    if (!value) return std::nullopt;
    channels[static_cast<std::size_t>(i)] = *value;
    rest = i < 2 ? rest.substr(comma + 1) : std::string_view{};
  }
  return PaletteEntry{
      line[0],
      {static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
       static_cast<std::uint8_t>(channels[2])}};
}

}  // namespace

// Works in two passes: the lines are sorted into palette and rows, then each row character is
// looked up. The rows are views into the caller's text, so that text must outlive the call, but no
// longer.
Result<Bitmap> ParseBitmap(std::string_view text) {
  std::vector<PaletteEntry> palette;
  std::vector<std::string_view> rows;
  // Blank lines are skipped yet counted, so a row's index does not give its line; this keeps the
  // line for error messages.
  std::vector<int> rowLines;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Without a final newline `end` is npos, and substr then takes the rest of the text.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;

    // Rows hold no blank, palette lines do: that tells them apart.
    if (line.find(' ') != std::string_view::npos) {
      if (!rows.empty())
        return Error{LineName(lineNumber) + ": a colour line after the pixel rows"};
      const std::optional<PaletteEntry> entry = ParsePaletteLine(line);
      if (!entry) return Error{LineName(lineNumber) + ": expected a colour line \"c R,G,B\""};
      // Duplicates are looked for before the limit, so a seventeenth line that repeats a character
      // is reported as a repeat.
      for (const PaletteEntry& known : palette) {
        if (known.key == entry->key) {
          return Error{LineName(lineNumber) + ": the colour '" + entry->key + "' is given twice"};
        }
      }
      if (palette.size() == kMaxColours) {
        return Error{LineName(lineNumber) + ": more than " + std::to_string(kMaxColours) +
                     " colours"};
      }
      palette.push_back(*entry);
      continue;
    }
    if (!rows.empty() && line.size() != rows.front().size()) {
      return Error{LineName(lineNumber) + ": the row is " + std::to_string(line.size()) +
                   " pixels wide, the first row " + std::to_string(rows.front().size())};
    }
    rows.push_back(line);
    rowLines.push_back(lineNumber);
  }
  // The surface below takes its width from the first row, so there must be one.
  if (palette.empty()) return Error{"the image has no colour lines"};
  if (rows.empty()) return Error{"the image has no pixel rows"};

  // Maps a character to its palette index, -1 where it has none. The index goes through unsigned
  // char because a plain char may be negative from 0x80 up.
  std::array<int, 256> indexOf;
  indexOf.fill(-1);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    indexOf[static_cast<unsigned char>(palette[i].key)] = static_cast<int>(i);
  }
  Bitmap bitmap{Surface(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()))};
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::string_view row = rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < bitmap.Width(); ++x) {
      const int index = indexOf[static_cast<unsigned char>(row[static_cast<std::size_t>(x)])];
      if (index < 0) {
        return Error{LineName(rowLines[static_cast<std::size_t>(y)]) + ", column " +
                     std::to_string(x + 1) + ": '" + row[static_cast<std::size_t>(x)] +
                     "' is not in the palette"};
      }
      bitmap.pixels.Set(x, y, palette[static_cast<std::size_t>(index)].colour);
    }
  }
  return bitmap;
}

namespace {

// The program has two pictures; a few more names cost nothing.
constexpr int kMaxInstalled = 8;

// An empty name marks a free slot.
struct InstalledBitmap {
  std::string name;
  Bitmap bitmap;
};

// Fixed slots, so a kept picture never moves while windows point at it.
std::array<InstalledBitmap, kMaxInstalled>& Installed() {
  static std::array<InstalledBitmap, kMaxInstalled> installed;
  return installed;
}

// Free slots are passed over, so asking for an empty name finds nothing rather than an unused
// picture.
InstalledBitmap* SlotNamed(std::string_view name) {
  for (InstalledBitmap& slot : Installed()) {
    if (!slot.name.empty() && slot.name == name) return &slot;
  }
  return nullptr;
}

InstalledBitmap* FreeSlot() {
  for (InstalledBitmap& slot : Installed()) {
    if (slot.name.empty()) return &slot;
  }
  return nullptr;
}

}  // namespace

// Pictures are kept one by one: when one fails, those before it stay installed. Each is parsed
// before its slot is touched, so a faulty text leaves the picture already kept under that name as
// it was.
Status InstallBitmaps(std::span<const BitmapText> bitmaps) {
  for (const BitmapText& given : bitmaps) {
    Result<Bitmap> bitmap = ParseBitmap(given.text);
    if (!bitmap) return Error{"the picture " + std::string(given.name) + ": " + bitmap.message()};
    // A picture stored under an empty name could not be found again, and its slot would still
    // count as free.
    assert(!given.name.empty());
    // The name's own slot is tried first, so a replacement works even when all slots are taken.
    InstalledBitmap* slot = SlotNamed(given.name);
    if (slot == nullptr) slot = FreeSlot();
    if (slot == nullptr) {
      return Error{"more than " + std::to_string(kMaxInstalled) + " pictures were given"};
    }
    slot->name = given.name;
    // Assigns into the same Bitmap object, so references handed out by ResourceBitmap remain valid
    // and show the new picture.
    slot->bitmap = std::move(*bitmap);
  }
  return Status::Ok();
}

// The reference points into the static slots, so callers may keep it while the program runs.
const Bitmap& ResourceBitmap(std::string_view name) {
  if (const InstalledBitmap* slot = SlotNamed(name)) return slot->bitmap;
  // The precision is passed along because a string_view need not end in a zero byte.
  std::fprintf(stderr, "lumora: no picture named %.*s was given to the platform\n",
               static_cast<int>(name.size()), name.data());
  std::abort();
}

}  // namespace lumora
