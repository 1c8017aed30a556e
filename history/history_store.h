// The history on disk: one SQLite database, history.sqlite3, created from the built-in
// history on first start, validated whole on every load (its structure and every draw's
// checksum), written one transaction per save; read-only where it cannot be written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "history/draw_history.h"
#include "history/game.h"

struct sqlite3;

namespace lumora {

// $XDG_DATA_HOME/lumora, or ~/.local/share/lumora.
std::filesystem::path DefaultDataDir();
std::filesystem::path HistoryFile(const std::filesystem::path& dataDir);
// Where ReplaceAll keeps the previous history: history.sqlite3.bak beside it.
std::filesystem::path BackupFile(const std::filesystem::path& dataDir);

// Whether dataDir holds a history file (or anything of that name, which Open then judges).
// Refuses a folder in which only the history's log is left, as Open does: the log may hold
// saved draws that a new history would hide.
Result<bool> HistoryExists(const std::filesystem::path& dataDir);

// The checksum stored with each draw: of its index, its date (a day number, calendar.h) and
// its five numbers in stored order. A change of any of them changes it.
std::int64_t DrawChecksum(int index, int day, const Draw& draw);

// The built-in sample history (1,053 draws), parsed from the embedded CSV.
std::vector<Draw> BuiltInDraws();
// The built-in game: those draws on the built-in schedule's dates.
Game BuiltInGame();

// How a store opens its file. The defaults are what the program uses.
struct StoreOptions {
  // Opens the file read-only (lumora-data export and check): the history loads and every save
  // fails, as it does on a file the user may not write.
  bool readOnly = false;
  // The SQLite VFS to open the file through; null for SQLite's default. Tests pass one that
  // fails writes on demand.
  const char* vfs = nullptr;
};

class HistoryStore {
 public:
  // Opens dataDir/history.sqlite3, creating the directory and the database from the built-in
  // history when there is none. A file that fails validation, is not a regular file or comes
  // from a newer Lumora is refused and left unchanged. A store of the first schema version is
  // upgraded in place, its previous file kept as history.sqlite3.bak. On read-only storage, or
  // when the disk is full, the history opens read-only (ReadOnlyReason says why) and the start
  // leaves no file behind that it made.
  static Result<HistoryStore> Open(const std::filesystem::path& dataDir);
  static Result<HistoryStore> Open(const std::filesystem::path& dataDir,
                                   const StoreOptions& options);
  HistoryStore(HistoryStore&&) noexcept;
  HistoryStore& operator=(HistoryStore&&) noexcept;
  ~HistoryStore();

  // The game: every draw in index order with its date, and its draw days, validated as Open
  // validates them. The first Load after Open hands over what Open read; later ones read the
  // file again.
  Result<Game> Load();

  // Persists a draw for year-table row t (261 new, 1..260 a correction) in one transaction,
  // then changes memory. On any failure disk and memory are as they were.
  Status StoreDraw(DrawHistory& history, YearTable& table, int t, const Draw& numbers);

  // Replaces the whole history in one transaction, keeping the previous file as .bak. A game
  // CheckGame refuses is refused whole.
  Status ReplaceAll(const Game& game);

  const std::filesystem::path& File() const { return file_; }

  // Empty when saves may be written; otherwise why every save and import is refused
  // ("the disk was full when Lumora started").
  const std::string& ReadOnlyReason() const { return readOnly_; }

 private:
  HistoryStore(sqlite3* db, std::filesystem::path file, Game validated, std::string readOnly,
               const char* vfs)
      : db_(db),
        file_(std::move(file)),
        validated_(std::move(validated)),
        readOnly_(std::move(readOnly)),
        vfs_(vfs) {}
  sqlite3* db_ = nullptr;  // null for a store opened read-only because it could not be written
  std::filesystem::path file_;
  std::optional<Game> validated_;  // what Open read, until the first Load
  std::string readOnly_;
  const char* vfs_ = nullptr;
};

}  // namespace lumora
