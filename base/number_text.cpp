// ScientificText: std::to_chars where the library has it for doubles; otherwise the C
// library's %e, which is also correctly rounded and, in the "C" locale the program keeps,
// writes the same characters.
#include "base/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace lumora {

int ScientificText(double value, int fractionDigits, std::span<char> out) {
  if (!std::isfinite(value) || fractionDigits < 0 || out.empty()) return 0;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  const auto written = std::to_chars(out.data(), out.data() + out.size(), value,
                                     std::chars_format::scientific, fractionDigits);
  if (written.ec != std::errc{}) return 0;
  return static_cast<int>(written.ptr - out.data());
#else
  const int count = std::snprintf(out.data(), out.size(), "%.*e", fractionDigits, value);
  // snprintf needs room for its terminating zero as well.
  if (count <= 0 || static_cast<std::size_t>(count) >= out.size()) return 0;
  return count;
#endif
}

}  // namespace lumora
