// lumora-window-harness: the desktop program exactly as tools/lumora.cpp starts it (display
// check, lock, history, raise socket, window), on a data
// directory of the benchmark's own, reporting on a file descriptor what the benchmark needs
// to know from inside: each present, and the buttons of the active window when it changes.
//
//   lumora-window-harness DATA_DIR REPORT_FD
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <variant>

#include "platform/bitmap.h"
#include "platform/sdl/display_check.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/window_settings.h"
#include "shell/program.h"

namespace {

void Report(int fd, const std::string& line) {
  const std::string text = line + "\n";
  [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lumora;
  if (argc != 3) {
    std::cerr << "usage: lumora-window-harness DATA_DIR REPORT_FD\n";
    return 2;
  }
  const int fd = std::atoi(argv[2]);
  if (const Status display = CheckDisplay(); !display) {
    std::cerr << display.message() << '\n';
    return 1;
  }
  auto started = Program::Start({argv[1], SystemTimeOfDay});
  if (auto* error = std::get_if<StartError>(&started)) {
    std::cerr << "lumora-window-harness: " << error->message << '\n';
    return 1;
  }
  Program& program = *std::get<std::unique_ptr<Program>>(started);
  Desktop& desktop = program.desktop();
  Result<RaiseListener> raise = RaiseListener::Listen(argv[1]);
  SdlOptions window;
  window.raise = raise ? &*raise : nullptr;
  window.icon = &ResourceBitmap("LU").pixels;
  window.settingsFile = DefaultSettingsFile();
  std::string caption;
  window.onPresent = [&](Rect shown) {
    Report(fd, "present " + std::to_string(shown.Width()) + "x" + std::to_string(shown.Height()));
    const Window* active = desktop.Active();
    if (active == nullptr || active->Caption() == caption) return;
    caption = active->Caption();
    for (const Window::Button& button : active->Buttons()) {
      const Rect r = desktop.ButtonOnScreen(button.id).value_or(Rect{});
      Report(fd, "button " + std::to_string(button.id) + " " + std::to_string(r.left) + " " +
                     std::to_string(r.top) + " " + std::to_string(r.right) + " " +
                     std::to_string(r.bottom));
    }
  };
  return RunSdl(desktop, window, std::cerr);
}
