// The text of a results file as UTF-8, whatever encoding it was saved in: fed in pieces, so a
// file is never held twice in memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace lumora {

// Reads UTF-8 with or without a byte-order mark and UTF-16 (either byte order) with one, and
// passes other bytes through unchanged: only digits, separators and English month names matter
// to a results file, so a title in another 8-bit encoding does no harm. Refuses UTF-32 and
// UTF-16 without a byte-order mark, with a message that says how to save the file instead.
class TextDecoder {
 public:
  // Appends the UTF-8 text of the next bytes of the file to `text`.
  Status Decode(std::string_view bytes, std::string& text);
  // Appends what the last bytes held back (the start of the file, half a UTF-16 character).
  Status Finish(std::string& text);

 private:
  enum class Encoding : std::uint8_t { Unknown, Utf8, Utf16Little, Utf16Big };

  Status Start(std::string& text);
  void DecodeUtf16(std::string_view bytes, std::string& text);

  Encoding encoding_ = Encoding::Unknown;
  std::string head_;         // the first bytes, until the encoding is known
  std::string pendingByte_;  // half of a UTF-16 unit
  char16_t highSurrogate_ = 0;
};

}  // namespace lumora
