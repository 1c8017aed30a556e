// The SQLite store through real files in a temporary folder: first start, round trips, refused
// files left byte for byte, saves that fail, import replacement, and the data lock.
#include "history/history_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "history/data_lock.h"
#include "tests/history_fault_vfs.h"
#include "tests/history_fixture.h"
#include "tests/support/scoped_env.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using fixture::DrawNumber;
using fixture::DrawsWith;
using fixture::ExpectConsistent;

using fixture::ReadBytes;

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so the bytes are in place when the caller goes on. Old content is cut off first, so a
// shorter text leaves no tail of the previous file.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Name and size of every file of a folder.
std::string Listing(const fs::path& dir) {
  // Entries come in whatever order the directory iterator gives them, unsorted. Compare listings
  // of one folder before and after a step, not listings of two folders.
  std::string listing;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    listing += entry.path().filename().string() + " " + std::to_string(entry.file_size()) + "\n";
  }
  return listing;
}

// Runs SQL on a database file directly, as a user with the sqlite3 shell would.
void RunSql(const fs::path& file, const std::string& sql) {
  // Takes several statements separated by semicolons in one call. A failed ASSERT here returns
  // from this helper alone; the calling test carries on, with the failure recorded.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  // When no other connection is open, this close also moves the write-ahead log into the database
  // file and removes the log. Tests that read the file's bytes right after a RunSql call rely on
  // that.
  sqlite3_close(db);
}

// Gives each test a fresh folder under /tmp and removes it afterwards. Tests work on real files
// there, and the helpers build or read a store through the same Open call the tests examine.
class HistoryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/lumora-store-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    // Named but not created: the first HistoryStore::Open has to make the folder itself.
    dir_ = root_ / "data";
  }
  void TearDown() override {
    // These switches are static and outlive the test. A failed ASSERT leaves a test early, past
    // its own reset, so they are put back here or the faults would spread to the next test.
    FaultVfs::FailWrites = false;
    FaultVfs::ReadsBeforeFailing = -1;
    fs::remove_all(root_);
  }

  // A data folder whose history holds the given draws.
  fs::path DirWith(const std::vector<Draw>& draws, const std::string& name = "data") {
    // Open first creates the built-in history, then ReplaceAll swaps in the given draws on the
    // built-in schedule. The store closes on return, so the caller finds a closed history. Checks
    // are EXPECT because gtest's ASSERT cannot be used in a function that returns a value.
    const fs::path dir = root_ / name;
    Result<HistoryStore> store = HistoryStore::Open(dir);
    EXPECT_TRUE(store.ok()) << store.message();
    if (store.ok()) {
      EXPECT_TRUE(store->ReplaceAll(BuiltInScheduleGame(draws)).ok());
    }
    // ReplaceAll leaves the built-in history behind as a backup. Removing it lets the tests start
    // from a folder without one.
    fs::remove(BackupFile(dir));
    return dir;
  }

  // Opens with default options and closes again on return. A failure is reported and gives an
  // empty list, so a comparison with the expected draws fails as well instead of crashing.
  std::vector<Draw> LoadFrom(const fs::path& dir) {
    Result<HistoryStore> store = HistoryStore::Open(dir);
    EXPECT_TRUE(store.ok()) << store.message();
    if (!store.ok()) return {};
    Result<Game> game = store->Load();
    EXPECT_TRUE(game.ok()) << game.message();
    return game.ok() ? game->draws : std::vector<Draw>{};
  }

  fs::path root_;
  fs::path dir_;
};

TEST_F(HistoryStoreTest, FirstOpenCreatesTheBuiltInHistory) {
  Result<HistoryStore> store = HistoryStore::Open(dir_);
  ASSERT_TRUE(store.ok()) << store.message();
  EXPECT_EQ(store->File(), dir_ / "history.sqlite3");
  Result<Game> game = store->Load();
  ASSERT_TRUE(game.ok()) << game.message();
  EXPECT_EQ(*game, BuiltInGame());
  EXPECT_EQ(game->draws.size(), 1053u);
  // The first start gives the history it wrote without reading it back: the file holds it.
  {
    // Opened while the first store is still open, so this also shows that a read-only store can
    // work beside a writing one.
    Result<HistoryStore> again = HistoryStore::Open(dir_, StoreOptions{.readOnly = true});
    ASSERT_TRUE(again.ok()) << again.message();
    Result<Game> stored = again->Load();
    ASSERT_TRUE(stored.ok()) << stored.message();
    EXPECT_EQ(*stored, *game);
  }
  // Nothing is left of the creation but the database (and, while open, its log).
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
    EXPECT_TRUE(entry.path().filename().string().starts_with("history.sqlite3")) << entry.path();
    // A name with ".new" belongs to a creation still in progress; the finished database must have
    // taken its final name.
    EXPECT_EQ(entry.path().string().find(".new"), std::string::npos) << entry.path();
  }
}

TEST_F(HistoryStoreTest, DefaultDataDirFollowsXdg) {
  const ScopedEnv xdg("XDG_DATA_HOME", "/somewhere/data");
  const ScopedEnv home("HOME", std::getenv("HOME"));
  EXPECT_EQ(DefaultDataDir(), fs::path("/somewhere/data/lumora"));
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  ::setenv("HOME", "/home/someone", 1);
  // A relative XDG_DATA_HOME counts as none, so the result is the same as with the variable unset
  // below: .local/share under HOME.
  EXPECT_EQ(DefaultDataDir(), fs::path("/home/someone/.local/share/lumora"));
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultDataDir(), fs::path("/home/someone/.local/share/lumora"));
}

// Saves through one store, closes it, and checks that a second store gives back the same draws and
// that the ring and year table rebuilt from them equal those kept up to date save by save.
TEST_F(HistoryStoreTest, SavesSurviveReopening) {
  Result<HistoryStore> store = HistoryStore::Open(dir_);
  ASSERT_TRUE(store.ok()) << store.message();
  DrawHistory history = HistoryFromGame(*store->Load());
  YearTable table = BuildYearTable(history);
  // New draws across a ring wrap (RingPos 13 -> 260 -> 1), and corrections of rows 1 and 260.
  for (int j = 1053; j < 1053 + 250; ++j) {
    // Row 261 means a new draw; rows 1 to 260 correct one of the last 260 draws. With n draws
    // stored, row r is draw index n - 261 + r.
    ASSERT_TRUE(store->StoreDraw(history, table, 261, DrawNumber(j)).ok());
  }
  // 250 saves from position 13 give 263, which wraps past 260 to 3.
  ASSERT_EQ(history.RingPos, 3);
  // With 1,303 draws now stored, row 1 is draw index 1303 - 261 + 1 = 1043 and row 260 is the last
  // one, 1302.
  ASSERT_TRUE(store->StoreDraw(history, table, 1, Draw{1, 2, 3, 4, 5}).ok());
  ASSERT_TRUE(store->StoreDraw(history, table, 260, Draw{31, 32, 33, 34, 35}).ok());
  ExpectConsistent(history, table);
  // Assigning an error destroys the store held in the result, which closes the file before it is
  // opened again.
  store = Error{"closed"};

  const std::vector<Draw> reloaded = LoadFrom(dir_);
  EXPECT_EQ(reloaded, history.DrawArchive);
  const DrawHistory again = HistoryFromDraws(reloaded);
  EXPECT_EQ(again.RingPos, history.RingPos);
  EXPECT_EQ(again.RingCycles, history.RingCycles);
  EXPECT_EQ(again.RecentRing, history.RecentRing);
  EXPECT_EQ(BuildYearTable(again), table);
}

// One way to spoil a good history and the text its refusal must contain. The name doubles as the
// folder name, and where sql is empty it also selects which bytes are overwritten.
struct BadFile {
  const char* name;
  std::string sql;  // run on a good history of 1,053 draws; empty: overwrite bytes instead
  const char* says;
};

// SQL that gives draw k of DrawsWith(...) the date `day`, with the checksum that date needs:
// a row that only the order of dates or the schedule can refuse.
std::string RedateDraw(int k, int day) {
  // The checksum covers the index, the day and the numbers, so changing the date alone would get
  // the row refused for its checksum. It is computed from DrawNumber(k), so draw k must still hold
  // those numbers.
  return "UPDATE draws SET draw_date = '" + IsoDate(DateOfDay(day)) +
         "', checksum = " + std::to_string(DrawChecksum(k, day, DrawNumber(k))) +
         " WHERE draw_index = " + std::to_string(k);
}

// Each case spoils a fresh history and opens it both writable and read-only. Every open must fail
// with the path and the reason, and must leave the file's bytes and the folder's listing as they
// were.
TEST_F(HistoryStoreTest, BadFilesAreRefusedAndLeftByteForByte) {
  const BadFile cases[] = {
      {"a date before the draw before it", RedateDraw(5, BuiltInDrawDay(3)),
       "row 6 (draw index 5, 1991-10-22) is not later than the draw before it (1991-10-25)"},
      {"a date off the built-in schedule", RedateDraw(5, BuiltInDrawDay(5) + 1),
       "row 6 (draw index 5, 1991-10-30) is not on the built-in schedule, which dates it "
       "1991-10-29"},
      {"a gap", "DELETE FROM draws WHERE draw_index = 500", "row 501"},
      {"a number out of range",
       "PRAGMA ignore_check_constraints = ON; UPDATE draws SET n3 = 36 WHERE draw_index = 700",
       "row 701"},
      {"a number twice",
       "PRAGMA ignore_check_constraints = ON; UPDATE draws SET n2 = n1 WHERE draw_index = 9",
       "row 10"},
      {"zeros among numbers",
       "PRAGMA ignore_check_constraints = ON; UPDATE draws SET n5 = 0 WHERE draw_index = 1052",
       "row 1053"},
      {"text for a number in a table without types",
       "CREATE TABLE old AS SELECT * FROM draws; DROP TABLE draws;"
       "CREATE TABLE draws (draw_index INTEGER PRIMARY KEY, draw_date, n1, n2, n3, n4, n5,"
       " checksum);"
       "INSERT INTO draws SELECT * FROM old; DROP TABLE old;"
       "UPDATE draws SET n4 = 'seven' WHERE draw_index = 40",
       "row 41: column n4"},
      {"too few draws", "DELETE FROM draws WHERE draw_index >= 259", "259 draws"},
      {"an unknown schema version", "PRAGMA user_version = 7", "newer"},
      {"no table of draws", "DROP TABLE draws", "no table"},
      {"not a database", "", "not a readable SQLite database"},
      {"a damaged page", "", "its structure is damaged"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = DirWith(DrawsWith(1053), c.name);
    const fs::path file = HistoryFile(dir);
    if (!c.sql.empty()) {
      RunSql(file, c.sql);
    } else if (std::string(c.name) == "not a database") {
      WriteBytes(file, "index,date,n1,n2,n3,n4,n5\nthis is not a database\n");
    } else {
      std::string bytes = ReadBytes(file);
      // Makes sure the bytes overwritten below lie well inside the file, so that it keeps its
      // length.
      ASSERT_GT(bytes.size(), 4096u * 4);
      // Spoils bytes 8192 to 8791. The header at the start stays whole, so SQLite still takes the
      // file for a database and the damage has to be found by checking its structure.
      for (std::size_t i = 4096 * 2; i < 4096 * 2 + 600; ++i) bytes[i] = static_cast<char>(0x5A);
      WriteBytes(file, bytes);
    }
    // Taken after the damage is done and before the first open, so any difference later comes from
    // opening.
    const std::string before = ReadBytes(file);
    const std::string listing = Listing(dir);
    for (bool readOnly : {false, true}) {
      StoreOptions options;
      options.readOnly = readOnly;
      Result<HistoryStore> store = HistoryStore::Open(dir, options);
      ASSERT_FALSE(store.ok());
      EXPECT_NE(store.message().find(file.string()), std::string::npos) << store.message();
      EXPECT_NE(store.message().find(c.says), std::string::npos) << store.message();
    }
    EXPECT_EQ(ReadBytes(file), before) << "the refused file was changed";
    // Equal bytes are not enough: a log, shared memory file or backup left in the folder would
    // show up here.
    EXPECT_EQ(Listing(dir), listing) << "files appeared beside the refused file";
  }
}

// A read error says nothing about the contents of the file. The history here is good, so the
// message must name the I/O error and must not lead the user to put the file aside.
TEST_F(HistoryStoreTest, ReadThatFailsIsNotCalledADamagedFile) {
  const fs::path file = HistoryFile(DirWith(BuiltInDraws()));
  const std::string before = ReadBytes(file);
  StoreOptions options;
  options.vfs = FaultVfs::Name();
  for (bool readOnly : {false, true}) {
    options.readOnly = readOnly;
    // Set anew in each round, so that the writable and the read-only open meet the same fault at
    // the same point.
    FaultVfs::ReadsBeforeFailing = 1;  // the header, as SQLite opens the file
    Result<HistoryStore> store = HistoryStore::Open(dir_, options);
    ASSERT_FALSE(store.ok());
    EXPECT_TRUE(store.message().starts_with("Could not read the history " + file.string() +
                                            ": disk I/O error"))
        << store.message();
    EXPECT_EQ(store.message().find("cannot be used"), std::string::npos) << store.message();
    EXPECT_EQ(store.message().find("move it away"), std::string::npos) << store.message();
  }
  FaultVfs::ReadsBeforeFailing = -1;
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_EQ(LoadFrom(dir_), BuiltInDraws());
}

// SQLite normally puts a log and a shared memory file beside a database in write-ahead mode, even
// for reading. The inner block closes the reader before the folder is listed again.
TEST_F(HistoryStoreTest, ReadingAClosedHistoryLeavesNothingBesideIt) {
  const fs::path dir = DirWith(DrawsWith(1053));
  const std::string listing = Listing(dir);
  StoreOptions options;
  options.readOnly = true;
  {
    Result<HistoryStore> store = HistoryStore::Open(dir, options);
    ASSERT_TRUE(store.ok()) << store.message();
    EXPECT_EQ(store->Load()->draws, DrawsWith(1053));
  }
  EXPECT_EQ(Listing(dir), listing);
}

// In an SQLite URI, "?" starts the parameters, "#" starts a fragment and "%41" is read as "A". A
// path put into a URI without escaping would open another file or change the open mode.
TEST_F(HistoryStoreTest, FolderNamesThatLookLikeUriPartsAreJustNames) {
  const std::vector<Draw> draws = DrawsWith(300, {7});
  const fs::path dir = DirWith(draws, "odd ?immutable=0&mode=rw#x %41 name");
  EXPECT_EQ(LoadFrom(dir), draws);
  StoreOptions options;
  options.readOnly = true;
  Result<HistoryStore> reader = HistoryStore::Open(dir, options);
  ASSERT_TRUE(reader.ok()) << reader.message();
  EXPECT_EQ(reader->Load()->draws, draws);
  // RunSql passes the plain path to sqlite3_open. The refusal below, naming row 43 for index 42,
  // shows that the store opens this same file and not one with a similar name.
  RunSql(HistoryFile(dir), "DELETE FROM draws WHERE draw_index = 42");
  Result<HistoryStore> refused = HistoryStore::Open(dir);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.message().find("row 43"), std::string::npos) << refused.message();
}

// The state before a save that is expected to fail: the history and year table in memory, and the
// bytes of the database file.
struct Snapshot {
  DrawHistory history;
  YearTable table;
  std::string bytes;
};

// Memory and file are checked together because a save changes both: a refused draw must not stay
// in the ring, the archive or the year table while the file lacks it.
void ExpectUnchanged(const Snapshot& before, const DrawHistory& history, const YearTable& table,
                     const fs::path& file) {
  EXPECT_EQ(history.RingPos, before.history.RingPos);
  EXPECT_EQ(history.RingCycles, before.history.RingCycles);
  EXPECT_EQ(history.RecentRing, before.history.RecentRing);
  EXPECT_EQ(history.DrawArchive, before.history.DrawArchive);
  EXPECT_EQ(table, before.table);
  // This looks at the database file alone. A save left in the log would appear only on opening the
  // store again, which is why some tests call LoadFrom afterwards.
  EXPECT_EQ(ReadBytes(file), before.bytes);
}

TEST_F(HistoryStoreTest, SaveToReadOnlyFileFailsAndChangesNothing) {
  const fs::path file = HistoryFile(DirWith(BuiltInDraws()));
  StoreOptions options;
  options.readOnly = true;
  Result<HistoryStore> store = HistoryStore::Open(dir_, options);
  ASSERT_TRUE(store.ok()) << store.message();
  DrawHistory history = HistoryFromGame(*store->Load());
  YearTable table = BuildYearTable(history);
  const Snapshot before{history, table, ReadBytes(file)};
  // A new draw, then the oldest and the newest draw that can be corrected: with 1,053 draws these
  // are indexes 793 and 1052.
  for (int row : {261, 1, 260}) {
    SCOPED_TRACE(row);
    const Status saved = store->StoreDraw(history, table, row, Draw{2, 4, 6, 8, 10});
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.message().find(file.string()), std::string::npos) << saved.message();
    EXPECT_NE(saved.message().find("Nothing was changed"), std::string::npos) << saved.message();
    ExpectUnchanged(before, history, table, file);
  }
  store = Error{"closed"};
  EXPECT_EQ(LoadFrom(dir_), before.history.DrawArchive);
}

// The store is opened while writing still works, and the fault is switched on afterwards, so it is
// the saves that fail and not the opening.
TEST_F(HistoryStoreTest, SaveWhenTheDiskIsFullFailsAndChangesNothing) {
  const fs::path file = HistoryFile(DirWith(BuiltInDraws()));
  StoreOptions options;
  options.vfs = FaultVfs::Name();
  Result<HistoryStore> store = HistoryStore::Open(dir_, options);
  ASSERT_TRUE(store.ok()) << store.message();
  DrawHistory history = HistoryFromGame(*store->Load());
  YearTable table = BuildYearTable(history);
  const Snapshot before{history, table, ReadBytes(file)};
  FaultVfs::FailWrites = true;
  for (int row : {261, 100}) {
    SCOPED_TRACE(row);
    const Status saved = store->StoreDraw(history, table, row, Draw{2, 4, 6, 8, 10});
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.message().find("full"), std::string::npos) << saved.message();
    ExpectUnchanged(before, history, table, file);
  }
  FaultVfs::FailWrites = false;
  // The store is still usable once there is room again, and the failed saves left no trace.
  ASSERT_TRUE(store->StoreDraw(history, table, 261, Draw{2, 4, 6, 8, 10}).ok());
  store = Error{"closed"};
  std::vector<Draw> expected = before.history.DrawArchive;
  expected.push_back(Draw{2, 4, 6, 8, 10});
  // Holds the retried draw once and no trace of the refused correction of row 100.
  EXPECT_EQ(LoadFrom(dir_), expected);
}

TEST_F(HistoryStoreTest, SaveToFileWithoutWritePermissionFails) {
  // Root may write whatever the permission bits say, so the save would succeed and the test would
  // fail for no good reason.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  const fs::path file = HistoryFile(DirWith(BuiltInDraws()));
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
  Result<HistoryStore> store = HistoryStore::Open(dir_);
  // Opening succeeds although the file cannot be written and read-only was not asked for; the
  // refusal comes at the save.
  ASSERT_TRUE(store.ok()) << store.message();
  DrawHistory history = HistoryFromGame(*store->Load());
  YearTable table = BuildYearTable(history);
  const Snapshot before{history, table, ReadBytes(file)};
  EXPECT_FALSE(store->StoreDraw(history, table, 261, Draw{2, 4, 6, 8, 10}).ok());
  ExpectUnchanged(before, history, table, file);
  fs::permissions(file, fs::perms::owner_all);
}

// The limit is on the number of draws. A correction replaces one and leaves the count as it was,
// so it is still accepted at kMaxDrawCount.
TEST_F(HistoryStoreTest, FullHistoryRefusesANewDrawButTakesACorrection) {
  const fs::path dir = DirWith(DrawsWith(kMaxDrawCount));
  Result<HistoryStore> store = HistoryStore::Open(dir);
  ASSERT_TRUE(store.ok()) << store.message();
  DrawHistory history = HistoryFromGame(*store->Load());
  YearTable table = BuildYearTable(history);
  const Snapshot before{history, table, ReadBytes(HistoryFile(dir))};
  const Status saved = store->StoreDraw(history, table, 261, Draw{1, 2, 3, 4, 5});
  ASSERT_FALSE(saved.ok());
  EXPECT_NE(saved.message().find("the history is full"), std::string::npos) << saved.message();
  ExpectUnchanged(before, history, table, HistoryFile(dir));
  EXPECT_TRUE(store->StoreDraw(history, table, 260, Draw{1, 2, 3, 4, 5}).ok());
}

TEST_F(HistoryStoreTest, GameWithItsOwnDrawDaysKeepsItsDatesAndSavesOnTheNextDrawDay) {
  const Game game = fixture::WednesdayGame(400);
  {
    Result<HistoryStore> store = HistoryStore::Open(dir_);
    ASSERT_TRUE(store.ok()) << store.message();
    ASSERT_TRUE(store->ReplaceAll(game).ok());
    DrawHistory history = HistoryFromGame(*store->Load());
    YearTable table = BuildYearTable(history);
    // The correction has to come before the new draw: with 400 draws row 260 is index 399, but
    // once there are 401 it would be index 400, the draw just added.
    ASSERT_TRUE(store->StoreDraw(history, table, 260, Draw{6, 7, 8, 9, 10}).ok());
    ASSERT_TRUE(store->StoreDraw(history, table, 261, Draw{1, 2, 3, 4, 5}).ok());
  }
  Game expected = game;
  expected.draws[399] = Draw{6, 7, 8, 9, 10};
  expected.draws.push_back(Draw{1, 2, 3, 4, 5});
  // The new draw's date is not passed to StoreDraw. It follows from the last stored date and the
  // game's own draw days, not from the built-in schedule.
  expected.dates.push_back(NextDrawDayAfter(game.dates.back(), fixture::kMonWedSat));
  Result<HistoryStore> store = HistoryStore::Open(dir_);
  ASSERT_TRUE(store.ok()) << store.message();
  EXPECT_EQ(*store->Load(), expected);
}

// The history being replaced becomes the backup, and a replacement that breaks the rules for draws
// is refused without touching the stored one.
TEST_F(HistoryStoreTest, ReplaceAllKeepsThePreviousHistoryAsBackup) {
  Result<HistoryStore> store = HistoryStore::Open(dir_);
  ASSERT_TRUE(store.ok()) << store.message();
  const std::vector<Draw> replacement = DrawsWith(2000, {3, 1999});
  ASSERT_TRUE(store->ReplaceAll(BuiltInScheduleGame(replacement)).ok());
  EXPECT_EQ(store->Load()->draws, replacement);
  // The backup is a history of its own: copied into a folder of its own it opens as one.
  const fs::path restored = root_ / "restored";
  fs::create_directories(restored);
  // The copy takes the standard file name, since Open is given a folder and looks for that name
  // inside it.
  fs::copy_file(BackupFile(dir_), HistoryFile(restored));
  EXPECT_EQ(LoadFrom(restored), BuiltInDraws());
  // What is not a history is refused whole.
  const std::string bytes = ReadBytes(HistoryFile(dir_));
  std::vector<Draw> bad = replacement;
  // The number 1 appears twice. One bad draw among 2,000 is enough to refuse them all.
  bad[1500] = Draw{1, 1, 2, 3, 4};
  EXPECT_FALSE(store->ReplaceAll(BuiltInScheduleGame(bad)).ok());
  // 259 draws are one too few.
  EXPECT_FALSE(store->ReplaceAll(BuiltInScheduleGame(DrawsWith(259))).ok());
  EXPECT_EQ(store->Load()->draws, replacement);
}

TEST_F(HistoryStoreTest, SavedDrawSurvivesTheProgramDyingAfterTheSave) {
  // This store is a temporary that closes at the end of the statement. No connection may be open
  // at the fork, because SQLite does not allow one to be carried into a child process.
  ASSERT_TRUE(HistoryStore::Open(dir_).ok());
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit, which runs no destructors, so the store stays unclosed as in a
  // crash. It reports by exit code, since a gtest failure recorded in the child would not reach
  // the parent: 2 means the store did not open, 1 that a save failed.
  if (child == 0) {
    // The program saves one new draw and one correction, then dies without closing anything.
    Result<HistoryStore> store = HistoryStore::Open(dir_);
    if (!store.ok()) ::_exit(2);
    DrawHistory history = HistoryFromGame(*store->Load());
    YearTable table = BuildYearTable(history);
    const bool saved = store->StoreDraw(history, table, 261, Draw{5, 6, 7, 8, 9}).ok() &&
                       store->StoreDraw(history, table, 200, Draw{1, 12, 23, 34, 35}).ok();
    ::_exit(saved ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::vector<Draw> expected = BuiltInDraws();
  expected.push_back(Draw{5, 6, 7, 8, 9});
  // That is index 993.
  expected[1054 - 261 + 200] = Draw{1, 12, 23, 34, 35};  // row 200 once the new draw is in
  StoreOptions options;
  options.readOnly = true;
  // The read-only open comes first, while the log is still as the dead process left it. The
  // writable open in LoadFrom may move the log into the file, and then this case would no longer
  // be tested.
  Result<HistoryStore> reader = HistoryStore::Open(dir_, options);
  ASSERT_TRUE(reader.ok()) << reader.message();
  EXPECT_EQ(reader->Load()->draws, expected);
  EXPECT_EQ(LoadFrom(dir_), expected);
}

// The program saves a new draw and dies before closing: the save lives in the log alone.
void SaveAndDie(const fs::path& dir, const Draw& draw) {
  // The caller must have no store open here, since the child would inherit its connection. The
  // child skips all destructors, so the log is not carried over into the file.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Result<HistoryStore> store = HistoryStore::Open(dir);
    if (!store.ok()) ::_exit(2);
    DrawHistory history = HistoryFromGame(*store->Load());
    YearTable table = BuildYearTable(history);
    ::_exit(store->StoreDraw(history, table, 261, draw).ok() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// SQLite pairs a log with a database by name alone. A new history made under the old name would
// sit beside a log that belongs to the moved one, and the save in that log could be lost.
TEST_F(HistoryStoreTest, LogWithoutItsHistoryIsRefusedNotLaidOverANewOne) {
  ASSERT_TRUE(HistoryStore::Open(dir_).ok());
  SaveAndDie(dir_, Draw{5, 6, 7, 8, 9});
  const fs::path file = HistoryFile(dir_);
  const fs::path log = file.string() + "-wal";
  // Without a filled log the rest of the test would prove nothing.
  ASSERT_GT(fs::file_size(log), 0u);
  const fs::path moved = root_ / "moved.sqlite3";
  fs::rename(file, moved);
  const std::string logBytes = ReadBytes(log);

  Result<HistoryStore> refused = HistoryStore::Open(dir_);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.message().find(log.string()), std::string::npos) << refused.message();
  EXPECT_FALSE(fs::exists(file)) << "a new history was made beside the old log";
  EXPECT_EQ(ReadBytes(log), logBytes);

  // Put back, the history has its save.
  fs::rename(moved, file);
  std::vector<Draw> expected = BuiltInDraws();
  expected.push_back(Draw{5, 6, 7, 8, 9});
  EXPECT_EQ(LoadFrom(dir_), expected);
}

// SQLite empties the log by itself when the last connection closes. Here a reader stays open, so
// the writing store is not the last and has to carry its log into the file when it closes.
TEST_F(HistoryStoreTest, OnceTheProgramHasEndedTheFileAloneHoldsEverySave) {
  ASSERT_TRUE(HistoryStore::Open(dir_).ok());
  SaveAndDie(dir_, Draw{5, 6, 7, 8, 9});  // a log left by a crash is carried over too
  StoreOptions readOnly;
  readOnly.readOnly = true;
  Result<HistoryStore> reader = HistoryStore::Open(dir_, readOnly);  // lumora-data check
  ASSERT_TRUE(reader.ok()) << reader.message();
  std::vector<Draw> expected;
  {
    Result<HistoryStore> store = HistoryStore::Open(dir_);
    ASSERT_TRUE(store.ok()) << store.message();
    DrawHistory history = HistoryFromGame(*store->Load());
    YearTable table = BuildYearTable(history);
    // The reads make the reader really use the file and its log before the saves begin; an open
    // that has read nothing might not get in the way.
    ASSERT_TRUE(reader->Load().ok());
    ASSERT_TRUE(reader->Load().ok());  // reads the file, with the log, while the program runs
    // More saves than fit in the log before SQLite would checkpoint by itself.
    for (int j = 0; j < 600; ++j) {
      ASSERT_TRUE(store->StoreDraw(history, table, 261, DrawNumber(j)).ok());
    }
    // 1,054 draws and 600 more make 1,654, so row 3 is index 1396. This late correction must reach
    // the file as well as the new draws.
    ASSERT_TRUE(store->StoreDraw(history, table, 3, Draw{1, 2, 3, 4, 5}).ok());
    expected = history.DrawArchive;
  }
  // A copy of history.sqlite3 by itself, taken while the reader is still open.
  const fs::path copy = root_ / "copy";
  fs::create_directories(copy);
  // The log is left behind on purpose: whatever had stayed in it would be missing from the copy.
  fs::copy_file(HistoryFile(dir_), HistoryFile(copy));
  EXPECT_EQ(LoadFrom(copy), expected);
  EXPECT_EQ(reader->Load()->draws, expected);
}

// The writer is still open, so its save may be in the log alone. The reader has to take the log
// into account to see it.
TEST_F(HistoryStoreTest, ReadOnlyReaderSeesSavesOfTheRunningProgram) {
  Result<HistoryStore> writer = HistoryStore::Open(dir_);
  ASSERT_TRUE(writer.ok()) << writer.message();
  DrawHistory history = HistoryFromGame(*writer->Load());
  YearTable table = BuildYearTable(history);
  ASSERT_TRUE(writer->StoreDraw(history, table, 261, Draw{5, 6, 7, 8, 9}).ok());
  StoreOptions options;
  options.readOnly = true;
  Result<HistoryStore> reader = HistoryStore::Open(dir_, options);
  ASSERT_TRUE(reader.ok()) << reader.message();
  EXPECT_EQ(reader->Load()->draws, history.DrawArchive);
}

// A creation works under a name ending in its process id. Such a file may be removed when that
// process no longer runs, and a writable open does so; a running process's file and names of
// another form stay.
TEST_F(HistoryStoreTest, LeftoversOfInterruptedCreationsGoAtTheNextStart) {
  ASSERT_TRUE(HistoryStore::Open(dir_).ok());
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  // Until it is waited for, an ended child still counts as an existing process, and its files
  // would look as if they were in use.
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string dead = "history.sqlite3.new." + std::to_string(gone);
  // The same name with the endings SQLite gives its side files, which an interrupted creation can
  // leave as well.
  const std::vector<std::string> leftovers = {dead, dead + "-journal", dead + "-wal",
                                              dead + "-shm"};
  // pid 1 always runs; the other names are no creation's.
  const std::vector<std::string> kept = {"history.sqlite3.new.1", "history.sqlite3.new.x12",
                                         "history.sqlite3.new." + std::to_string(gone) + ".csv",
                                         "other.sqlite3.new." + std::to_string(gone)};
  for (const std::string& name : leftovers) WriteBytes(dir_ / name, "half a history");
  for (const std::string& name : kept) WriteBytes(dir_ / name, "not ours to remove");
  StoreOptions readOnly;
  readOnly.readOnly = true;
  ASSERT_TRUE(HistoryStore::Open(dir_, readOnly).ok());  // lumora-data check removes nothing
  for (const std::string& name : leftovers) EXPECT_TRUE(fs::exists(dir_ / name)) << name;

  ASSERT_TRUE(HistoryStore::Open(dir_).ok());
  for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(dir_ / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir_ / name)) << name;
}

// Both attempts come from one process, so the lock must belong to the holder and not to the
// process: with fcntl record locks the second attempt would succeed.
TEST_F(HistoryStoreTest, DataLockAllowsOneHolder) {
  {
    Result<DataLock> first = DataLock::Acquire(dir_);
    ASSERT_TRUE(first.ok()) << first.message();
    EXPECT_TRUE(DataLock::HeldElsewhere(dir_));
    Result<DataLock> second = DataLock::Acquire(dir_);
    ASSERT_FALSE(second.ok());
    EXPECT_NE(second.message().find("The history in " + dir_.string() +
                                    " is in use by another Lumora program"),
              std::string::npos)
        << second.message();
  }
  // The lock was released when its holder left the block above.
  EXPECT_FALSE(DataLock::HeldElsewhere(dir_));
  EXPECT_TRUE(DataLock::Acquire(dir_).ok());
}

// Two pipes keep the processes in step: the child reports whether it has the lock, then waits; the
// parent tries in the meantime and afterwards lets the child end.
TEST_F(HistoryStoreTest, DataLockHeldByAnotherProcess) {
  int toParent[2];
  int toChild[2];
  ASSERT_EQ(::pipe(toParent), 0);
  ASSERT_EQ(::pipe(toChild), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Result<DataLock> lock = DataLock::Acquire(dir_);
    const char held = lock.ok() ? 'y' : 'n';
    (void)!::write(toParent[1], &held, 1);
    char go;
    (void)!::read(toChild[0], &go, 1);  // hold the lock until the parent has tried
    ::_exit(0);
  }
  char held = 0;
  // Blocks until the child has tried for the lock, so the checks below cannot run too early.
  ASSERT_EQ(::read(toParent[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');
  EXPECT_TRUE(DataLock::HeldElsewhere(dir_));
  EXPECT_FALSE(DataLock::Acquire(dir_).ok());
  ASSERT_EQ(::write(toChild[1], "x", 1), 1);
  int status = 0;
  // Once the child has been waited for, the system has closed its files. It left through _exit
  // without releasing the lock itself, so this wait has to come before the next attempt.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The lock ended with the process that held it.
  EXPECT_TRUE(DataLock::Acquire(dir_).ok());
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(fd);
}

}  // namespace
}  // namespace lumora
