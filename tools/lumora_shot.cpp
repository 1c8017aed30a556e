// lumora-shot: the whole program on the headless backend, driven by a script.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <variant>

#include "platform/headless/headless_driver.h"
#include "platform/headless/shot_script.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  using namespace lumora;
  CLI::App cli{"Runs Lumora without a display and feeds it the commands of a script.",
               "lumora-shot"};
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
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help is a success; any other mistake on the command line is a usage error.
    const int shown = cli.exit(e);
    return shown == 0 ? kShotExitOk : kShotExitScriptError;
  }

  Clock clock = SystemTimeOfDay;
  if (!clockText.empty()) {
    const std::optional<TimeOfDay> fixed = ParseClock(clockText);
    if (!fixed) {
      std::cerr << "lumora-shot: --clock " << clockText
                << ": expected a time of day as HH:MM:SS.CC, for example 12:30:00.00\n";
      return kShotExitScriptError;
    }
    clock = [time = *fixed] { return time; };
  }

  std::ifstream scriptFile;
  if (scriptPath != "-") {
    scriptFile.open(scriptPath);
    if (!scriptFile) {
      std::cerr << "lumora-shot: cannot read the script " << scriptPath << '\n';
      return kShotExitFailed;
    }
  }
  std::istream& script = scriptPath == "-" ? std::cin : scriptFile;

  auto started =
      Program::Start({dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir), clock});
  if (auto* error = std::get_if<StartError>(&started)) {
    std::cerr << "lumora-shot: " << error->message << '\n';
    return kShotExitFailed;
  }
  Program& program = *std::get<std::unique_ptr<Program>>(started);
  HeadlessDriver driver(program.desktop(), [&program] { return ProgramState(program.app()); });
  return RunShotScript(script, driver, std::cout, std::cerr);
}
