// Stores of other schema versions: one written before draws kept their dates (a file the
// program of that time made, kept in tests/fixtures/store) is upgraded in place with every draw
// and date unchanged and its previous file kept as .bak; one whose upgrade cannot be done and
// one from a newer Lumora are refused and left byte for byte.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <string>

#include "history/data_commands.h"
#include "history/history_store.h"
#include "tests/history_fault_vfs.h"
#include "tests/history_fixture.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using fixture::ReadBytes;

const fs::path kFirstVersionStore =
    fs::path(LUMORA_SOURCE_DIR) / "tests" / "fixtures" / "store" / "schema1-history.sqlite3";

// What the fixture holds: the built-in history, a new draw 3 11 17 25 33 and draw 1052
// corrected to 4 11 16 28 35, all on the built-in schedule.
Game FixtureGame() {
  std::vector<Draw> draws = BuiltInDraws();
  draws[1052] = Draw{4, 11, 16, 28, 35};
  draws.push_back(Draw{3, 11, 17, 25, 33});
  return BuiltInScheduleGame(std::move(draws));
}

std::string Listing(const fs::path& dir) {
  std::string listing;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    listing += entry.path().filename().string() + " " + std::to_string(entry.file_size()) + "\n";
  }
  return listing;
}

// The first column of the first row of a query on a file, as text.
std::string Query(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  std::string value = "(no row)";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      value = std::string("(error) ") + sqlite3_errmsg(db);
    } else if (sqlite3_step(stmt) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      value = text ? reinterpret_cast<const char*>(text) : "NULL";
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

void RunSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

class StoreUpgradeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lumora-upgrade-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    dir_ = root_ / "data";
    fs::create_directories(dir_);
    // Queried as a copy: SQLite leaves a log and shared memory beside a file it reads.
    original_ = root_ / "fixture.sqlite3";
    fs::copy_file(kFirstVersionStore, original_);
  }
  void TearDown() override {
    FaultVfs::FailWrites = false;
    fs::remove_all(root_);
  }

  fs::path CopyOfFixture() {
    const fs::path file = HistoryFile(dir_);
    fs::copy_file(kFirstVersionStore, file);
    return file;
  }

  fs::path root_;
  fs::path dir_;
  fs::path original_;
};

TEST_F(StoreUpgradeTest, FirstVersionIsUpgradedInPlaceWithEveryDrawAndDateUnchanged) {
  const fs::path file = CopyOfFixture();
  ASSERT_EQ(Query(file, "PRAGMA user_version"), "1");
  // lumora-data check reads it as it is and changes nothing.
  Result<std::string> checked = CheckHistory(dir_);
  ASSERT_TRUE(checked.ok()) << checked.message();
  EXPECT_NE(checked->find("draws: 1054"), std::string::npos) << *checked;
  EXPECT_EQ(ReadBytes(file), ReadBytes(kFirstVersionStore));

  {
    Result<HistoryStore> store = HistoryStore::Open(dir_);
    ASSERT_TRUE(store.ok()) << store.message();
    EXPECT_EQ(store->ReadOnlyReason(), "");
    Result<Game> game = store->Load();
    ASSERT_TRUE(game.ok()) << game.message();
    EXPECT_EQ(*game, FixtureGame());
  }
  EXPECT_EQ(Query(file, "PRAGMA user_version"), "2");
  EXPECT_EQ(Query(file, "PRAGMA quick_check"), "ok");
  EXPECT_EQ(Query(file, "SELECT draw_date FROM draws WHERE draw_index = 1053"), "1997-02-27");
  EXPECT_EQ(Query(file, "SELECT schedule FROM game"), "built-in");
  EXPECT_EQ(Query(file, "SELECT count(*) FROM sqlite_schema WHERE name LIKE 'first_version%'"),
            "0");
  // The previous file, as it was: a store of the first version with the same draws.
  const fs::path backup = BackupFile(dir_);
  ASSERT_TRUE(fs::exists(backup));
  EXPECT_EQ(Query(backup, "PRAGMA user_version"), "1");
  const char* everyDraw = "SELECT group_concat(n1 || n2 || n3 || n4 || n5, ',') FROM draws";
  EXPECT_EQ(Query(backup, everyDraw), Query(original_, everyDraw));
  EXPECT_FALSE(fs::exists(dir_ / "history.sqlite3.bak.new"));

  // Later opens read the new version and keep the backup as it is; saves keep their dates.
  const std::string backupBytes = ReadBytes(backup);
  Result<HistoryStore> store = HistoryStore::Open(dir_);
  ASSERT_TRUE(store.ok()) << store.message();
  DrawHistory history = HistoryFromGame(*store->Load());
  YearTable table = BuildYearTable(history);
  ASSERT_TRUE(store->StoreDraw(history, table, 261, Draw{1, 2, 3, 4, 5}).ok());
  store = Error{"closed"};
  EXPECT_EQ(ReadBytes(backup), backupBytes);
  Result<HistoryStore> again = HistoryStore::Open(dir_);
  ASSERT_TRUE(again.ok()) << again.message();
  EXPECT_EQ(again->Load()->dates.back(), DayNumber(1997, 2, 28));
}

TEST_F(StoreUpgradeTest, UpgradeThatCannotBeDoneIsRefusedAndLeavesTheFileAsItWas) {
  const fs::path file = CopyOfFixture();
  // Another program added a table of the name the new version needs.
  RunSql(file, "CREATE TABLE game (note TEXT)");
  const std::string bytes = ReadBytes(file);
  const std::string listing = Listing(dir_);
  Result<HistoryStore> store = HistoryStore::Open(dir_);
  ASSERT_FALSE(store.ok());
  EXPECT_NE(store.message().find(file.string()), std::string::npos) << store.message();
  EXPECT_NE(store.message().find("could not be brought up to date"), std::string::npos)
      << store.message();
  EXPECT_NE(store.message().find("It was left as it is"), std::string::npos) << store.message();
  EXPECT_EQ(ReadBytes(file), bytes);
  EXPECT_EQ(Listing(dir_), listing) << "no backup, log or copy stays behind";
}

TEST_F(StoreUpgradeTest, UpgradeWithoutRoomOnTheDiskShowsTheOldVersionReadOnly) {
  const fs::path file = CopyOfFixture();
  const std::string listing = Listing(dir_);
  StoreOptions options;
  options.vfs = FaultVfs::Name();
  FaultVfs::FailWrites = true;
  {
    Result<HistoryStore> store = HistoryStore::Open(dir_, options);
    FaultVfs::FailWrites = false;
    ASSERT_TRUE(store.ok()) << store.message();
    EXPECT_EQ(store->ReadOnlyReason(), "the disk was full when Lumora started");
    EXPECT_EQ(*store->Load(), FixtureGame());
  }
  EXPECT_EQ(ReadBytes(file), ReadBytes(original_));
  EXPECT_EQ(Listing(dir_), listing) << "no backup, log or copy stays behind";
}

TEST_F(StoreUpgradeTest, StoreOfANewerVersionIsRefusedAndLeftByteForByte) {
  ASSERT_TRUE(HistoryStore::Open(dir_).ok());
  const fs::path file = HistoryFile(dir_);
  RunSql(file, "PRAGMA user_version = 3");
  const std::string bytes = ReadBytes(file);
  const std::string listing = Listing(dir_);
  for (bool readOnly : {false, true}) {
    StoreOptions options;
    options.readOnly = readOnly;
    Result<HistoryStore> store = HistoryStore::Open(dir_, options);
    ASSERT_FALSE(store.ok());
    EXPECT_EQ(store.message(), "The history " + file.string() +
                                   " was written by a newer version of Lumora (schema version 3; "
                                   "this version reads versions up to 2). It was left as it is: "
                                   "use it with that newer version of Lumora.");
  }
  EXPECT_FALSE(CheckHistory(dir_).ok());
  EXPECT_EQ(ReadBytes(file), bytes);
  EXPECT_EQ(Listing(dir_), listing);
}

}  // namespace
}  // namespace lumora
