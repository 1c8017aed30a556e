// The report subcommand of lumora-data: its options on the command line and its run.
#pragma once

#include <CLI/CLI.hpp>
#include <iosfwd>
#include <string>

#include "analyses/figure_report.h"

namespace lumora {

struct ReportCommand {
  CLI::App* command = nullptr;
  ReportRequest request;
  std::string dataDir;
};

// Adds `report WINDOW [--data-dir DIR] [--period P] [--number N] [--from DATE] [--to DATE]
// [--format F]` to the tool. The options are kept as given and checked by MakeReport, so
// every message names the allowed values.
void AddReportCommand(CLI::App& app, ReportCommand& report, const std::string& dataDirHelp);

// Loads the history of the data folder and prints the table; a notice goes to `err`. Exit code
// 0, 1 when the history cannot be read, 2 (a usage error) for a bad option or date.
int RunReportCommand(const ReportCommand& report, std::ostream& out, std::ostream& err);

}  // namespace lumora
