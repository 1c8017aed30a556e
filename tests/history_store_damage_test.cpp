// Damaged stores and things that are no store: each is refused, by the program's open and by
// lumora-data check and export alike, with a message that names the file, and is left exactly
// as it was (no tool hangs on a named pipe).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "history/data_commands.h"
#include "history/history_store.h"
#include "tests/history_fixture.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using fixture::ReadBytes;

constexpr std::size_t kPage = 4096;

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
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

// Name, kind and, for a regular file, bytes of everything in a folder, without following links
// or opening anything that is not a regular file.
std::string Snapshot(const fs::path& dir) {
  std::string snapshot;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    const fs::file_status status = fs::symlink_status(entry.path());
    snapshot += entry.path().filename().string() + " " +
                std::to_string(static_cast<int>(status.type())) + " ";
    if (status.type() == fs::file_type::regular) snapshot += ReadBytes(entry.path());
    if (status.type() == fs::file_type::symlink) snapshot += fs::read_symlink(entry.path());
    snapshot += "\n";
  }
  return snapshot;
}

struct Damage {
  const char* name;
  // Changes the good store's bytes, or the folder, into the case.
  std::function<void(const fs::path& file, std::string& bytes)> apply;
  const char* says;  // part of the refusal
};

class StoreDamageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/lumora-damage-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    // A store whose live draws (a game of 2009 on) differ in every date from the rows an earlier
    // history left in its free pages, so that each can be found by its date.
    const fs::path dir = root_ / "good";
    Result<HistoryStore> store = HistoryStore::Open(dir);
    ASSERT_TRUE(store.ok()) << store.message();
    ASSERT_TRUE(store->ReplaceAll(BuiltInScheduleGame(fixture::DrawsWith(3000))).ok());
    ASSERT_TRUE(store->ReplaceAll(fixture::WednesdayGame(1053)).ok());
    store = Error{"closed"};
    fs::remove(BackupFile(dir));
    good_ = ReadBytes(HistoryFile(dir));
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }

  static inline fs::path root_;
  static inline std::string good_;
};

// The offset of the first occurrence of text in bytes.
std::size_t Find(const std::string& bytes, const std::string& text) {
  const std::size_t at = bytes.find(text);
  EXPECT_NE(at, std::string::npos) << text;
  return at == std::string::npos ? 0 : at;
}

TEST_F(StoreDamageTest, EveryDamageIsRefusedNamingTheFileAndLeavesItAsItWas) {
  ASSERT_GT(good_.size(), 8 * kPage);
  ASSERT_GT(BigEndian(good_, 36), 0u) << "the good store has free pages";
  const Game game = fixture::WednesdayGame(1053);
  // Draw 500: its date in the file, then its numbers of two and more (0 and 1 take no byte).
  const std::string date500 = IsoDate(DateOfDay(game.dates[500]));
  const auto truncateTo = [](std::size_t pages) {
    return [pages](const fs::path&, std::string& bytes) { bytes.resize(pages * kPage); };
  };
  const Damage cases[] = {
      {"empty", truncateTo(0), "not a Lumora history"},
      {"first page only", truncateTo(1), "cannot be used"},
      {"half the pages",
       [](const fs::path&, std::string& bytes) { bytes.resize(bytes.size() / kPage / 2 * kPage); },
       "cannot be used"},
      {"all but the last page",
       [](const fs::path&, std::string& bytes) { bytes.resize(bytes.size() - kPage); },
       "cannot be used"},
      {"a number of a draw changed",
       [&](const fs::path&, std::string& bytes) { bytes[Find(bytes, date500) + 10] ^= 0x04; },
       "draw index 500"},
      {"a date of a draw changed",
       [&](const fs::path&, std::string& bytes) {
         bytes[Find(bytes, date500) + 9] ^= 0x01;  // still a day, one day off
       },
       "draw index 500"},
      {"a draw's checksum changed",
       [&](const fs::path&, std::string& bytes) {
         const std::size_t at = Find(bytes, date500) + 10;
         bytes[at + 5] ^= 0x10;  // in the eight bytes after the numbers
       },
       "draw index 500"},
      {"the schema changed",
       [](const fs::path&, std::string& bytes) { bytes[Find(bytes, "STRICT")] ^= 0x01; },
       "cannot be used"},
      {"a free page changed",
       [](const fs::path&, std::string& bytes) {
         // The first leaf named by the free list's first trunk page.
         const std::size_t trunk = BigEndian(bytes, 32);
         bytes[(trunk - 1) * kPage + 8 + 3] ^= 0x7F;
       },
       "its structure is damaged"},
      {"the game settings changed",
       [](const fs::path&, std::string& bytes) {
         // Monday, Wednesday, Saturday (0x4A) as another set of days.
         bytes[Find(bytes, "draw-days\x4A") + 9] ^= 0x01;
       },
       "game settings"},
      {"a folder",
       [](const fs::path& file, std::string&) {
         fs::remove(file);
         fs::create_directory(file);
       },
       "it is a folder"},
      {"a named pipe",
       [](const fs::path& file, std::string&) {
         fs::remove(file);
         ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
       },
       "it is a named pipe"},
      {"a link to itself",
       [](const fs::path& file, std::string&) {
         fs::remove(file);
         fs::create_symlink(file.filename(), file);
       },
       "leads back to itself"},
      {"a link to nothing",
       [](const fs::path& file, std::string&) {
         fs::remove(file);
         fs::create_symlink("gone.sqlite3", file);
       },
       "leads nowhere"},
      {"only the log left",
       [](const fs::path& file, std::string&) { fs::rename(file, file.string() + "-wal"); },
       "is still there and may hold saved draws"},
      {"a database of another program",
       [](const fs::path& file, std::string&) {
         fs::remove(file);
         RunSql(file,
                "CREATE TABLE contacts (name TEXT, phone TEXT); INSERT INTO contacts "
                "VALUES ('Ann', '555-0100')");
       },
       "not a Lumora history (schema version 0)"},
      {"another program's database of version 2",
       [](const fs::path& file, std::string&) {
         fs::remove(file);
         RunSql(file, "CREATE TABLE draws (x); PRAGMA user_version = 2");
       },
       "no game settings"},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = root_ / c.name;
    fs::create_directories(dir);
    const fs::path file = HistoryFile(dir);
    WriteBytes(file, good_);
    std::string bytes = good_;
    c.apply(file, bytes);
    if (bytes != good_) WriteBytes(file, bytes);
    const std::string before = Snapshot(dir);

    const auto expectRefusal = [&](const std::string& what, const std::string& message) {
      EXPECT_NE(message.find(file.string()), std::string::npos) << what << ": " << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << what << ": " << message;
    };
    std::string programSays;
    for (bool readOnly : {false, true}) {
      StoreOptions options;
      options.readOnly = readOnly;
      Result<HistoryStore> store = HistoryStore::Open(dir, options);
      ASSERT_FALSE(store.ok());
      expectRefusal(readOnly ? "read-only open" : "open", store.message());
      if (!readOnly) programSays = store.message();
    }
    // The tools refuse as the program does, in the same words.
    Result<std::string> checked = CheckHistory(dir);
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.message(), programSays);
    Result<std::string> exported = ExportHistory(dir);
    ASSERT_FALSE(exported.ok());
    EXPECT_EQ(exported.message(), programSays);
    EXPECT_EQ(Snapshot(dir), before) << "the refused store was changed";
  }
}

TEST_F(StoreDamageTest, TheGoodStoreItselfOpens) {
  const fs::path dir = root_ / "copy of the good store";
  fs::create_directories(dir);
  WriteBytes(HistoryFile(dir), good_);
  Result<HistoryStore> store = HistoryStore::Open(dir);
  ASSERT_TRUE(store.ok()) << store.message();
  EXPECT_EQ(*store->Load(), fixture::WednesdayGame(1053));
}

}  // namespace
}  // namespace lumora
