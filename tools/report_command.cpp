// The report subcommand of lumora-data.
#include "tools/report_command.h"

#include <ostream>

#include "history/data_commands.h"
#include "history/game.h"
#include "tools/tool_main.h"

namespace lumora {
namespace {

// Declares the options of the report subcommand and runs it once the command line is parsed.
// AddReportCommand binds the options to the fields of a ReportCommand, and RunReportCommand later
// reads the history from its folder and passes its request to MakeReport. The same ReportCommand
// must therefore stay in place from the first call until the parse is done.
constexpr std::string_view kToolName = "lumora-data";
constexpr std::string_view kCommandName = "lumora-data report";

// CLI11 fills a std::optional<std::string> only when the option is given.
void AddTextOption(CLI::App& command, const std::string& name, std::optional<std::string>& value,
                   const std::string& help) {
  command.add_option(name, value, help);
}

}  // namespace

void AddReportCommand(CLI::App& app, ReportCommand& report, const std::string& dataDirHelp) {
  CLI::App* command = app.add_subcommand("report", "Print the figures behind an analysis window");
  // Kept so that the caller can ask after the parse whether this subcommand was named.
  report.command = command;
  // A reference, not a copy: the parse writes through it into the caller's request.
  ReportRequest& r = report.request;
  command->add_option("WINDOW", r.window, ReportWindowNames())->required();
  // The caller puts the default folder into this field before the parse; it stays when the option
  // is missing.
  command->add_option("--data-dir", report.dataDir, dataDirHelp);
  AddTextOption(*command, "--period", r.period,
                "260, 130, 65, 30 or 15 draws back from the newest (default 260); skips also "
                "takes all");
  AddTextOption(*command, "--number", r.number, "The tested number, 1 to 35 (default 1)");
  AddTextOption(*command, "--from", r.from,
                "trend: the date of the first draw, YYYY-MM-DD (default the first draw)");
  AddTextOption(*command, "--to", r.to,
                "frequency-chart: the date of the last draw counted (default the newest)");
  AddTextOption(*command, "--format", r.format,
                "text (aligned columns), csv (RFC 4180) or json (default text)");
  command->footer(
      "A date between two draws takes the draw before it. period applies to frequency,\n"
      "conjunction and skips; number to regression, conjunction, patterns, trend and skips.");
}

int RunReportCommand(const ReportCommand& report, std::ostream& out, std::ostream& err) {
  // The history is read before the request is looked at, so a bad option together with an
  // unreadable history ends with 1, not 2.
  Result<Game> game = ReadGame(report.dataDir);
  if (!game) {
    err << kToolName << ": " << tool::ShownMessage(game.message()) << "\n";
    return tool::kExitFailure;
  }
  const DrawHistory history = HistoryFromGame(std::move(*game));
  // The whole report is built before anything is printed, so a refused request leaves standard
  // output empty.
  const Result<Report> made = MakeReport(history, report.request);
  // The messages quote what was typed: shown with its control characters as "?".
  if (!made) {
    err << kCommandName << ": " << tool::ShownMessage(made.message()) << "\n";
    return tool::kExitUsage;
  }
  // Kept apart from the figures, so that redirected csv or json holds only the report; the exit
  // code stays 0.
  if (!made->notice.empty())
    err << kCommandName << ": " << tool::ShownMessage(made->notice) << "\n";
  out << made->output;  // the tool's end checks that standard output took it
  return tool::kExitOk;
}

}  // namespace lumora
