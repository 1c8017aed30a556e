// The history in SQLite: creation from the built-in history, validation of every row on load,
// one durable transaction per save, and whole replacement for an import.
#include "history/history_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>

#include "history/calendar.h"
#include "history/history_csv.h"
#include "resources/embedded_files.h"

namespace lumora {
namespace {

constexpr int kSchemaVersion = 1;
// Writes the version the file already has: a write that changes nothing.
constexpr const char* kRewriteSchemaVersion = "PRAGMA user_version = 1";
constexpr const char* kHistoryFileName = "history.sqlite3";

// One row per draw, keyed by its 0-based index. The CHECKs keep out what no reader expects:
// a number outside 0..35, a number twice, zeros mixed with numbers.
constexpr const char* kCreateSchema = R"sql(
CREATE TABLE draws (
  draw_index INTEGER PRIMARY KEY CHECK (draw_index BETWEEN 0 AND 32766),
  n1 INTEGER NOT NULL CHECK (n1 BETWEEN 0 AND 35),
  n2 INTEGER NOT NULL CHECK (n2 BETWEEN 0 AND 35),
  n3 INTEGER NOT NULL CHECK (n3 BETWEEN 0 AND 35),
  n4 INTEGER NOT NULL CHECK (n4 BETWEEN 0 AND 35),
  n5 INTEGER NOT NULL CHECK (n5 BETWEEN 0 AND 35),
  CHECK ((n1 = 0 AND n2 = 0 AND n3 = 0 AND n4 = 0 AND n5 = 0) OR
         (n1 > 0 AND n2 > 0 AND n3 > 0 AND n4 > 0 AND n5 > 0 AND
          n1 NOT IN (n2, n3, n4, n5) AND n2 NOT IN (n3, n4, n5) AND n3 NOT IN (n4, n5) AND
          n4 <> n5))
) STRICT;
PRAGMA user_version = 1;
)sql";

constexpr const char* kSelectDraws =
    "SELECT draw_index, n1, n2, n3, n4, n5 FROM draws ORDER BY draw_index";
// 1 when the draws table is STRICT and its five number columns are INTEGER NOT NULL.
constexpr const char* kDrawsTableIsStrict = R"sql(
SELECT (SELECT "strict" FROM pragma_table_list WHERE schema = 'main' AND name = 'draws') = 1
   AND (SELECT count(*) FROM pragma_table_info('draws')
         WHERE name IN ('n1', 'n2', 'n3', 'n4', 'n5') AND type = 'INTEGER' AND "notnull" = 1) = 5
)sql";
constexpr const char* kInsertDraw =
    "INSERT INTO draws (draw_index, n1, n2, n3, n4, n5) VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
constexpr const char* kUpdateDraw =
    "UPDATE draws SET n1 = ?2, n2 = ?3, n3 = ?4, n4 = ?5, n5 = ?6 WHERE draw_index = ?1";

// Write-ahead log with synchronous=FULL: a commit is durable once its frames are synced to the
// log, which costs one fsync per save (a rollback journal needs the journal and the database
// synced, and its directory too, for the same guarantee), and `lumora-data export` or `check`
// can read while the program holds the file open. The first save of a run also syncs the new
// log's header and its directory. When no program has the file open it is complete by itself.
//
// No checkpoint runs during a save (wal_autocheckpoint = 0): one would cost a save two more
// fsyncs. The log is checkpointed when a writer opens the file and when it closes it instead, so
// it holds at most one run's saves (a few pages each) and history.sqlite3 alone is the whole
// history once the program has ended.
constexpr const char* kWriterPragmas =
    "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA wal_autocheckpoint = 0;";
constexpr int kBusyTimeoutMs = 5000;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return rc_ == SQLITE_OK; }
  sqlite3_stmt* get() const { return stmt_; }

  void BindDraw(int index, const Draw& draw) {
    sqlite3_reset(stmt_);
    sqlite3_bind_int(stmt_, 1, index);
    for (int i = 0; i < 5; ++i) sqlite3_bind_int(stmt_, i + 2, draw[static_cast<std::size_t>(i)]);
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

std::string SqliteMessage(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// A file name as a URI path: every byte but letters, digits and "/._~-" percent-encoded, so no
// character of a folder name can add a parameter.
std::string UriPath(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const unsigned char c : std::filesystem::absolute(file).string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '~' || c == '-') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

Result<DbHandle> OpenDatabase(const std::filesystem::path& file, int flags, const char* vfs) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, vfs);
  DbHandle db(raw);
  if (rc != SQLITE_OK) {
    return Error{"Could not open " + file.string() + ": " + SqliteMessage(db.get()) + "."};
  }
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  return db;
}

// The file as SQLite's immutable file: read without locks, without its log, and without
// creating anything beside it. Only right while no log or journal lies beside the file.
Result<DbHandle> OpenImmutable(const std::filesystem::path& file, const char* vfs) {
  sqlite3* raw = nullptr;
  const std::string uri = UriPath(file) + "?immutable=1";
  const int rc = sqlite3_open_v2(uri.c_str(), &raw,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, vfs);
  DbHandle db(raw);
  if (rc != SQLITE_OK) {
    return Error{"Could not open " + file.string() + ": " + SqliteMessage(db.get()) + "."};
  }
  sqlite3_extended_result_codes(db.get(), 1);
  // Read through a memory map: a start reads every page once, and copying them costs more than
  // the reading itself.
  sqlite3_exec(db.get(), "PRAGMA mmap_size = 67108864", nullptr, nullptr, nullptr);
  return db;
}

std::filesystem::path LogFile(const std::filesystem::path& file) { return file.string() + "-wal"; }

// A write-ahead log or a rollback journal beside the file: committed saves may lie there, or a
// writer may have the file open.
bool HasLogOrJournal(const std::filesystem::path& file) {
  std::error_code ignored;
  return std::filesystem::exists(LogFile(file), ignored) ||
         std::filesystem::exists(file.string() + "-journal", ignored);
}

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void RollBackIfOpen(sqlite3* db) {
  if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
}

// Makes a rename or link inside dir survive a power loss.
void SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string Refusal(const std::filesystem::path& file, const std::string& fault) {
  return "The history " + file.string() + " cannot be used: " + fault +
         ". The file was left as it is; repair it, or move it away (with " +
         file.filename().string() +
         "-wal, if there is one) and import the history with "
         "lumora-data import.";
}

// Reads every row and checks it: the schema version, indices from 0 without a gap, each draw
// five different numbers 1..35 or five zeros, 260..32,767 draws.
Result<Game> ReadDraws(sqlite3* db, const std::filesystem::path& file) {
  {
    Statement version(db, "PRAGMA user_version");
    if (!version.ok() || sqlite3_step(version.get()) != SQLITE_ROW) {
      return Error{
          Refusal(file, "it is not a readable SQLite database (" + SqliteMessage(db) + ")")};
    }
    const int found = sqlite3_column_int(version.get(), 0);
    if (found > kSchemaVersion) {
      return Error{Refusal(
          file, "it was written by a newer Lumora (schema version " + std::to_string(found) + ")")};
    }
    if (found != kSchemaVersion) {
      return Error{Refusal(
          file, "it is not a Lumora history (schema version " + std::to_string(found) + ")")};
    }
  }
  // A STRICT table whose number columns are INTEGER NOT NULL holds nothing but whole numbers
  // there, so the rows need no type test of their own (most of the cost of a load).
  bool typesEnforced = false;
  {
    Statement strict(db, kDrawsTableIsStrict);
    typesEnforced = strict.ok() && sqlite3_step(strict.get()) == SQLITE_ROW &&
                    sqlite3_column_int(strict.get(), 0) == 1;
  }
  Statement select(db, kSelectDraws);
  if (!select.ok()) {
    return Error{Refusal(file, "it has no table of draws (" + SqliteMessage(db) + ")")};
  }
  std::vector<Draw> draws;
  draws.reserve(1024);
  sqlite3_stmt* rows = select.get();
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
    const int row = static_cast<int>(draws.size()) + 1;
    const auto where = [row] { return "row " + std::to_string(row); };
    if (row > kMaxDrawCount) {
      return Error{Refusal(file, where() + ": more than " + std::to_string(kMaxDrawCount) +
                                     " draws, the most a history holds")};
    }
    for (int column = 0; !typesEnforced && column < 6; ++column) {
      if (sqlite3_column_type(rows, column) != SQLITE_INTEGER) {
        return Error{Refusal(file, where() + ": column " + sqlite3_column_name(rows, column) +
                                       " does not hold a whole number")};
      }
    }
    const sqlite3_int64 index = sqlite3_column_int64(rows, 0);
    const int expected = row - 1;
    if (index != expected) {
      return Error{Refusal(file, where() + " has draw index " + std::to_string(index) + " where " +
                                     std::to_string(expected) + " was expected: the draw of " +
                                     IsoDate(BuiltInDrawDate(expected)) + " is missing")};
    }
    std::array<sqlite3_int64, 5> values{};
    bool inRange = true;
    Draw draw{};
    for (std::size_t i = 0; i < values.size(); ++i) {
      values[i] = sqlite3_column_int64(rows, static_cast<int>(i) + 1);
      inRange = inRange && values[i] >= 0 && values[i] <= kNumbers;
      draw[i] = static_cast<std::uint8_t>(values[i]);
    }
    if (!inRange || !IsValidDraw(draw)) {
      std::string numbers;
      for (sqlite3_int64 value : values)
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(value);
      return Error{Refusal(file, where() + " (draw index " + std::to_string(index) + ") holds " +
                                     numbers +
                                     ", not five different numbers from 1 to 35 or five zeros")};
    }
    draws.push_back(draw);
  }
  if (rc != SQLITE_DONE) {
    return Error{Refusal(file, "reading row " + std::to_string(draws.size() + 1) + " failed (" +
                                   SqliteMessage(db) + ")")};
  }
  if (static_cast<int>(draws.size()) < kRingSize) {
    return Error{Refusal(file, "it holds " + std::to_string(draws.size()) +
                                   " draws; a history holds at least " +
                                   std::to_string(kRingSize))};
  }
  return BuiltInScheduleGame(std::move(draws));
}

// Reads and checks every row through a connection that cannot write the file. With no log or
// journal beside it, everything committed is in the file itself, and it is read as an immutable
// file: a refused file then leaves its folder exactly as it was (SQLite's ordinary reader would
// leave an empty log and its shared memory there). A log or journal that appeared meanwhile
// means a writer came in between; the file is then read again through SQLite's locks.
Result<Game> ValidateFile(const std::filesystem::path& file, const char* vfs) {
  if (!HasLogOrJournal(file)) {
    Result<DbHandle> db = OpenImmutable(file, vfs);
    if (!db) return Error{db.message()};
    Result<Game> draws = ReadDraws(db->get(), file);
    db->reset();
    if (!HasLogOrJournal(file)) return draws;
  }
  Result<DbHandle> reader = OpenDatabase(file, SQLITE_OPEN_READONLY, vfs);
  if (!reader) return Error{reader.message()};
  return ReadDraws(reader->get(), file);
}

// Moves what the log holds into the file, without waiting for readers.
void Checkpoint(sqlite3* db) {
  sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

// Fills a new, empty database in one transaction.
Status WriteNewHistory(sqlite3* db, const Game& game) {
  const std::vector<Draw>& draws = game.draws;
  if (!Exec(db, "BEGIN IMMEDIATE")) return Error{SqliteMessage(db)};
  bool ok = Exec(db, kCreateSchema);
  if (ok) {
    Statement insert(db, kInsertDraw);
    ok = insert.ok();
    for (std::size_t k = 0; ok && k < draws.size(); ++k) {
      insert.BindDraw(static_cast<int>(k), draws[k]);
      ok = sqlite3_step(insert.get()) == SQLITE_DONE;
    }
  }
  if (ok) ok = Exec(db, "COMMIT");
  if (!ok) {
    std::string message = SqliteMessage(db);
    RollBackIfOpen(db);
    return Error{message};
  }
  return Status::Ok();
}

// Creates the database under a temporary name and links it into place, so that a crash never
// leaves a half-made history.sqlite3 and a history another process created first is kept.
Status CreateHistoryFile(const std::filesystem::path& file, const Game& game, const char* vfs) {
  const std::filesystem::path temp =
      file.string() + ".new." + std::to_string(static_cast<long>(::getpid()));
  std::error_code ignored;
  std::filesystem::remove(temp, ignored);
  Status written = Status::Ok();
  {
    Result<DbHandle> db = OpenDatabase(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    if (!db) return Error{"Could not create " + file.string() + ": " + db.message()};
    if (!Exec(db->get(), kWriterPragmas)) {
      written = Error{SqliteMessage(db->get())};
    } else {
      written = WriteNewHistory(db->get(), game);
    }
    if (written.ok() && sqlite3_close(db->release()) != SQLITE_OK)
      written = Error{"closing failed"};
  }
  if (written.ok() && ::link(temp.c_str(), file.c_str()) != 0 && errno != EEXIST) {
    // A file system without hard links: a plain rename, checked just before.
    if (std::filesystem::exists(file) || ::rename(temp.c_str(), file.c_str()) != 0) {
      written = Error{std::strerror(errno)};
    }
  }
  std::filesystem::remove(temp, ignored);
  if (!written.ok()) {
    return Error{"Could not create " + file.string() + ": " + written.message() + "."};
  }
  SyncDirectory(file.parent_path());
  return Status::Ok();
}

std::string SaveFailure(const std::filesystem::path& file, const std::string& what,
                        const std::string& why) {
  return "Could not save " + what + " to " + file.string() + ": " + why +
         ". Nothing was changed. Check that the file and its folder may be written and that the "
         "disk has room, then save again.";
}

}  // namespace

std::filesystem::path DefaultDataDir() {
  // Relative XDG paths are to be ignored, as the base-directory rules say.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "lumora";
  }
  const char* home = std::getenv("HOME");
  if (!home || home[0] == '\0') {
    if (const passwd* entry = ::getpwuid(::getuid())) home = entry->pw_dir;
  }
  return std::filesystem::path(home ? home : ".") / ".local" / "share" / "lumora";
}

std::filesystem::path HistoryFile(const std::filesystem::path& dataDir) {
  return dataDir / kHistoryFileName;
}

std::filesystem::path BackupFile(const std::filesystem::path& dataDir) {
  return dataDir / (std::string(kHistoryFileName) + ".bak");
}

std::vector<Draw> BuiltInDraws() {
  Result<std::vector<Draw>> draws = ParseHistoryCsv(EmbeddedText("initial_history.csv"));
  assert(draws.ok() && "the built-in history is checked by its test");
  return draws.ok() ? std::move(*draws) : std::vector<Draw>{};
}

Game BuiltInGame() { return BuiltInScheduleGame(BuiltInDraws()); }

Result<HistoryStore> HistoryStore::Open(const std::filesystem::path& dataDir) {
  return Open(dataDir, StoreOptions{});
}

Result<HistoryStore> HistoryStore::Open(const std::filesystem::path& dataDir,
                                        const StoreOptions& options) {
  const std::filesystem::path file = HistoryFile(dataDir);
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    // A log without its database: SQLite would lay its pages over the new history.
    if (std::filesystem::file_size(LogFile(file), error) > 0 && !error) {
      return Error{"The history " + file.string() + " is missing, but its log " +
                   LogFile(file).string() +
                   " is still there and may hold saved draws. Put the history back beside it, or "
                   "move the log away too; then start again."};
    }
    error.clear();
    std::filesystem::create_directories(dataDir, error);
    if (error) {
      return Error{"Could not create the data folder " + dataDir.string() + ": " + error.message() +
                   "."};
    }
    if (Status created = CreateHistoryFile(file, BuiltInGame(), options.vfs); !created) {
      return Error{created.message()};
    }
  }
  // A bad file is never written to: validation cannot write.
  Result<Game> draws = ValidateFile(file, options.vfs);
  if (!draws) return Error{draws.message()};
  if (options.readOnly) {
    // Opening reads nothing yet; a later Load reads what writers have saved since.
    Result<DbHandle> reader = OpenDatabase(file, SQLITE_OPEN_READONLY, options.vfs);
    if (!reader) return Error{reader.message()};
    return HistoryStore(reader->release(), file, std::move(*draws));
  }

  Result<DbHandle> writer = OpenDatabase(file, SQLITE_OPEN_READWRITE, options.vfs);
  if (!writer) return Error{writer.message()};
  // A file that may not be written opens read-only; saves then fail and say why. Switching it
  // to the write-ahead log would fail too, so it stays as it is.
  sqlite3* db = writer->get();
  if (!sqlite3_db_readonly(db, "main")) {
    if (!Exec(db, kWriterPragmas)) {
      return Error{"Could not prepare " + file.string() + " for saving: " + SqliteMessage(db) +
                   "."};
    }
    // What an earlier run left in the log goes into the file. Then the log's header is written
    // and synced, with its folder, by rewriting the schema version it has: the first save pays
    // for none of it. Should this fail, a save fails the same way and says so.
    Checkpoint(db);
    if (!Exec(db, kRewriteSchemaVersion)) RollBackIfOpen(db);
  }
  return HistoryStore(writer->release(), file, std::move(*draws));
}

HistoryStore::HistoryStore(HistoryStore&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      file_(std::move(other.file_)),
      validated_(std::exchange(other.validated_, std::nullopt)) {}

namespace {

// The last connection to close checkpoints the log and removes it; this one may not be the last
// (lumora-data check may be reading), so it checkpoints first.
void CloseStore(sqlite3* db) {
  if (db && !sqlite3_db_readonly(db, "main")) Checkpoint(db);
  sqlite3_close_v2(db);
}

}  // namespace

HistoryStore& HistoryStore::operator=(HistoryStore&& other) noexcept {
  if (this != &other) {
    CloseStore(db_);
    db_ = std::exchange(other.db_, nullptr);
    file_ = std::move(other.file_);
    validated_ = std::exchange(other.validated_, std::nullopt);
  }
  return *this;
}

HistoryStore::~HistoryStore() { CloseStore(db_); }

Result<Game> HistoryStore::Load() {
  if (validated_) {
    Game game = std::move(*validated_);
    validated_.reset();
    return game;
  }
  return ReadDraws(db_, file_);
}

Status HistoryStore::StoreDraw(DrawHistory& history, YearTable& table, int t, const Draw& numbers) {
  if (Status check = CheckDrawToStore(history, t, numbers); !check) return check;
  const bool isNew = t == kYearRows;
  const int index = isNew ? DrawCount(history) : RowToArchiveIndex(history, t);
  const std::string what = "the draw of " + DateText(history, index);

  if (!Exec(db_, "BEGIN IMMEDIATE")) return Error{SaveFailure(file_, what, SqliteMessage(db_))};
  std::string failure;
  {
    Statement write(db_, isNew ? kInsertDraw : kUpdateDraw);
    if (!write.ok()) {
      failure = SqliteMessage(db_);
    } else {
      write.BindDraw(index, numbers);
      if (sqlite3_step(write.get()) != SQLITE_DONE) {
        failure = SqliteMessage(db_);
      } else if (sqlite3_changes(db_) != 1) {
        failure = "the file holds no draw with index " + std::to_string(index);
      }
    }
  }
  if (failure.empty() && !Exec(db_, "COMMIT")) failure = SqliteMessage(db_);
  if (!failure.empty()) {
    RollBackIfOpen(db_);
    return Error{SaveFailure(file_, what, failure)};
  }
  // Committed: memory follows. The checks above are the ones StoreDrawInMemory makes.
  validated_.reset();
  Status stored = StoreDrawInMemory(history, table, t, numbers);
  assert(stored.ok());
  return stored;
}

Status HistoryStore::ReplaceAll(const Game& game) {
  validated_.reset();
  if (Status checked = CheckGame(game); !checked)
    return Error{checked.message() + " Nothing was imported."};
  if (game.schedule != Schedule::BuiltIn) {
    return Error{"This store keeps only histories on the built-in schedule. Nothing was imported."};
  }
  const std::vector<Draw>& draws = game.draws;
  const std::filesystem::path dir = file_.parent_path();
  const std::filesystem::path backup = file_.string() + ".bak";
  const std::filesystem::path backupTemp = backup.string() + ".new";

  // The previous history goes to .bak first, as a consistent copy made by SQLite itself; the
  // rename keeps an older .bak until the new one is complete.
  std::error_code ignored;
  std::filesystem::remove(backupTemp, ignored);
  std::string failure;
  {
    Result<DbHandle> copy =
        OpenDatabase(backupTemp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (!copy) {
      failure = copy.message();
    } else {
      sqlite3_backup* backupJob = sqlite3_backup_init(copy->get(), "main", db_, "main");
      if (!backupJob) {
        failure = SqliteMessage(copy->get());
      } else {
        const int rc = sqlite3_backup_step(backupJob, -1);
        sqlite3_backup_finish(backupJob);
        if (rc != SQLITE_DONE) failure = sqlite3_errstr(rc);
      }
      if (failure.empty() && sqlite3_close(copy->release()) != SQLITE_OK)
        failure = "closing failed";
    }
  }
  if (failure.empty() && ::rename(backupTemp.c_str(), backup.c_str()) != 0) {
    failure = std::strerror(errno);
  }
  if (!failure.empty()) {
    std::filesystem::remove(backupTemp, ignored);
    return Error{"Could not keep the previous history as " + backup.string() + ": " + failure +
                 ". Nothing was imported."};
  }
  SyncDirectory(dir);

  bool ok = Exec(db_, "BEGIN IMMEDIATE") && Exec(db_, "DELETE FROM draws");
  if (ok) {
    Statement insert(db_, kInsertDraw);
    ok = insert.ok();
    for (std::size_t k = 0; ok && k < draws.size(); ++k) {
      insert.BindDraw(static_cast<int>(k), draws[k]);
      ok = sqlite3_step(insert.get()) == SQLITE_DONE;
    }
  }
  if (ok) ok = Exec(db_, "COMMIT");
  if (!ok) {
    failure = SqliteMessage(db_);
    RollBackIfOpen(db_);
    return Error{"Could not replace the history in " + file_.string() + ": " + failure +
                 ". The history is as it was."};
  }
  return Status::Ok();
}

}  // namespace lumora
