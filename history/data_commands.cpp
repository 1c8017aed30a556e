// The export, check and import commands of lumora-data.
#include "history/data_commands.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "history/calendar.h"
#include "history/data_lock.h"
#include "history/history_csv.h"
#include "history/history_store.h"

namespace lumora {
namespace {

// Far above the largest history (32,767 lines of about 30 characters) and still cheap to read.
constexpr std::uintmax_t kMaxImportBytes = 64u << 20;

// The game of dataDir, or the built-in one when the program has not created a history there.
Result<Game> ReadHistory(const std::filesystem::path& dataDir, bool& builtIn) {
  builtIn = !std::filesystem::exists(HistoryFile(dataDir));
  if (builtIn) return BuiltInGame();
  StoreOptions options;
  options.readOnly = true;
  Result<HistoryStore> store = HistoryStore::Open(dataDir, options);
  if (!store) return Error{store.message()};
  return store->Load();
}

std::string DayText(const Game& game, int k) {
  const Date date = DateOfDay(game.dates[static_cast<std::size_t>(k)]);
  return std::string(FormatDateText(date).view()) + " (" + IsoDate(date) + ")";
}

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

Result<std::string> ExportHistory(const std::filesystem::path& dataDir) {
  bool builtIn = false;
  Result<Game> game = ReadHistory(dataDir, builtIn);
  if (!game) return Error{game.message()};
  return FormatHistoryCsv(game->draws);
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

Result<std::string> ImportHistory(const std::filesystem::path& csvFile,
                                  const std::filesystem::path& dataDir) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(csvFile, error);
  if (error) return Error{"Could not read " + csvFile.string() + ": " + error.message() + "."};
  if (size > kMaxImportBytes) {
    return Error{csvFile.string() + " is too large (" + std::to_string(size) +
                 " bytes) to be a history of at most 32767 draws. Nothing was imported."};
  }
  // Exactly the bytes its size promised: a file that is still being written is refused, not
  // imported in part (and not read past the limit).
  std::ifstream in(csvFile, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.gcount() != static_cast<std::streamsize>(text.size()) ||
      in.peek() != std::ifstream::traits_type::eof()) {
    return Error{"Could not read " + csvFile.string() +
                 " whole (did it change while it was read?). Nothing was imported."};
  }

  Result<std::vector<Draw>> draws = ParseHistoryCsv(text);
  if (!draws) {
    return Error{csvFile.string() + " " + draws.message() + ". Nothing was imported."};
  }
  Result<DataLock> lock = DataLock::Acquire(dataDir);
  if (!lock) return Error{lock.message() + " Nothing was imported."};
  Result<HistoryStore> store = HistoryStore::Open(dataDir);
  if (!store) return Error{store.message() + " Nothing was imported."};
  const Game game = BuiltInScheduleGame(*draws);
  if (Status replaced = store->ReplaceAll(game); !replaced) return Error{replaced.message()};

  std::string report = "Imported " + std::to_string(draws->size()) + " draws from " +
                       csvFile.string() + " into " + store->File().string() + ".\n";
  report += Summary(game);
  report += "The previous history is kept as " + BackupFile(dataDir).string() + ".\n";
  return report;
}

}  // namespace lumora
