// The history CSV parser on any bytes: it never crashes, a refusal is one line that names its
// line and quotes no control character, and a history it accepts reads back the same once
// written in the canonical form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "history/history_csv.h"

namespace {

// A message a terminal shows as it stands: printable text on one line.
bool IsShowable(std::string_view message) {
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumora;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Result<std::vector<Draw>> draws = ParseHistoryCsv(text);
  if (!draws) {
    const std::string& message = draws.message();
    if (!message.starts_with("line ") || !IsShowable(message)) std::abort();
    return 0;
  }
  const Result<std::vector<Draw>> again = ParseHistoryCsv(FormatHistoryCsv(*draws));
  if (!again || *again != *draws) std::abort();
  return 0;
}
