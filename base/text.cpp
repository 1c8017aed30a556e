// Small text helpers every layer uses.
#include "base/text.h"

#include <algorithm>

namespace lumora {

std::string ShownText(std::string_view text, std::size_t maxChars) {
  std::string shown;
  shown.reserve(std::min(text.size(), maxChars) + 3);
  for (const char c : text.substr(0, maxChars)) {
    // Where char is signed, a byte such as 0xC3 is negative and would compare as below 0x20; taken
    // as unsigned, it is kept as it stands.
    const auto byte = static_cast<unsigned char>(c);
    shown += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  if (text.size() > maxChars) shown += "...";
  return shown;
}

std::string ShownPath(const std::filesystem::path& path) {
  return ShownText(path.string(), kMaxShownPath);
}

}  // namespace lumora
