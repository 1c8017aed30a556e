// Small text helpers every layer uses.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace lumora {

// The most characters of outside text (a file's line, a database's error) a message quotes.
inline constexpr std::size_t kMaxShownText = 80;
// A file's name is quoted whole (up to the system's longest path), its control characters as "?".
inline constexpr std::size_t kMaxShownPath = 4096;

// Outside text as a message may show it: control characters (and DEL) as "?", cut after
// `maxChars` characters with "..." added, so that hostile text can neither flood a terminal
// nor steer it.
std::string ShownText(std::string_view text, std::size_t maxChars = kMaxShownText);

// A path as a message shows it: whole, its control characters as "?".
std::string ShownPath(const std::filesystem::path& path);

}  // namespace lumora
