// The history in SQLite: creation from the built-in history, validation of the file and every
// row on load, the upgrade of a store of the first schema version, one durable transaction per
// save, whole replacement for an import, and read-only opening where nothing can be written.
#include "history/history_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "base/text.h"
#include "history/calendar.h"
#include "history/history_csv.h"
#include "history/store_files.h"
#include "resources/embedded_files.h"

namespace lumora {
namespace {

// 1: the draws alone, dated by the built-in schedule. 2: every draw with its date and checksum,
// and the game's schedule and draw days.
constexpr int kFirstSchemaVersion = 1;
constexpr int kSchemaVersion = 2;
// Writes the version the file already has: a write that changes nothing.
constexpr const char* kRewriteSchemaVersion = "PRAGMA user_version = 2";
constexpr const char* kHistoryFileName = "history.sqlite3";

// One row per draw, keyed by its 0-based index, with its date as YYYY-MM-DD and the checksum of
// the row (DrawChecksum). The CHECKs keep out what no reader expects: a number outside 0..35, a
// number twice, zeros mixed with numbers, a date that is no day. One row of game settings: how
// the next draw's date follows, and the draw days (bit w for weekday w, Sunday bit 0).
constexpr const char* kCreateSchema = R"sql(
CREATE TABLE draws (
  draw_index INTEGER PRIMARY KEY CHECK (draw_index BETWEEN 0 AND 32766),
  draw_date TEXT NOT NULL CHECK (length(draw_date) = 10 AND date(draw_date) IS draw_date),
  n1 INTEGER NOT NULL CHECK (n1 BETWEEN 0 AND 35),
  n2 INTEGER NOT NULL CHECK (n2 BETWEEN 0 AND 35),
  n3 INTEGER NOT NULL CHECK (n3 BETWEEN 0 AND 35),
  n4 INTEGER NOT NULL CHECK (n4 BETWEEN 0 AND 35),
  n5 INTEGER NOT NULL CHECK (n5 BETWEEN 0 AND 35),
  checksum INTEGER NOT NULL,
  CHECK ((n1 = 0 AND n2 = 0 AND n3 = 0 AND n4 = 0 AND n5 = 0) OR
         (n1 > 0 AND n2 > 0 AND n3 > 0 AND n4 > 0 AND n5 > 0 AND
          n1 NOT IN (n2, n3, n4, n5) AND n2 NOT IN (n3, n4, n5) AND n3 NOT IN (n4, n5) AND
          n4 <> n5))
) STRICT;
CREATE TABLE game (
  game_row INTEGER PRIMARY KEY CHECK (game_row = 1),
  schedule TEXT NOT NULL CHECK (schedule IN ('built-in', 'draw-days')),
  draw_days INTEGER NOT NULL CHECK (draw_days BETWEEN 0 AND 127),
  checksum INTEGER NOT NULL
) STRICT;
PRAGMA user_version = 2;
)sql";

constexpr const char* kSelectDraws =
    "SELECT draw_index, draw_date, n1, n2, n3, n4, n5, checksum FROM draws ORDER BY draw_index";
constexpr const char* kSelectFirstVersionDraws =
    "SELECT draw_index, n1, n2, n3, n4, n5 FROM draws ORDER BY draw_index";
constexpr const char* kSelectGame =
    "SELECT schedule, draw_days, checksum, (SELECT count(*) FROM game) FROM game";
// 1 when the draws table is STRICT and its columns have the types and NOT NULL of the schema.
constexpr const char* kDrawsTableIsStrict = R"sql(
SELECT (SELECT "strict" FROM pragma_table_list WHERE schema = 'main' AND name = 'draws') = 1
   AND (SELECT count(*) FROM pragma_table_info('draws') WHERE "notnull" = 1 AND
          ((name IN ('n1', 'n2', 'n3', 'n4', 'n5', 'checksum') AND type = 'INTEGER') OR
           (name = 'draw_date' AND type = 'TEXT'))) = ?1
)sql";
constexpr int kStrictColumns = 7;
constexpr int kFirstVersionStrictColumns = 5;
constexpr const char* kInsertDraw =
    "INSERT INTO draws (draw_index, draw_date, n1, n2, n3, n4, n5, checksum) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
// The date is matched, not written: a correction never moves a draw.
constexpr const char* kUpdateDraw =
    "UPDATE draws SET n1 = ?3, n2 = ?4, n3 = ?5, n4 = ?6, n5 = ?7, checksum = ?8 "
    "WHERE draw_index = ?1 AND draw_date = ?2";
constexpr const char* kWriteGame =
    "INSERT OR REPLACE INTO game (game_row, schedule, draw_days, checksum) VALUES (1, ?1, ?2, ?3)";
constexpr const char* kBuiltInScheduleName = "built-in";
constexpr const char* kDrawDaysScheduleName = "draw-days";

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
// The writes at open that only probe for room, and every write after them.
constexpr const char* kProbeUnsynced = "PRAGMA synchronous = OFF";
constexpr const char* kSynced = "PRAGMA synchronous = FULL";
constexpr int kBusyTimeoutMs = 5000;

// Why a store that Open could not make writable is read-only.
constexpr const char* kReadOnlyStorage = "it is on read-only storage";
constexpr const char* kFileNotWritable = "the file may not be written";
constexpr const char* kFolderNotWritable = "its folder may not be written";
constexpr const char* kDiskFull = "the disk was full when Lumora started";
constexpr const char* kOpenedForReading = "it was opened for reading only";

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// FNV-1a over the low `bytes` bytes of value, least significant first. Each step is a bijection
// of the state for a given byte, so any change of one input byte changes the result.
std::uint64_t Fnv(std::uint64_t hash, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    hash = (hash ^ ((value >> (8 * i)) & 0xFF)) * kFnvPrime;
  }
  return hash;
}

std::int64_t GameChecksum(Schedule schedule, WeekdaySet drawDays) {
  std::uint64_t hash = Fnv(kFnvOffset, 'G', 1);  // never the checksum of a draw's bytes
  hash = Fnv(hash, static_cast<std::uint64_t>(schedule), 1);
  return static_cast<std::int64_t>(Fnv(hash, drawDays, 1));
}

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

  void BindDraw(int index, int day, const Draw& draw) {
    sqlite3_reset(stmt_);
    const std::string date = IsoDate(DateOfDay(day));
    sqlite3_bind_int(stmt_, 1, index);
    sqlite3_bind_text(stmt_, 2, date.c_str(), static_cast<int>(date.size()), SQLITE_TRANSIENT);
    for (int i = 0; i < 5; ++i) sqlite3_bind_int(stmt_, i + 3, draw[static_cast<std::size_t>(i)]);
    sqlite3_bind_int64(stmt_, 8, DrawChecksum(index, day, draw));
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

// SQLite's text of the last error, as a message may quote it.
std::string SqliteMessage(sqlite3* db) {
  return db ? ShownText(sqlite3_errmsg(db)) : std::string("out of memory");
}

// The last error of db was the disk (or the user's quota) running full.
bool DiskWasFull(sqlite3* db) {
  if ((sqlite3_extended_errcode(db) & 0xFF) == SQLITE_FULL) return true;
  const int cause = sqlite3_system_errno(db);
  return cause == ENOSPC || cause == EDQUOT;
}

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
    return Error{"Could not open " + ShownPath(file) + ": " + SqliteMessage(db.get()) + "."};
  }
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  return db;
}

// The file as SQLite's immutable file: read without locks, without its log, and without
// creating anything beside it. Only right while no log that holds frames, or journal, lies
// beside the file.
Result<DbHandle> OpenImmutable(const std::filesystem::path& file, const char* vfs) {
  sqlite3* raw = nullptr;
  const std::string uri = UriPath(file) + "?immutable=1";
  const int rc = sqlite3_open_v2(uri.c_str(), &raw,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, vfs);
  DbHandle db(raw);
  if (rc != SQLITE_OK) {
    return Error{"Could not open " + ShownPath(file) + ": " + SqliteMessage(db.get()) + "."};
  }
  sqlite3_extended_result_codes(db.get(), 1);
  // Read through a memory map: a start reads every page once, and copying them costs more than
  // the reading itself.
  sqlite3_exec(db.get(), "PRAGMA mmap_size = 67108864", nullptr, nullptr, nullptr);
  return db;
}

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void RollBackIfOpen(sqlite3* db) {
  if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
}

std::string Refusal(const std::filesystem::path& file, const std::string& fault) {
  return "The history " + ShownPath(file) + " cannot be used: " + fault +
         ". The file was left as it is; repair it, or move it away (with " +
         ShownPath(file.filename()) +
         "-wal, if there is one) and import the history with "
         "lumora-data import.";
}

std::string DayText(int day) { return IsoDate(DateOfDay(day)); }

// A read that failed for a reason outside the file (the disk, the system, another program
// holding it): nothing says the file is bad, so the message does not say so either.
bool FailedOutsideTheFile(sqlite3* db) {
  const int code = sqlite3_extended_errcode(db) & 0xFF;
  return code == SQLITE_IOERR || code == SQLITE_CANTOPEN || code == SQLITE_BUSY ||
         code == SQLITE_LOCKED || code == SQLITE_NOMEM || code == SQLITE_FULL ||
         code == SQLITE_PERM || code == SQLITE_AUTH;
}

// The refusal of a file that could not be read: a bad file, or a read that failed.
std::string ReadFailure(sqlite3* db, const std::filesystem::path& file, const std::string& fault) {
  if (FailedOutsideTheFile(db)) {
    return "Could not read the history " + ShownPath(file) + ": " + SqliteMessage(db) +
           ". The file was left as it is; try again once the cause is gone.";
  }
  return Refusal(file, fault + " (" + SqliteMessage(db) + ")");
}

struct StoredHistory {
  Game game;
  int version = kSchemaVersion;
};

// The schema version of the file, once SQLite has checked its structure.
Result<int> ReadVersion(sqlite3* db, const std::filesystem::path& file) {
  int found = 0;
  {
    Statement version(db, "PRAGMA user_version");
    if (!version.ok() || sqlite3_step(version.get()) != SQLITE_ROW) {
      return Error{ReadFailure(db, file, "it is not a readable SQLite database")};
    }
    found = sqlite3_column_int(version.get(), 0);
  }
  if (found > kSchemaVersion) {
    return Error{"The history " + ShownPath(file) +
                 " was written by a newer version of Lumora (schema version " +
                 std::to_string(found) + "; this version reads versions up to " +
                 std::to_string(kSchemaVersion) +
                 "). It was left as it is: use it with that newer version of Lumora."};
  }
  if (found < kFirstSchemaVersion) {
    return Error{
        Refusal(file, "it is not a Lumora history (schema version " + std::to_string(found) + ")")};
  }
  // Every page of the file, its free list and its indexes, as SQLite itself finds them: a
  // damaged page is refused here, before a later save would fail on it.
  Statement check(db, "PRAGMA quick_check(1)");
  if (!check.ok() || sqlite3_step(check.get()) != SQLITE_ROW) {
    return Error{ReadFailure(db, file, "its structure cannot be checked")};
  }
  const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  if (verdict == nullptr || std::strcmp(verdict, "ok") != 0) {
    return Error{Refusal(file, "its structure is damaged (SQLite finds: " +
                                   ShownText(verdict ? verdict : "nothing") + ")")};
  }
  return found;
}

// A STRICT table whose columns have the schema's types holds nothing else there, so the rows
// need no type test of their own (most of the cost of a load).
bool TypesEnforced(sqlite3* db, int version) {
  Statement strict(db, kDrawsTableIsStrict);
  if (!strict.ok()) return false;
  sqlite3_bind_int(strict.get(), 1,
                   version == kFirstSchemaVersion ? kFirstVersionStrictColumns : kStrictColumns);
  return sqlite3_step(strict.get()) == SQLITE_ROW && sqlite3_column_int(strict.get(), 0) == 1;
}

// The game row of a store of the current version: its schedule and draw days.
Status ReadGameRow(sqlite3* db, const std::filesystem::path& file, Game& game) {
  Statement select(db, kSelectGame);
  if (!select.ok()) {
    return Error{Refusal(file, "it has no game settings (" + SqliteMessage(db) + ")")};
  }
  if (sqlite3_step(select.get()) != SQLITE_ROW) {
    return Error{Refusal(file, "its row of game settings is missing")};
  }
  sqlite3_stmt* row = select.get();
  const char* schedule = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
  const sqlite3_int64 days = sqlite3_column_int64(row, 1);
  if (sqlite3_column_int64(row, 3) != 1) {
    return Error{Refusal(file, "it holds more than one row of game settings")};
  }
  if (schedule != nullptr && std::strcmp(schedule, kBuiltInScheduleName) == 0 && days == 0) {
    game.schedule = Schedule::BuiltIn;
  } else if (schedule != nullptr && std::strcmp(schedule, kDrawDaysScheduleName) == 0 && days > 0 &&
             days <= kEveryWeekday) {
    game.schedule = Schedule::DrawDays;
  } else {
    return Error{Refusal(file, "its game settings name no schedule of draws it knows")};
  }
  game.drawDays = static_cast<WeekdaySet>(days);
  if (sqlite3_column_type(row, 2) != SQLITE_INTEGER ||
      sqlite3_column_int64(row, 2) != GameChecksum(game.schedule, game.drawDays)) {
    return Error{Refusal(file,
                         "its game settings do not match their checksum (a byte of the file "
                         "was changed)")};
  }
  return Status::Ok();
}

// Reads every row and checks it: indices from 0 without a gap, each draw five different numbers
// 1..35 or five zeros, 260..32,767 draws, and for the current version each date a real day
// later than the one before (the built-in schedule's own for the built-in game) and each row's
// checksum.
Result<StoredHistory> ReadDraws(sqlite3* db, const std::filesystem::path& file) {
  Result<int> version = ReadVersion(db, file);
  if (!version) return Error{version.message()};
  const bool dated = *version == kSchemaVersion;
  StoredHistory stored;
  stored.version = *version;
  Game& game = stored.game;
  if (dated) {
    if (Status settings = ReadGameRow(db, file, game); !settings) return Error{settings.message()};
  }
  const bool typesEnforced = TypesEnforced(db, *version);
  Statement select(db, dated ? kSelectDraws : kSelectFirstVersionDraws);
  if (!select.ok()) {
    return Error{Refusal(file, "it has no table of draws (" + SqliteMessage(db) + ")")};
  }
  // Columns of the number n1 and of the checksum in either version's select.
  const int firstNumber = dated ? 2 : 1;
  const int columns = dated ? 8 : 6;
  std::vector<Draw>& draws = game.draws;
  std::vector<std::int32_t>& dates = game.dates;
  draws.reserve(1024);
  dates.reserve(1024);
  sqlite3_stmt* rows = select.get();
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
    const int row = static_cast<int>(draws.size()) + 1;
    const auto where = [row] { return "row " + std::to_string(row); };
    if (row > kMaxDrawCount) {
      return Error{Refusal(file, where() + ": more than " + std::to_string(kMaxDrawCount) +
                                     " draws, the most a history holds")};
    }
    for (int column = 0; !typesEnforced && column < columns; ++column) {
      const int wanted = dated && column == 1 ? SQLITE_TEXT : SQLITE_INTEGER;
      if (sqlite3_column_type(rows, column) != wanted) {
        return Error{Refusal(file, where() + ": column " +
                                       ShownText(sqlite3_column_name(rows, column)) +
                                       (wanted == SQLITE_TEXT ? " does not hold a text"
                                                              : " does not hold a whole number"))};
      }
    }
    const sqlite3_int64 index = sqlite3_column_int64(rows, 0);
    const int expected = row - 1;
    if (index != expected) {
      return Error{Refusal(file, where() + " has draw index " + std::to_string(index) + " where " +
                                     std::to_string(expected) + " was expected: draw " +
                                     std::to_string(expected) + " is missing")};
    }
    int day = BuiltInDrawDay(expected);
    if (dated) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
      const std::string_view date(text ? text : "",
                                  static_cast<std::size_t>(sqlite3_column_bytes(rows, 1)));
      const std::optional<int> parsed = DayOfIsoDate(date);
      if (!parsed) {
        return Error{Refusal(file, where() + " (draw index " + std::to_string(index) +
                                       ") has the date \"" + ShownText(date) +
                                       "\", not a day written YYYY-MM-DD")};
      }
      day = *parsed;
    }
    std::array<sqlite3_int64, 5> values{};
    bool inRange = true;
    Draw draw{};
    for (std::size_t i = 0; i < values.size(); ++i) {
      values[i] = sqlite3_column_int64(rows, static_cast<int>(i) + firstNumber);
      inRange = inRange && values[i] >= 0 && values[i] <= kNumbers;
      draw[i] = static_cast<std::uint8_t>(values[i]);
    }
    const auto named = [&] {
      return where() + " (draw index " + std::to_string(index) + ", " + DayText(day) + ")";
    };
    if (!inRange || !IsValidDraw(draw)) {
      std::string numbers;
      for (sqlite3_int64 value : values)
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(value);
      return Error{Refusal(file, named() + " holds " + numbers +
                                     ", not five different numbers from 1 to 35 or five zeros")};
    }
    if (dated && sqlite3_column_int64(rows, 7) != DrawChecksum(expected, day, draw)) {
      return Error{Refusal(file, named() + " does not match its checksum: a byte of the file was "
                                           "changed, and the draw it holds cannot be trusted")};
    }
    if (!dates.empty() && day <= dates.back()) {
      return Error{Refusal(file, named() + " is not later than the draw before it (" +
                                     DayText(dates.back()) +
                                     "): the dates of a history strictly increase")};
    }
    if (game.schedule == Schedule::BuiltIn && day != BuiltInDrawDay(expected)) {
      return Error{Refusal(file, named() + " is not on the built-in schedule, which dates it " +
                                     DayText(BuiltInDrawDay(expected)))};
    }
    draws.push_back(draw);
    dates.push_back(day);
  }
  if (rc != SQLITE_DONE) {
    return Error{
        ReadFailure(db, file, "reading row " + std::to_string(draws.size() + 1) + " failed")};
  }
  if (static_cast<int>(draws.size()) < kRingSize) {
    return Error{Refusal(file, "it holds " + std::to_string(draws.size()) +
                                   " draws; a history holds at least " +
                                   std::to_string(kRingSize))};
  }
  if (!dated) {
    game.schedule = Schedule::BuiltIn;
    game.drawDays = 0;
  }
  return stored;
}

// Reads and checks every row through a connection that cannot write the file, once the file is
// known to be a regular one (SQLite would wait forever on a named pipe). With no log that holds
// frames and no journal beside it, everything committed is in the file itself, and it is read
// as an immutable file: a refused file then leaves its folder exactly as it was (SQLite's
// ordinary reader would leave an empty log and its shared memory there), and an empty log or a
// broken shared memory that an interrupted start left is no obstacle. A log or journal that
// appeared meanwhile means a writer came in between; the file is then read again through
// SQLite's locks.
Result<StoredHistory> ValidateFile(const std::filesystem::path& file, const char* vfs) {
  if (Status regular = CheckRegularFile(file); !regular) {
    return Error{Refusal(file, regular.message())};
  }
  if (!HasLogOrJournal(file)) {
    Result<DbHandle> db = OpenImmutable(file, vfs);
    if (!db) return Error{db.message()};
    Result<StoredHistory> stored = ReadDraws(db->get(), file);
    db->reset();
    if (!HasLogOrJournal(file)) return stored;
  }
  Result<DbHandle> reader = OpenDatabase(file, SQLITE_OPEN_READONLY, vfs);
  if (!reader) return Error{reader.message()};
  return ReadDraws(reader->get(), file);
}

// Moves what the log holds into the file, without waiting for readers.
void Checkpoint(sqlite3* db) {
  sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

// Writes every draw of the game and its settings row, inside the caller's transaction, into
// tables of the current schema.
bool WriteGame(sqlite3* db, const Game& game) {
  {
    Statement insert(db, kInsertDraw);
    if (!insert.ok()) return false;
    for (std::size_t k = 0; k < game.draws.size(); ++k) {
      insert.BindDraw(static_cast<int>(k), game.dates[k], game.draws[k]);
      if (sqlite3_step(insert.get()) != SQLITE_DONE) return false;
    }
  }
  Statement settings(db, kWriteGame);
  if (!settings.ok()) return false;
  const bool builtIn = game.schedule == Schedule::BuiltIn;
  sqlite3_bind_text(settings.get(), 1, builtIn ? kBuiltInScheduleName : kDrawDaysScheduleName, -1,
                    SQLITE_STATIC);
  sqlite3_bind_int(settings.get(), 2, builtIn ? 0 : game.drawDays);
  sqlite3_bind_int64(settings.get(), 3,
                     GameChecksum(game.schedule, builtIn ? WeekdaySet{0} : game.drawDays));
  return sqlite3_step(settings.get()) == SQLITE_DONE;
}

// Runs `body` in one transaction; on any failure rolls back and returns SQLite's message.
template <typename Body>
Status InTransaction(sqlite3* db, Body body) {
  const bool ok = Exec(db, "BEGIN IMMEDIATE") && body() && Exec(db, "COMMIT");
  if (ok) return Status::Ok();
  std::string message = SqliteMessage(db);
  RollBackIfOpen(db);
  return Error{message};
}

// Creates the database under a temporary name and links it into place, so that a crash never
// leaves a half-made history.sqlite3 and a history another process created first is kept.
// `placed` tells whether the file in place is the one made here.
Status CreateHistoryFile(const std::filesystem::path& file, const Game& game, const char* vfs,
                         bool& placed) {
  placed = false;
  const std::filesystem::path temp =
      file.string() + ".new." + std::to_string(static_cast<long>(::getpid()));
  const auto removeTemp = [&temp] {
    std::error_code ignored;
    for (const std::filesystem::path& made :
         {temp, LogFile(temp), SharedMemoryFile(temp), JournalFile(temp)}) {
      std::filesystem::remove(made, ignored);
    }
  };
  removeTemp();
  Status written = Status::Ok();
  {
    Result<DbHandle> db = OpenDatabase(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    if (!db) {
      removeTemp();
      return Error{"Could not create " + ShownPath(file) + ": " + db.message()};
    }
    sqlite3* handle = db->get();
    if (!Exec(handle, kWriterPragmas)) {
      written = Error{SqliteMessage(handle)};
    } else {
      written = InTransaction(
          handle, [&] { return Exec(handle, kCreateSchema) && WriteGame(handle, game); });
    }
    if (written.ok() && sqlite3_close(db->release()) != SQLITE_OK)
      written = Error{"closing failed"};
  }
  if (written.ok()) {
    if (::link(temp.c_str(), file.c_str()) == 0) {
      placed = true;
    } else if (errno != EEXIST) {
      // A file system without hard links: a plain rename, checked just before.
      if (NameExists(file) || ::rename(temp.c_str(), file.c_str()) != 0) {
        written = Error{std::strerror(errno)};
      } else {
        placed = true;
      }
    }
  }
  removeTemp();
  if (!written.ok()) {
    return Error{"Could not create " + ShownPath(file) + ": " + written.message() + "."};
  }
  SyncDirectory(file.parent_path());
  return Status::Ok();
}

// The previous history as FILE.bak: a consistent copy of the open history made by SQLite itself
// under a temporary name first, renamed into place only once the change it guards has been
// committed, so that a failed change leaves no copy and an older .bak stays until then.
std::filesystem::path BackupCopy(const std::filesystem::path& file) {
  return file.string() + ".bak.new";
}

void DropBackupCopy(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(BackupCopy(file), ignored);
  std::filesystem::remove(JournalFile(BackupCopy(file)), ignored);
}

Status MakeBackupCopy(sqlite3* db, const std::filesystem::path& file, const char* vfs,
                      bool* diskFull = nullptr) {
  const std::filesystem::path copyFile = BackupCopy(file);
  DropBackupCopy(file);
  std::string failure;
  {
    Result<DbHandle> copy = OpenDatabase(copyFile, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    if (!copy) {
      failure = copy.message();
    } else {
      sqlite3_backup* backupJob = sqlite3_backup_init(copy->get(), "main", db, "main");
      if (!backupJob) {
        failure = SqliteMessage(copy->get());
      } else {
        const int rc = sqlite3_backup_step(backupJob, -1);
        sqlite3_backup_finish(backupJob);
        if (rc != SQLITE_DONE) failure = sqlite3_errstr(rc);
        if (diskFull) *diskFull = (rc & 0xFF) == SQLITE_FULL || DiskWasFull(copy->get());
      }
      if (failure.empty() && sqlite3_close(copy->release()) != SQLITE_OK)
        failure = "closing failed";
    }
  }
  if (!failure.empty()) {
    DropBackupCopy(file);
    return Error{"Could not keep the previous history as " + ShownPath(file.string() + ".bak") +
                 ": " + failure};
  }
  return Status::Ok();
}

Status CommitBackupCopy(const std::filesystem::path& file) {
  const std::filesystem::path backup = file.string() + ".bak";
  if (::rename(BackupCopy(file).c_str(), backup.c_str()) != 0) {
    return Error{"the previous history is in " + ShownPath(BackupCopy(file)) +
                 ", which could not be renamed to " + ShownPath(backup) + " (" +
                 std::strerror(errno) + ")"};
  }
  SyncDirectory(file.parent_path());
  return Status::Ok();
}

// A store of the first version gets the current schema in one transaction: its draws with the
// built-in schedule's dates and their checksums, and the built-in game's settings row.
Status UpgradeInPlace(sqlite3* db, const Game& game) {
  return InTransaction(db, [&] {
    return Exec(db, "ALTER TABLE draws RENAME TO first_version_draws") && Exec(db, kCreateSchema) &&
           WriteGame(db, game) && Exec(db, "DROP TABLE first_version_draws");
  });
}

// Why SQLite opened the file read-only although it was asked to write it.
const char* ReadOnlyCause(const std::filesystem::path& file) {
  struct statvfs volume {};
  if (::statvfs(file.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0) {
    return kReadOnlyStorage;
  }
  return ::access(file.c_str(), W_OK) != 0 && errno == EROFS ? kReadOnlyStorage : kFileNotWritable;
}

// Removes the log and shared memory that a failed attempt to write made beside the file, when
// they were not there before and the log holds nothing.
void RemoveWhatOpeningMade(const std::filesystem::path& file, bool hadLog, bool hadSharedMemory) {
  std::error_code ignored;
  if (!hadLog && NameExists(LogFile(file)) && !LogHoldsFrames(file)) {
    std::filesystem::remove(LogFile(file), ignored);
  }
  if (!hadSharedMemory && !NameExists(LogFile(file))) {
    std::filesystem::remove(SharedMemoryFile(file), ignored);
  }
}

std::string SaveFailure(const std::filesystem::path& file, const std::string& what,
                        const std::string& why) {
  return "Could not save " + what + " to " + ShownPath(file) + ": " + why +
         ". Nothing was changed. Check that the file and its folder may be written and that the "
         "disk has room, then save again.";
}

// The log that a history without its file left, which Open and HistoryExists refuse.
Status CheckForOrphanLog(const std::filesystem::path& file) {
  std::error_code error;
  if (std::filesystem::file_size(LogFile(file), error) > 0 && !error) {
    return Error{"The history " + ShownPath(file) + " is missing, but its log " +
                 ShownPath(LogFile(file)) +
                 " is still there and may hold saved draws. Put the history back beside it, or "
                 "move the log away too; then start again."};
  }
  return Status::Ok();
}

}  // namespace

std::int64_t DrawChecksum(int index, int day, const Draw& draw) {
  std::uint64_t hash = Fnv(kFnvOffset, static_cast<std::uint32_t>(index), 4);
  hash = Fnv(hash, static_cast<std::uint32_t>(day), 4);
  for (const std::uint8_t n : draw) hash = Fnv(hash, n, 1);
  return static_cast<std::int64_t>(hash);
}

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

Result<bool> HistoryExists(const std::filesystem::path& dataDir) {
  const std::filesystem::path file = HistoryFile(dataDir);
  if (NameExists(file)) return true;
  if (Status log = CheckForOrphanLog(file); !log) return Error{log.message()};
  return false;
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
  std::optional<StoredHistory> made;
  if (!NameExists(file)) {
    // A log without its database: SQLite would lay its pages over the new history.
    if (Status log = CheckForOrphanLog(file); !log) return Error{log.message()};
    std::error_code error;
    const bool madeFolder = std::filesystem::create_directories(dataDir, error);
    if (error) {
      return Error{"Could not create the data folder " + ShownPath(dataDir) + ": " +
                   error.message() + "."};
    }
    if (!options.readOnly) RemoveLeftoversOfCreations(file);
    Game builtIn = BuiltInGame();
    bool placed = false;
    if (Status created = CreateHistoryFile(file, builtIn, options.vfs, placed); !created) {
      if (madeFolder) std::filesystem::remove(dataDir, error);  // only while it is empty
      return Error{created.message()};
    }
    // The file made here holds the built-in history, written and committed in one
    // transaction: reading it back would check nothing new. One another start made first is
    // checked as any other.
    if (placed) made = StoredHistory{std::move(builtIn), kSchemaVersion};
  } else if (!options.readOnly) {
    RemoveLeftoversOfCreations(file);
  }
  // A bad file is never written to: validation cannot write.
  Result<StoredHistory> stored =
      made ? Result<StoredHistory>(std::move(*made)) : ValidateFile(file, options.vfs);
  if (!stored) return Error{stored.message()};
  if (options.readOnly) {
    // Opening reads nothing yet; a later Load reads what writers have saved since.
    Result<DbHandle> reader = OpenDatabase(file, SQLITE_OPEN_READONLY, options.vfs);
    if (!reader) return Error{reader.message()};
    return HistoryStore(reader->release(), file, std::move(stored->game), kOpenedForReading,
                        options.vfs);
  }

  const bool hadLog = NameExists(LogFile(file));
  const bool hadSharedMemory = NameExists(SharedMemoryFile(file));
  Result<DbHandle> writer = OpenDatabase(file, SQLITE_OPEN_READWRITE, options.vfs);
  if (!writer) return Error{writer.message()};
  sqlite3* db = writer->get();
  // A file that may not be written is shown read-only; so is one on a full disk, where SQLite
  // cannot even make its log. Saves then say why they are refused.
  const auto readOnlyStore = [&](const char* reason) {
    writer->reset();
    RemoveWhatOpeningMade(file, hadLog, hadSharedMemory);
    return HistoryStore(nullptr, file, std::move(stored->game), reason, options.vfs);
  };
  const auto cannotWrite = [&]() -> const char* {
    if (DiskWasFull(db)) return kDiskFull;
    const int cause = sqlite3_system_errno(db);
    if (cause == EROFS) return kReadOnlyStorage;
    if (cause == EACCES || cause == EPERM) return kFolderNotWritable;
    if ((sqlite3_extended_errcode(db) & 0xFF) == SQLITE_READONLY) return kFolderNotWritable;
    // SQLite could not make its log or shared memory beside the file (the folder is immutable,
    // or may not be written): the system's own answer for the folder says why.
    if (::access(file.parent_path().c_str(), W_OK) != 0) {
      return errno == EROFS ? kReadOnlyStorage : kFolderNotWritable;
    }
    return nullptr;
  };
  if (sqlite3_db_readonly(db, "main")) return readOnlyStore(ReadOnlyCause(file));
  if (!Exec(db, kWriterPragmas)) {
    if (const char* reason = cannotWrite()) return readOnlyStore(reason);
    std::string message = SqliteMessage(db);
    writer->reset();
    RemoveWhatOpeningMade(file, hadLog, hadSharedMemory);
    return Error{"Could not prepare " + ShownPath(file) + " for saving: " + message + "."};
  }
  // What an earlier run left in the log goes into the file.
  Checkpoint(db);
  if (stored->version != kSchemaVersion) {
    bool noRoomForTheCopy = false;
    Status kept = MakeBackupCopy(db, file, options.vfs, &noRoomForTheCopy);
    if (noRoomForTheCopy) return readOnlyStore(kDiskFull);
    Status upgraded = kept ? UpgradeInPlace(db, stored->game) : kept;
    if (kept && !upgraded) DropBackupCopy(file);
    if (upgraded) {
      if (Status committed = CommitBackupCopy(file); !committed) {
        return Error{"The history " + ShownPath(file) + " was brought up to date, but " +
                     committed.message() + "."};
      }
    }
    if (!upgraded) {
      if (const char* reason = cannotWrite()) return readOnlyStore(reason);
      std::string message = upgraded.message();
      writer->reset();
      RemoveWhatOpeningMade(file, hadLog, hadSharedMemory);
      return Error{"The history " + ShownPath(file) + " was written by an earlier version of " +
                   "Lumora and could not be brought up to date: " + message +
                   ". It was left as it is."};
    }
  }
  // A disk too full even for the log's first page opens read-only: rewriting the schema version
  // the file has writes the log's header and one page. Unsynced, as it changes nothing a crash
  // could lose; the first save's commit syncs the log, and its folder, with its own pages.
  const bool probed = Exec(db, kProbeUnsynced) && Exec(db, kRewriteSchemaVersion);
  if (!probed) {
    RollBackIfOpen(db);
    if (DiskWasFull(db)) return readOnlyStore(kDiskFull);
  }
  if (!Exec(db, kSynced)) {
    std::string message = SqliteMessage(db);
    writer->reset();
    RemoveWhatOpeningMade(file, hadLog, hadSharedMemory);
    return Error{"Could not prepare " + ShownPath(file) + " for saving: " + message + "."};
  }
  return HistoryStore(writer->release(), file, std::move(stored->game), "", options.vfs);
}

HistoryStore::HistoryStore(HistoryStore&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      file_(std::move(other.file_)),
      validated_(std::exchange(other.validated_, std::nullopt)),
      readOnly_(std::move(other.readOnly_)),
      vfs_(other.vfs_) {}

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
    readOnly_ = std::move(other.readOnly_);
    vfs_ = other.vfs_;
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
  Result<StoredHistory> stored = db_ ? ReadDraws(db_, file_) : ValidateFile(file_, vfs_);
  if (!stored) return Error{stored.message()};
  return std::move(stored->game);
}

Status HistoryStore::StoreDraw(DrawHistory& history, YearTable& table, int t, const Draw& numbers) {
  if (Status check = CheckDrawToStore(history, t, numbers); !check) return check;
  const bool isNew = t == kYearRows;
  const int index = isNew ? DrawCount(history) : RowToArchiveIndex(history, t);
  const std::string what = "the draw of " + DateText(history, index);
  if (!readOnly_.empty()) {
    return Error{"Could not save " + what + " to " + ShownPath(file_) +
                 ": the history is read-only, because " + readOnly_ + ". Nothing was changed."};
  }

  std::string failure;
  const Status written = InTransaction(db_, [&] {
    Statement write(db_, isNew ? kInsertDraw : kUpdateDraw);
    if (!write.ok()) return false;
    write.BindDraw(index, DrawDay(history, index), numbers);
    if (sqlite3_step(write.get()) != SQLITE_DONE) return false;
    if (sqlite3_changes(db_) != 1) {
      failure = "the file holds no draw with index " + std::to_string(index) + " on that date";
      return false;
    }
    return true;
  });
  if (!written)
    return Error{SaveFailure(file_, what, failure.empty() ? written.message() : failure)};
  // Committed: memory follows. The checks above are the ones StoreDrawInMemory makes.
  validated_.reset();
  Status stored = StoreDrawInMemory(history, table, t, numbers);
  assert(stored.ok());
  return stored;
}

Status HistoryStore::ReplaceAll(const Game& game) {
  validated_.reset();
  if (!readOnly_.empty()) {
    return Error{"Could not replace the history " + ShownPath(file_) +
                 ": it is read-only, because " + readOnly_ + ". Nothing was imported."};
  }
  if (Status checked = CheckGame(game); !checked)
    return Error{checked.message() + " Nothing was imported."};
  if (Status kept = MakeBackupCopy(db_, file_, vfs_); !kept) {
    return Error{kept.message() + ". Nothing was imported."};
  }
  const Status replaced =
      InTransaction(db_, [&] { return Exec(db_, "DELETE FROM draws") && WriteGame(db_, game); });
  if (!replaced) {
    DropBackupCopy(file_);
    return Error{"Could not replace the history in " + ShownPath(file_) + ": " +
                 replaced.message() + ". The history is as it was."};
  }
  if (Status committed = CommitBackupCopy(file_); !committed) {
    return Error{"The history " + ShownPath(file_) + " was replaced, but " + committed.message() +
                 "."};
  }
  return Status::Ok();
}

}  // namespace lumora
