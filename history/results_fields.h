// The fields of one line of a results file: RFC 4180 CSV with commas, semicolons or tabs, or
// text whose fields are separated by blanks. A date that a comma or blank split apart
// ("January 7, 2009") is joined again into one field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

enum class Separator : std::uint8_t { Comma, Semicolon, Tab, Blanks };

inline constexpr Separator kSeparators[] = {Separator::Comma, Separator::Semicolon, Separator::Tab,
                                            Separator::Blanks};

// The fields of a line, trimmed of blanks, quotes removed ("" inside quotes is one "). The
// fields point into `line` or into `scratch`, which the call reuses; they are valid until the
// next call with the same scratch.
struct LineFields {
  std::vector<std::string_view> fields;
  std::string scratch;
};

void SplitFields(std::string_view line, Separator separator, LineFields& out);

// How many fields count: trailing empty fields (a comma at the end of some lines) do not.
std::size_t CountedFields(const LineFields& fields);

}  // namespace lumora
