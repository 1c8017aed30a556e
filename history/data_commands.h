// What lumora-data does, as functions: export the history as CSV, check it, import a CSV file.
// The tool only parses its command line and prints; tests call these directly.
#pragma once

#include <filesystem>
#include <string>

#include "base/result.h"
#include "history/game.h"
#include "history/results_file.h"

namespace lumora {

// The game of dataDir, read only, or the built-in one when the program has not created a history
// there yet. Nothing is written.
Result<Game> ReadGame(const std::filesystem::path& dataDir);

enum class ExportFormat : std::uint8_t {
  Canonical,  // index,date,n1..n5
  Published,  // date,n1..n5, as a lottery publishes results
};

// The history of dataDir as CSV, every draw with its date. A data folder without a history yet
// gives the built-in history, which the program would create there; nothing is written.
Result<std::string> ExportHistory(const std::filesystem::path& dataDir,
                                  ExportFormat format = ExportFormat::Canonical);

// Validates the history of dataDir and describes it: file, draws, first and last date,
// placeholders. Nothing is written.
Result<std::string> CheckHistory(const std::filesystem::path& dataDir);

enum class ImportMode : std::uint8_t {
  Replace,  // replace the history
  DryRun,   // only say what would be imported
};

// Reads a results file whole, and only when every line is good replaces the history of dataDir
// with it in one transaction, keeping the previous one as history.sqlite3.bak. Takes the data
// lock, so it is refused while the program runs on dataDir. Returns what was done (or, for a
// dry run, what would be), with the warnings.
Result<std::string> ImportHistory(const std::filesystem::path& file,
                                  const std::filesystem::path& dataDir,
                                  const ImportOptions& options = {},
                                  ImportMode mode = ImportMode::Replace);

}  // namespace lumora
