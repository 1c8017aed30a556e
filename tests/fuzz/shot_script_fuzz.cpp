// The lumora-shot script language on any bytes, run against the whole program on the headless
// backend (the built-in history, a fixed clock, saves kept in memory): it never crashes, and
// what it prints about bad lines quotes no control character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

#include "history/game.h"
#include "history/history_store.h"
#include "platform/desktop.h"
#include "platform/headless/headless_driver.h"
#include "platform/headless/shot_script.h"
#include "shell/app.h"
#include "shell/platform_resources.h"
#include "shell/program.h"

namespace {

using namespace lumora;

// Text a terminal shows as it stands: printable lines.
bool IsShowable(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\n') || byte == 0x7f) return false;
  }
  return true;
}

// The lines worth running: a `shot` would write a file wherever the input names one, and a
// `drop` would read one.
std::string ScriptWithoutShots(std::string_view text) {
  std::string script;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    const Result<std::optional<ShotCommand>> parsed = ParseShotLine(line);
    if (!parsed && !IsShowable(parsed.message())) std::abort();
    if (parsed && *parsed &&
        (std::holds_alternative<shot::Shot>(**parsed) ||
         std::holds_alternative<shot::Drop>(**parsed))) {
      continue;
    }
    script.append(line).push_back('\n');
  }
  return script;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)ParseClock(text);
  (void)ParseKeyName(text);
  const std::string script = ScriptWithoutShots(text);

  static const DrawHistory history = [] {
    GivePlatformItsResources();
    return HistoryFromGame(BuiltInGame());
  }();
  // The windows go before the application object they point into.
  auto desktop = std::make_unique<Desktop>();
  auto app = std::make_unique<App>(*desktop, history, nullptr, [] {
    return TimeOfDay{12, 0, 0, 0};
  });
  app->Start();
  desktop->Update();
  {
    HeadlessDriver driver(*desktop, [&app] { return ProgramState(*app); });
    std::istringstream in(script);
    std::ostringstream out, err;
    RunShotScript(in, driver, out, err);
    if (!IsShowable(err.str())) std::abort();
  }
  desktop.reset();
  app.reset();
  return 0;
}
