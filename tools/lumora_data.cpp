// lumora-data: the draw history outside the program. export writes it as CSV, check validates
// it, import replaces it with a CSV file, all or nothing, report prints the figures of a window.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "history/data_commands.h"
#include "history/history_store.h"
#include "tools/report_command.h"

namespace {

constexpr int kExitFailure = 1;

// Writes the whole text under a temporary name and renames it into place, so a failed export
// never leaves half a file where a good one was.
bool WriteFile(const std::filesystem::path& file, const std::string& text, std::string& failure) {
  const std::filesystem::path temp = file.string() + ".tmp." + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      failure = "Could not write " + temp.string() + ".";
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temp, file, error);
  if (error) {
    failure = "Could not write " + file.string() + ": " + error.message() + ".";
    std::filesystem::remove(temp, error);
    return false;
  }
  return true;
}

int Fail(const std::string& message) {
  std::cerr << "lumora-data: " << message << "\n";
  return kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"lumora-data: export, check, import or report on the Lumora draw history."};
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

  lumora::ReportCommand report;
  report.dataDir = dataDir;
  lumora::AddReportCommand(app, report, dataDirHelp);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help ends with 0; every usage error, like every refusal, with 1; report's with 2.
    if (app.exit(error) == 0) return 0;
    return report.command->parsed() ? lumora::kReportExitUsage : kExitFailure;
  }

  if (report.command->parsed()) return lumora::RunReportCommand(report, std::cout, std::cerr);

  if (*exportCommand) {
    lumora::Result<std::string> csv = lumora::ExportHistory(dataDir);
    if (!csv) return Fail(csv.message());
    if (outputFile.empty()) {
      std::cout << *csv;
      std::cout.flush();
      return std::cout ? 0 : Fail("Could not write to standard output.");
    }
    std::string failure;
    if (!WriteFile(outputFile, *csv, failure)) return Fail(failure);
    return 0;
  }
  if (*importCommand) {
    lumora::Result<std::string> report = lumora::ImportHistory(inputFile, dataDir);
    if (!report) return Fail(report.message());
    std::cout << *report;
    return 0;
  }
  lumora::Result<std::string> summary = lumora::CheckHistory(dataDir);
  if (!summary) return Fail(summary.message());
  std::cout << *summary;
  return 0;
}
