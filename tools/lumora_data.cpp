// lumora-data: the draw history outside the program. export writes it as CSV, check validates
// it, import replaces it with a CSV file, all or nothing.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <string>

#include "base/output_file.h"
#include "history/data_commands.h"
#include "history/history_store.h"
#include "tools/tool_main.h"

namespace {

constexpr const char* kToolName = "lumora-data";

int Fail(const std::string& message) {
  std::cerr << kToolName << ": " << lumora::tool::ShownMessage(message) << "\n";
  return lumora::tool::kExitFailure;
}

int RunLumoraData(int argc, char** argv) {
  CLI::App app{"lumora-data: export, check or import the Lumora draw history.", kToolName};
  app.require_subcommand(1);
  std::string dataDir = lumora::DefaultDataDir().string();
  const std::string dataDirHelp =
      "Folder of the history (history.sqlite3); default " + lumora::DefaultDataDir().string();

  CLI::App* exportCommand = app.add_subcommand("export", "Write the history as CSV");
  std::string outputFile;
  exportCommand->add_option("--data-dir", dataDir, dataDirHelp);
  exportCommand->add_option("-o,--output", outputFile,
                            "CSV file to write (default: standard output)");

  CLI::App* importCommand =
      app.add_subcommand("import", "Replace the history with a CSV file, all or nothing");
  importCommand->footer(
      "FILE is either what export writes (header index,date,n1,n2,n3,n4,n5) or results as a\n"
      "lottery publishes them: one draw a line, a date (YYYY-MM-DD or MM/DD/YYYY) and five\n"
      "numbers, separated by commas, semicolons, tabs or blanks, an optional header line, in\n"
      "any order, every draw from Friday October 11, 1991 on without a gap. Five zeros stand\n"
      "for a draw whose numbers are unknown. The previous history is kept as\n"
      "history.sqlite3.bak. Refused while Lumora runs on the same data folder.");
  std::string inputFile;
  importCommand->add_option("FILE", inputFile, "CSV file to import")->required();
  importCommand->add_option("--data-dir", dataDir, dataDirHelp);

  CLI::App* checkCommand = app.add_subcommand("check", "Validate the history and print a summary");
  checkCommand->add_option("--data-dir", dataDir, dataDirHelp);

  // --help and --version end with 0, a usage error with 2, every refusal below with 1.
  lumora::tool::SetUpCommandLine(app, kToolName);
  if (const std::optional<int> done = lumora::tool::ParseCommandLine(app, argc, argv)) return *done;

  if (*exportCommand) {
    lumora::Result<std::string> csv = lumora::ExportHistory(dataDir);
    if (!csv) return Fail(csv.message());
    if (outputFile.empty()) {
      std::cout << *csv;
      return lumora::tool::kExitOk;
    }
    if (lumora::Status written = lumora::WriteOutputFile(outputFile, *csv); !written) {
      return Fail(written.message());
    }
    return lumora::tool::kExitOk;
  }
  if (*importCommand) {
    lumora::Result<std::string> report = lumora::ImportHistory(inputFile, dataDir);
    if (!report) return Fail(report.message());
    std::cout << *report;
    return lumora::tool::kExitOk;
  }
  lumora::Result<std::string> summary = lumora::CheckHistory(dataDir);
  if (!summary) return Fail(summary.message());
  std::cout << *summary;
  return lumora::tool::kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  return lumora::tool::RunTool(kToolName, [&] { return RunLumoraData(argc, argv); });
}
