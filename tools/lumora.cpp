// lumora: the analyser on the desktop. One instance per data directory; without a display it
// says so and ends before it touches the history.
#include <CLI/CLI.hpp>
#include <iostream>
#include <variant>

#include "platform/bitmap.h"
#include "platform/sdl/display_check.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/window_settings.h"
#include "shell/program.h"
#include "tools/tool_main.h"

namespace {

constexpr const char* kToolName = "lumora";

int RunLumora(int argc, char** argv) {
  using namespace lumora;
  CLI::App cli{
      "Lumora 'Vantle 5' Lottery Analyzer: the draw history of a pick-5-of-35 lottery "
      "game, studied in ten windows.",
      kToolName};
  cli.footer("The history is kept in " + HistoryFile(DefaultDataDir()).string() +
             " (the folder follows XDG_DATA_HOME). lumora-data imports, exports and checks it.");
  tool::SetUpCommandLine(cli, kToolName);
  if (const std::optional<int> done = tool::ParseCommandLine(cli, argc, argv)) return *done;

  // Before the lock and the history: a program nobody can see must not hold them.
  if (const Status display = CheckDisplay(); !display) {
    std::cerr << display.message() << '\n';
    return tool::kExitFailure;
  }
  auto started = Program::Start({DefaultDataDir(), SystemTimeOfDay});
  if (auto* error = std::get_if<StartError>(&started)) {
    // A second start while the program runs ends silently: the user already has it open.
    // It is brought to the front instead.
    if (error->failure == StartFailure::DataInUse) {
      [[maybe_unused]] const Status asked = AskToRaise(DefaultDataDir());
      return tool::kExitOk;
    }
    std::cerr << kToolName << ": " << tool::ShownMessage(error->message) << '\n';
    return tool::kExitFailure;
  }
  Program& program = *std::get<std::unique_ptr<Program>>(started);
  if (const std::string notice = program.StartNotice(); !notice.empty()) {
    std::cerr << kToolName << ": " << notice << '\n';
  }
  // Without the socket the program runs on; a second start then only ends.
  Result<RaiseListener> raise = RaiseListener::Listen(DefaultDataDir());
  SdlOptions window;
  window.appName = kToolName;
  window.raise = raise ? &*raise : nullptr;
  window.icon = &ResourceBitmap("LU").pixels;
  window.settingsFile = DefaultSettingsFile();
  return RunSdl(program.desktop(), window, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  return lumora::tool::RunTool(kToolName, [&] { return RunLumora(argc, argv); });
}
