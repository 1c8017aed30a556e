// The export, check and import commands of lumora-data.
#include "history/data_commands.h"

#include <sstream>
#include <vector>

#include "history/calendar.h"
#include "history/data_lock.h"
#include "history/history_csv.h"
#include "history/history_store.h"
#include "history/results_import.h"

namespace lumora {
namespace {

// The game of dataDir, or the built-in one when the program has not created a history there.
Result<Game> ReadHistory(const std::filesystem::path& dataDir, bool& builtIn) {
  // HistoryExists can fail by itself, and that error is returned before builtIn is set, so callers
  // may read builtIn only after a success.
  Result<bool> exists = HistoryExists(dataDir);
  if (!exists) return Error{exists.message()};
  builtIn = !*exists;
  if (builtIn) return BuiltInGame();
  // The callers of this function hold no DataLock, in contrast to ImportHistory, so the store is
  // opened read only.
  StoreOptions options;
  options.readOnly = true;
  Result<HistoryStore> store = HistoryStore::Open(dataDir, options);
  if (!store) return Error{store.message()};
  return store->Load();
}

// k must be an index into game.dates. The day comes from the stored dates and not from a schedule,
// so a game with dates of its own shows those.
std::string DayText(const Game& game, int k) {
  const Date date = DateOfDay(game.dates[static_cast<std::size_t>(k)]);
  return std::string(FormatDateText(date).view()) + " (" + IsoDate(date) + ")";
}

// Needs at least one draw, because the first and last dates are read without a test for an empty
// game.
std::string Summary(const Game& game) {
  const std::vector<Draw>& draws = game.draws;
  const int count = static_cast<int>(draws.size());
  std::vector<int> placeholders;
  for (int k = 0; k < count; ++k) {
    if (IsPlaceholder(draws[static_cast<std::size_t>(k)])) placeholders.push_back(k);
  }
  std::ostringstream out;
  out << "draws: " << count << " (index 0 to " << count - 1 << ")\n";
  out << "first: " << DayText(game, 0) << "\n";
  out << "last: " << DayText(game, count - 1) << "\n";
  out << "placeholders: " << placeholders.size();
  for (std::size_t i = 0; i < placeholders.size(); ++i) {
    // The first index opens the parenthesis and later ones follow a comma: placeholders at 3 and 7
    // print as "2 (index 3, 7)". With none, the line ends after the 0 and no parenthesis is
    // closed.
    out << (i == 0 ? " (index " : ", ") << placeholders[i];
  }
  out << (placeholders.empty() ? "\n" : ")\n");
  return out.str();
}

}  // namespace

Result<Game> ReadGame(const std::filesystem::path& dataDir) {
  bool builtIn = false;
  return ReadHistory(dataDir, builtIn);
}

Result<std::string> ExportHistory(const std::filesystem::path& dataDir, ExportFormat format) {
  bool builtIn = false;
  Result<Game> game = ReadHistory(dataDir, builtIn);
  if (!game) return Error{game.message()};
  return format == ExportFormat::Published ? FormatPublishedCsv(*game) : FormatGameCsv(*game);
}

Result<std::string> CheckHistory(const std::filesystem::path& dataDir) {
  bool builtIn = false;
  Result<Game> game = ReadHistory(dataDir, builtIn);
  if (!game) return Error{game.message()};
  std::string text = "file: " + HistoryFile(dataDir).string();
  text += builtIn ? " (not created yet: the built-in sample history, which the program writes "
                    "there when it first starts)\n"
                  : "\n";
  text += Summary(*game);
  text += "The history is valid.\n";
  return text;
}

// The file is planned before dataDir is touched, so a refused file or a dry run returns without
// taking the lock or opening the store.
Result<std::string> ImportHistory(const std::filesystem::path& file,
                                  const std::filesystem::path& dataDir,
                                  const ImportOptions& options, ImportMode mode) {
  Result<ImportPlan> plan = PlanImport(file, options);
  if (!plan) return Error{plan.message() + " Nothing was imported."};
  if (mode == ImportMode::DryRun) {
    return "Would import " + std::to_string(plan->DrawCount()) + " draws from " + file.string() +
           " (a dry run: nothing was written).\n" + PlanSummary(*plan);
  }
  // Taken before the store is opened and kept until the function returns. Being declared before
  // the store, the lock is destroyed after it, so it still holds while the store closes.
  Result<DataLock> lock = DataLock::Acquire(dataDir);
  if (!lock) return Error{lock.message() + " Nothing was imported."};
  Result<HistoryStore> store = HistoryStore::Open(dataDir);
  if (!store) return Error{store.message() + " Nothing was imported."};
  // The earlier failures add that nothing was imported; this message is passed on as PerformImport
  // worded it.
  if (Status replaced = PerformImport(*store, *plan); !replaced) return Error{replaced.message()};

  std::string report = "Imported " + std::to_string(plan->DrawCount()) + " draws from " +
                       file.string() + " into " + store->File().string() + ".\n";
  report += PlanSummary(*plan);
  report += "The previous history is kept as " + BackupFile(dataDir).string() + ".\n";
  return report;
}

}  // namespace lumora
