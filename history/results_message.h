// How the reading of a results file words its refusals: "line N: what is wrong", with the
// file's own text quoted short and harmless.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "base/text.h"

namespace lumora {

inline Error LineError(int line, const std::string& what) {
  return Error{"line " + std::to_string(line) + ": " + what};
}

// Text of the file in quotes, cut shorter than other outside text: a refusal quotes a field or
// a line, not a paragraph. Control characters show as ?.
inline std::string Quoted(std::string_view text) {
  constexpr std::size_t kMaxShown = 40;
  std::string shown = ShownText(text, kMaxShown);
  if (text.size() > kMaxShown) {
    shown.resize(shown.size() - 3);
    return "\"" + shown + "\"...";
  }
  return "\"" + shown + "\"";
}

}  // namespace lumora
