// What the desktop window remembers between runs: its scale and its position, kept in
// $XDG_CONFIG_HOME/lumora/lumora.ini. Read tolerantly: a file that cannot be read as such is
// set aside with one line of explanation, and the caller writes a good one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace lumora {

struct WindowSettings {
  std::optional<double> scale;  // 1 = 640 x 480
  std::optional<int> x, y;      // the window's top left on the desktop
  friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

// $XDG_CONFIG_HOME/lumora/lumora.ini, or ~/.config/lumora/lumora.ini; empty without either.
std::filesystem::path DefaultSettingsFile();

// The text of the file: a [window] section with scale, x and y. Unknown keys and sections are
// skipped (a later version may add some); a malformed line or value is an error naming it.
Result<WindowSettings> ParseWindowSettings(std::string_view text);
std::string FormatWindowSettings(const WindowSettings& settings);

// A missing file gives empty settings; an unreadable or malformed one gives an error that
// names the file and says it will be rewritten.
Result<WindowSettings> LoadWindowSettings(const std::filesystem::path& file);
// Writes through a temporary file and a rename, creating the folder.
Status SaveWindowSettings(const std::filesystem::path& file, const WindowSettings& settings);

}  // namespace lumora
