// lumora in a web page: the whole program on the browser backend, its history in the browser's
// storage. The page calls the exported functions below; main only opens the storage.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include "history/data_commands.h"
#include "platform/headless/headless_driver.h"
#include "platform/headless/shot_script.h"
#include "platform/web/browser_storage.h"
#include "platform/web/web_backend.h"
#include "shell/program.h"

namespace {

using namespace lumora;

constexpr const char* kImportDir = "/import";  // where the page puts a file to import

std::unique_ptr<Program> program;
Clock programClock = SystemTimeOfDay;

// A string the page takes over and frees.
char* ForPage(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

void AfterInput() {
  if (program && program->desktop().Finished()) {
    StopWeb();
    program.reset();
    ShowPageMessage("Lumora has ended. Reload the page to start it again.");
  }
}

bool StartProgram() {
  auto started = Program::Start({kBrowserDataDir, programClock});
  if (auto* error = std::get_if<StartError>(&started)) {
    ShowPageMessage("Lumora cannot start: " + error->message);
    return false;
  }
  program = std::move(std::get<std::unique_ptr<Program>>(started));
  RunWeb(program->desktop(), AfterInput);
  return true;
}


}  // namespace

extern "C" {

// After the storage is open. `clock` fixes the time of day (HH:MM:SS.CC) when not empty: the
// page's ?clock= does so for the tests and the screenshot, as lumora-shot's --clock does.
void lumora_web_start(const char* clock) {
  if (const std::optional<TimeOfDay> fixed = ParseClock(clock)) {
    programClock = [time = *fixed] { return time; };
  }
  StartProgram();
}

// Runs a lumora-shot script against the program on the page; `shot` files land in the page's
// file system. Returns "CODE\n" followed by what the script printed and its errors.
char* lumora_web_shot(const char* script) {
  if (!program) return ForPage("1\nLumora is not running\n");
  HeadlessDriver driver(program->desktop(), [] { return ProgramState(program->app()); });
  std::istringstream in(script);
  std::ostringstream out;
  const int code = RunShotScript(in, driver, out, out);
  RequestWebFrame();
  AfterInput();
  return ForPage(std::to_string(code) + "\n" + out.str());
}

// A file the page was given (dropped on it or chosen) dropped on the program's screen, as the
// desktop window does with a file from the file manager: the main window asks, and imports it as
// lumora-data import does. The page put it in kImportDir under its own name, which the
// program's messages then show as the user knows it.
char* lumora_web_drop(const char* fileName) {
  if (!program) return ForPage("");
  std::error_code ignored;
  std::filesystem::current_path(kImportDir, ignored);
  program->desktop().DropFile(fileName);
  program->desktop().Update();
  RequestWebFrame();
  AfterInput();
  return ForPage("");
}

// The history as canonical CSV, or "" when it cannot be read.
char* lumora_web_export() {
  Result<std::string> csv = ExportHistory(kBrowserDataDir);
  return ForPage(csv ? *csv : std::string());
}

// Where button `id` is on the screen, as "left top right bottom", or "" when no window shows
// it: for the page's tests of clicks on a scaled canvas.
char* lumora_web_button(const char* id) {
  if (!program) return ForPage("");
  const std::optional<Rect> button = program->desktop().ButtonOnScreen(std::atoi(id));
  if (!button) return ForPage("");
  return ForPage(std::to_string(button->left) + ' ' + std::to_string(button->top) + ' ' +
                 std::to_string(button->right) + ' ' + std::to_string(button->bottom));
}

}  // extern "C"

int main() {
  OpenBrowserStorage();
  return 0;
}
