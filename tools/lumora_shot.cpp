// lumora-shot: the whole program on the headless backend, driven by a script.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <variant>

#include "platform/headless/headless_driver.h"
#include "platform/headless/shot_script.h"
#include "shell/program.h"
#include "tools/tool_main.h"

namespace {

// Starts the program without a display and lets a script operate it. RunLumoraShot settles the
// clock and opens the script first, then starts the Program and gives its desktop to a
// HeadlessDriver, through which RunShotScript carries out the commands. The exit code is that of
// the script run, unless an earlier step fails.
constexpr const char* kToolName = "lumora-shot";

int RunLumoraShot(int argc, char** argv) {
  using namespace lumora;
  CLI::App cli{"Runs Lumora without a display and feeds it the commands of a script.", kToolName};
  std::string dataDir;
  std::string clockText;
  std::string scriptPath;
  cli.add_option("--data-dir", dataDir, "keep the history in DIR/history.sqlite3")
      ->type_name("DIR");
  cli.add_option("--clock", clockText, "fix the time of day, so random tickets repeat")
      ->type_name("HH:MM:SS.CC");
  cli.add_option("script", scriptPath, "the script, or - for standard input")
      ->required()
      ->type_name("SCRIPT|-");
  tool::SetUpCommandLine(cli, kToolName);
  // A usage error is a script error as far as the exit code goes: both are 2.
  static_assert(tool::kExitUsage == kShotExitScriptError);
  if (const std::optional<int> done = tool::ParseCommandLine(cli, argc, argv)) return *done;

  // Stays the system's time of day unless --clock is given. With --clock 12:30:00.00 every call
  // returns 12:30:00.00, however long the script runs.
  Clock clock = SystemTimeOfDay;
  if (!clockText.empty()) {
    const std::optional<TimeOfDay> fixed = ParseClock(clockText);
    if (!fixed) {
      std::cerr << kToolName << ": --clock " << ShownText(clockText)
                << ": expected a time of day as HH:MM:SS.CC, for example 12:30:00.00\n";
      return kShotExitScriptError;
    }
    // The time is copied into the lambda, because fixed is gone at the end of this block while the
    // clock is used later.
    clock = [time = *fixed] { return time; };
  }

  // Declared outside the block because script refers to it until the run ends; with - it stays
  // unopened.
  std::ifstream scriptFile;
  if (scriptPath != "-") {
    const auto cannotRead = [&](const std::string& why) {
      std::cerr << kToolName << ": Could not read the script "
                << ShownText(scriptPath, kMaxShownPath) << ": " << why << ".\n";
      return kShotExitFailed;
    };
    // With the error_code overload a path that cannot be examined gives false instead of an
    // exception, and the open below then reports the problem.
    std::error_code error;
    // A folder opens as a file would and fails only when it is read.
    if (std::filesystem::is_directory(scriptPath, error)) return cannotRead("it is a folder");
    // Cleared so that an old error is not taken for the cause; if the open fails without setting
    // errno, the general text is used.
    errno = 0;
    scriptFile.open(scriptPath);
    if (!scriptFile) return cannotRead(errno != 0 ? std::strerror(errno) : "it cannot be opened");
  }
  std::istream& script = scriptPath == "-" ? std::cin : scriptFile;

  // Comes after the script is open, so an unreadable script ends the run before the program
  // starts.
  auto started =
      Program::Start({dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir), clock});
  if (auto* error = std::get_if<StartError>(&started)) {
    std::cerr << kToolName << ": " << tool::ShownMessage(error->message) << '\n';
    return kShotExitFailed;
  }
  Program& program = *std::get<std::unique_ptr<Program>>(started);
  // The driver and its lambda use the Program owned by started. Being declared later, the driver
  // is destroyed first.
  HeadlessDriver driver(program.desktop(), [&program] { return ProgramState(program.app()); });
  return RunShotScript(script, driver, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  return lumora::tool::RunTool(kToolName, [&] { return RunLumoraShot(argc, argv); });
}
