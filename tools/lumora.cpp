// lumora: the analyser on the desktop. No command line; one instance per data directory.
#include <iostream>
#include <variant>

#include "platform/bitmap.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/window_settings.h"
#include "shell/program.h"

namespace {
constexpr int kExitOk = 0;
constexpr int kExitCannotStart = 1;
}  // namespace

int main() {
  using namespace lumora;
  auto started = Program::Start({DefaultDataDir(), SystemTimeOfDay});
  if (auto* error = std::get_if<StartError>(&started)) {
    // A second start while the program runs ends silently: the user already has it open.
    // It is brought to the front instead.
    if (error->failure == StartFailure::DataInUse) {
      [[maybe_unused]] const Status asked = AskToRaise(DefaultDataDir());
      return kExitOk;
    }
    std::cerr << "lumora: " << error->message << '\n';
    return kExitCannotStart;
  }
  Program& program = *std::get<std::unique_ptr<Program>>(started);
  // Without the socket the program runs on; a second start then only ends.
  Result<RaiseListener> raise = RaiseListener::Listen(DefaultDataDir());
  SdlOptions window;
  window.raise = raise ? &*raise : nullptr;
  window.icon = &ResourceBitmap("LU").pixels;
  window.settingsFile = DefaultSettingsFile();
  return RunSdl(program.desktop(), window, std::cerr);
}
