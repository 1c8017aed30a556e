// lumora-data: the draw history outside the program. export writes it as CSV, check validates
// it, import replaces it with a results file, all or nothing, report prints the figures of a
// window.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <string>

#include "base/output_file.h"
#include "history/data_commands.h"
#include "history/history_store.h"
#include "history/results_file.h"
#include "tools/report_command.h"
#include "tools/tool_main.h"

namespace {

// Turns one command line into one operation on the draw history. RunLumoraData binds the options
// of the subcommands to local variables, parses, and then takes the branch of the subcommand that
// was named. ExportHistory, ImportHistory, CheckHistory and RunReportCommand do the work, and a
// failed Result or Status of the first three ends in Fail. main wraps the run in RunTool, which
// catches exceptions and checks at the end that standard output took the text.
constexpr const char* kToolName = "lumora-data";

// Writes to standard error, which keeps error lines out of a CSV redirected from standard output.
// Returns the code so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
  std::cerr << kToolName << ": " << lumora::tool::ShownMessage(message) << "\n";
  return lumora::tool::kExitFailure;
}

int RunLumoraData(int argc, char** argv) {
  CLI::App app{"lumora-data: export, check, import or report on the Lumora draw history.",
               kToolName};
  // Exactly one subcommand: none or two are usage errors. The branches after the parse rely on
  // this, and so does the sharing of dataDir by export, import and check.
  app.require_subcommand(1);
  // Set before the parse: CLI11 leaves a bound variable alone when its option is not given, so
  // this default stays.
  std::string dataDir = lumora::DefaultDataDir().string();
  const std::string dataDirHelp =
      "Folder of the history (history.sqlite3); default " + lumora::DefaultDataDir().string();

  CLI::App* exportCommand = app.add_subcommand("export", "Write the history as CSV");
  std::string outputFile;
  exportCommand->add_option("--data-dir", dataDir, dataDirHelp);
  exportCommand->add_option("-o,--output", outputFile,
                            "CSV file to write (default: standard output)");
  // IsMember compares case-sensitively: --format Published is a usage error and ends with 2.
  std::string exportFormat = "canonical";
  exportCommand
      ->add_option("--format", exportFormat,
                   "Canonical (index,date,n1..n5, the default) or published (date,n1..n5)")
      ->check(CLI::IsMember({"canonical", "published"}));

  CLI::App* importCommand =
      app.add_subcommand("import", "Replace the history with a results file, all or nothing");
  importCommand->footer(
      "FILE holds the results of a 5-of-35 game as a lottery or a result site publishes them:\n"
      "CSV (quoted or not) or text separated by semicolons, tabs or blanks, in UTF-8 or UTF-16\n"
      "with a byte-order mark, title lines and a header or none, extra columns, the five\n"
      "numbers apart or in one field (03-11-17-25-33), newest or oldest first. Dates as\n"
      "YYYY-MM-DD, YYYY/MM/DD, MM/DD/YYYY, DD/MM/YYYY, DD.MM.YYYY, DD-Mon-YYYY or Month D, YYYY,\n"
      "with or without a time. It needs 260 to 32767 draws with increasing dates; five zeros\n"
      "stand for a draw whose numbers are unknown. Days without a draw between draw days are\n"
      "reported as warnings. The previous history is kept as history.sqlite3.bak. Refused\n"
      "while Lumora runs on the same data folder.");
  std::string inputFile;
  importCommand->add_option("FILE", inputFile, "Results file to import")->required();
  importCommand->add_option("--data-dir", dataDir, dataDirHelp);
  std::string columns;
  importCommand->add_option("--columns", columns,
                            "The file's columns in order, like date,n1,n2,n3,n4,n5 or "
                            "draw,date,numbers,bonus (- or any other name skips a column)");
  std::string dateOrder;
  importCommand->add_option("--date-order", dateOrder,
                            "Day first, dmy (07/01/2009 is January 7), or month first, mdy "
                            "(July 1), when the file does not show it");
  std::string drawDays;
  importCommand->add_option("--draw-days", drawDays,
                            "Weekdays of the game's draws, like mon,wed,sat (default: the "
                            "weekdays of its newest eight weeks)");
  bool dryRun = false;
  importCommand->add_flag("--dry-run", dryRun, "Show what would be imported, write nothing");
  bool allowFuture = false;
  importCommand->add_flag("--allow-future", allowFuture,
                          "Accept dates after today (a simulated history)");

  CLI::App* checkCommand = app.add_subcommand("check", "Validate the history and print a summary");
  checkCommand->add_option("--data-dir", dataDir, dataDirHelp);

  lumora::ReportCommand reportCommand;
  // report binds its --data-dir to this field, not to the shared dataDir. The default must be
  // copied before the parse; later it would overwrite the folder the user gave.
  reportCommand.dataDir = dataDir;
  lumora::AddReportCommand(app, reportCommand, dataDirHelp);

  // --help and --version end with 0, a usage error with 2, every refusal below with 1.
  lumora::tool::SetUpCommandLine(app, kToolName);
  if (const std::optional<int> done = lumora::tool::ParseCommandLine(app, argc, argv)) return *done;

  // The code of RunReportCommand is passed on as it is, so this branch can also end with 2, when
  // MakeReport refuses the request.
  if (reportCommand.command->parsed()) {
    return lumora::RunReportCommand(reportCommand, std::cout, std::cerr);
  }

  if (*exportCommand) {
    // The CSV is complete in memory before anything is written, so a failed export does not reach
    // the output file.
    lumora::Result<std::string> csv = lumora::ExportHistory(
        dataDir, exportFormat == "published" ? lumora::ExportFormat::Published
                                             : lumora::ExportFormat::Canonical);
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
    // An option left out keeps the default of ImportOptions. The three text options are converted
    // before ImportHistory is called, so one that cannot be converted ends the run with 1 before
    // the import begins.
    lumora::ImportOptions options;
    options.allowFuture = allowFuture;
    if (!columns.empty()) {
      lumora::Result<lumora::ColumnLayout> layout = lumora::ParseColumnsOption(columns);
      if (!layout) return Fail(layout.message());
      options.columns = *layout;
    }
    if (!dateOrder.empty()) {
      lumora::Result<lumora::DateOrder> order = lumora::ParseDateOrderOption(dateOrder);
      if (!order) return Fail(order.message());
      options.dateOrder = *order;
    }
    if (!drawDays.empty()) {
      lumora::Result<lumora::WeekdaySet> days = lumora::ParseDrawDaysOption(drawDays);
      if (!days) return Fail(days.message());
      options.drawDays = *days;
    }
    // A dry run takes the same path with the same options and differs only in the mode; the report
    // is printed either way.
    lumora::Result<std::string> report =
        lumora::ImportHistory(inputFile, dataDir, options,
                              dryRun ? lumora::ImportMode::DryRun : lumora::ImportMode::Replace);
    if (!report) return Fail(report.message());
    std::cout << *report;
    return lumora::tool::kExitOk;
  }
  // Only check is left here: the parse let one subcommand through, and the other three have
  // returned.
  lumora::Result<std::string> summary = lumora::CheckHistory(dataDir);
  if (!summary) return Fail(summary.message());
  std::cout << *summary;
  return lumora::tool::kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  return lumora::tool::RunTool(kToolName, [&] { return RunLumoraData(argc, argv); });
}
