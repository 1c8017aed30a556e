// The settings file: a small INI of one section, written whole each time.
#include "platform/window_settings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/screen_scale.h"

namespace lumora {

namespace {
// Turns the window's scale and position into a small INI text and back, and moves that text to and
// from disk. LoadWindowSettings checks the file's type and size before ParseWindowSettings sees
// the text, and wraps a parse error in a message that names the file. SaveWindowSettings writes
// what FormatWindowSettings makes. Each value is optional all the way, so a missing key stays
// unset instead of turning into zero. Parsing stops at the first bad line and gives up the values
// read before it.
constexpr std::string_view kSection = "window";
constexpr std::size_t kMaxFileBytes = 64 * 1024;  // far beyond what we write
constexpr int kMaxCoordinate = 1 << 20;

std::string_view Trim(std::string_view text) {
  // Taking '\r' as blank lets files with CRLF line ends parse, since lines are split at '\n'
  // alone.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

template <typename T>
std::optional<T> Number(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "12px" stops at the p and is refused, as is an empty
  // value.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

Error LineError(int line, std::string_view what) {
  return Error{"line " + std::to_string(line) + ": " + std::string(what)};
}
}  // namespace

std::filesystem::path DefaultSettingsFile() {
  std::filesystem::path base;
  // Only an absolute path counts; a relative or empty one falls through to HOME.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') {
    base = config;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    base = std::filesystem::path(home) / ".config";
  } else {
    return {};
  }
  return base / "lumora" / "lumora.ini";
}

Result<WindowSettings> ParseWindowSettings(std::string_view text) {
  WindowSettings settings;
  bool inWindow = false;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    // A last line without a newline uses up the rest of the text, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[') {
      if (line.back() != ']') return LineError(lineNumber, "a section name without its ]");
      // A lone "[" has already failed the test for "]", so the line has at least two characters
      // and size() - 2 cannot wrap.
      inWindow = Trim(line.substr(1, line.size() - 2)) == kSection;
      continue;
    }
    const std::size_t equals = line.find('=');
    // This comes before the section test, so a line without "=" is an error in unknown sections
    // too.
    if (equals == std::string_view::npos) return LineError(lineNumber, "no key = value");
    if (!inWindow) continue;
    const std::string_view key = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    if (key == "scale") {
      const std::optional<double> scale = Number<double>(value);
      // The finite test is needed for "nan", which from_chars accepts and which would pass both
      // range comparisons. When a key is repeated, the last value wins.
      if (!scale || !std::isfinite(*scale) || *scale < screen_scale::kMinScale ||
          *scale > screen_scale::kMaxScale) {
        return LineError(lineNumber, "scale must be a number from 1 to 16");
      }
      settings.scale = *scale;
    } else if (key == "x" || key == "y") {
      const std::optional<int> at = Number<int>(value);
      if (!at || *at < -kMaxCoordinate || *at > kMaxCoordinate) {
        return LineError(lineNumber, std::string(key) + " must be a whole number of pixels");
      }
      (key == "x" ? settings.x : settings.y) = *at;
    }
  }
  return settings;
}

std::string FormatWindowSettings(const WindowSettings& settings) {
  std::ostringstream text;
  text << "# Lumora's window, as it was left. Written by the program.\n[" << kSection << "]\n";
  if (settings.scale) {
    char digits[32];
    // Without a precision, to_chars writes the shortest digits that read back as the same double,
    // with a point in any locale.
    const auto end = std::to_chars(digits, digits + sizeof digits, *settings.scale).ptr;
    text << "scale=" << std::string_view(digits, static_cast<std::size_t>(end - digits)) << '\n';
  }
  if (settings.x) text << "x=" << *settings.x << '\n';
  if (settings.y) text << "y=" << *settings.y << '\n';
  return text.str();
}

Result<WindowSettings> LoadWindowSettings(const std::filesystem::path& file) {
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  // A missing file is the ordinary first run, so it is answered before the checks that report an
  // error.
  if (status.type() == std::filesystem::file_type::not_found) return WindowSettings{};
  const auto rewritten = [&](const std::string& why) {
    return Error{"the settings file " + file.string() + " " + why +
                 "; it is ignored and will be written afresh"};
  };
  if (status.type() != std::filesystem::file_type::regular) {
    return rewritten("is not a regular file");
  }
  std::ifstream in(file, std::ios::binary);
  // One byte beyond the limit is enough to tell a file of exactly 65536 bytes, which is accepted,
  // from a larger one.
  std::string text(kMaxFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) return rewritten("cannot be read");
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxFileBytes) return rewritten("is too large");
  Result<WindowSettings> settings = ParseWindowSettings(text);
  if (!settings) return rewritten("is damaged (" + settings.message() + ")");
  return settings;
}

Status SaveWindowSettings(const std::filesystem::path& file, const WindowSettings& settings) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) {
    return Error{"cannot create " + file.parent_path().string() + ": " + error.message()};
  }
  std::filesystem::path temporary = file;
  // The temporary file lies beside the real one, because a rename cannot cross file systems.
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << FormatWindowSettings(settings);
    // Flushing brings a late failure, such as a full disk, to light before the old file is
    // replaced.
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(temporary, error);
      return Error{"cannot write " + temporary.string()};
    }
  }
  // The stream was closed at the end of its block, so the complete text is in place before it
  // takes the old file's name.
  std::filesystem::rename(temporary, file, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return Error{"cannot replace " + file.string() + ": " + error.message()};
  }
  return Status::Ok();
}

}  // namespace lumora
