// What the main of every tool shares: the command line with --help and --version, the exit
// codes, the check of standard output, and a last catch so that no exception ends a tool.
#pragma once

#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "base/output_file.h"
#include "base/text.h"
#include "resources/embedded_files.h"

namespace lumora::tool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // refused or failed; the message says why
inline constexpr int kExitUsage = 2;    // the command line is wrong; the usage is printed

// A message of a lower layer as a tool prints it: it may quote outside text (SQLite's errors
// quote the database), so its control characters show as "?"; it is never cut.
inline std::string ShownMessage(std::string_view message) {
  return ShownText(message, message.size());
}

// Gives the tool --version and makes a usage error print what is wrong and the usage.
inline void SetUpCommandLine(CLI::App& app, std::string_view toolName) {
  app.set_version_flag("--version", std::string(toolName) + " " + std::string(ProgramVersion()),
                       "Print the version and exit");
  app.failure_message([toolName = std::string(toolName)](const CLI::App* app, const CLI::Error& e) {
    return toolName + ": " + ShownMessage(e.what()) + "\n\n" + app->help();
  });
}

// Parses the command line. nullopt to go on; otherwise the run is over (--help and --version
// printed, or a usage error shown) with the exit code returned.
inline std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? kExitOk : kExitUsage;
  }
  return std::nullopt;
}

// Runs the tool and returns its exit code: a failed write to standard output turns success
// into kExitFailure, and an exception that reached this far is a fault of the tool, reported
// as such instead of aborting.
template <typename Body>
int RunTool(std::string_view toolName, Body&& body) {
  int code = kExitFailure;
  try {
    code = body();
  } catch (const std::exception& e) {
    std::cerr << toolName << ": internal error, please report it: " << ShownMessage(e.what())
              << '\n';
    return kExitFailure;
  } catch (...) {
    std::cerr << toolName << ": internal error, please report it\n";
    return kExitFailure;
  }
  // A run that failed has said why already; one that succeeded fails now if its output was lost.
  if (const Status written = FinishStandardOutput(); !written && code == kExitOk) {
    std::cerr << toolName << ": " << written.message() << '\n';
    code = kExitFailure;
  }
  return code;
}

}  // namespace lumora::tool
