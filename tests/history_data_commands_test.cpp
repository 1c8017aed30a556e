// lumora-data's commands in process: export of a fresh folder, import and check round trip,
// all-or-nothing imports and the lock.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "history/calendar.h"
#include "history/data_commands.h"
#include "history/data_lock.h"
#include "history/history_csv.h"
#include "history/history_store.h"
#include "history/results_import.h"
#include "resources/embedded_files.h"
#include "tests/history_fixture.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

using fixture::ReadBytes;

// Binary mode keeps the bytes as given, and an existing file is replaced. The temporary stream
// closes at the end of the statement, so the bytes are in the file before a command reads it.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives each test its own new folder under /tmp and removes it with everything inside afterwards,
// so no test sees another's history, backup or lock.
class DataCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/lumora-data-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(DataCommandsTest, ExportOfFreshFolderImportElsewhereAndCheckRoundTrip) {
  // The folder does not exist yet. Export then answers with the built-in history, and a later
  // check makes sure that this reading command left no history file behind.
  const fs::path fresh = root_ / "fresh";
  Result<std::string> exported = ExportHistory(fresh);
  ASSERT_TRUE(exported.ok()) << exported.message();
  EXPECT_EQ(*exported, EmbeddedText("initial_history.csv"));
  EXPECT_NE(exported->find("\n793,1996-02-29,"), std::string::npos);
  EXPECT_NE(exported->find("\n1052,1997-02-26,"), std::string::npos);
  EXPECT_TRUE(exported->ends_with("\n"));
  EXPECT_FALSE(fs::exists(HistoryFile(fresh))) << "export wrote a history";

  const fs::path csv = root_ / "history.csv";
  WriteBytes(csv, *exported);
  // The import goes to a second folder, so what check and export report there can only have come
  // from the CSV file.
  const fs::path other = root_ / "other";
  Result<std::string> imported = ImportHistory(csv, other);
  ASSERT_TRUE(imported.ok()) << imported.message();
  EXPECT_NE(imported->find("1053 draws"), std::string::npos) << *imported;

  Result<std::string> checked = CheckHistory(other);
  ASSERT_TRUE(checked.ok()) << checked.message();
  EXPECT_NE(checked->find("file: " + HistoryFile(other).string() + "\n"), std::string::npos);
  EXPECT_NE(checked->find("draws: 1053 (index 0 to 1052)\n"), std::string::npos) << *checked;
  EXPECT_NE(checked->find("first: Friday October 11, 1991 (1991-10-11)\n"), std::string::npos);
  EXPECT_NE(checked->find("last: Wednesday February 26, 1997 (1997-02-26)\n"), std::string::npos);
  EXPECT_NE(checked->find("placeholders: 3 (index "), std::string::npos) << *checked;

  // Comparing the second export with the first byte for byte covers the whole path: text to draws,
  // draws to the store, and back to text. The three placeholders have to survive it too.
  Result<std::string> again = ExportHistory(other);
  ASSERT_TRUE(again.ok()) << again.message();
  EXPECT_EQ(*again, *exported);
}

TEST_F(DataCommandsTest, ImportOfPublishedResultsReplacesAndKeepsBackup) {
  const fs::path dir = root_ / "data";
  // Opening the store puts a starting history in the folder. Without it the import would have
  // nothing to replace, and so nothing to back up.
  ASSERT_TRUE(HistoryStore::Open(dir).ok());
  // This form differs from the canonical one in its header, separator, date style and order, and
  // it has no index. Draw 299 comes first and begins "4/8/1994;", month before day and without
  // leading zeros.
  std::string text = "Draw Date;Numbers\n";
  for (int k = 299; k >= 0; --k) {  // newest first, as many lotteries list them
    const Date date = BuiltInDrawDate(k);
    text += std::to_string(date.month) + "/" + std::to_string(date.day) + "/" +
            std::to_string(date.year);
    // to_string takes the small integer as an int and writes its digits; streaming a std::uint8_t
    // would write it as a character.
    for (std::uint8_t n : fixture::DrawNumber(k)) text += ";" + std::to_string(n);
    text += "\n";
  }
  const fs::path csv = root_ / "published.csv";
  WriteBytes(csv, text);
  Result<std::string> imported = ImportHistory(csv, dir);
  ASSERT_TRUE(imported.ok()) << imported.message();
  Result<HistoryStore> store = HistoryStore::Open(dir);
  ASSERT_TRUE(store.ok());
  // The store must hold the draws oldest first although the file lists them newest first, so the
  // import has to turn the order round.
  EXPECT_EQ(store->Load()->draws, fixture::DrawsWith(300));
  EXPECT_TRUE(fs::exists(BackupFile(dir)));
}

TEST_F(DataCommandsTest, BadFileImportsNothing) {
  const fs::path dir = root_ / "data";
  const fs::path csv = root_ / "bad.csv";
  // Draw 498 on line 500 holds the number 36.
  std::string text = FormatHistoryCsv(fixture::DrawsWith(1000));
  // The leading newline ties the search to the start of a line, so "498," cannot match inside
  // another field. The position found is then moved past the date's comma, and only the five
  // numbers up to the line end are replaced.
  const std::string line = "\n498," + IsoDate(BuiltInDrawDate(498)) + ",";
  const std::size_t at = text.find(line) + line.size();
  text.replace(at, text.find('\n', at) - at, "1,2,3,4,36");
  WriteBytes(csv, text);
  // Into a folder with no history: not even the folder is made.
  Result<std::string> refused = ImportHistory(csv, dir);
  ASSERT_FALSE(refused.ok());
  EXPECT_TRUE(refused.message().starts_with(csv.string() + " line 500: ")) << refused.message();
  EXPECT_FALSE(fs::exists(dir));
  // Into a folder with a history: it stays as it was, and no backup appears.
  ASSERT_TRUE(HistoryStore::Open(dir).ok());
  const std::string before = ReadBytes(HistoryFile(dir));
  EXPECT_FALSE(ImportHistory(csv, dir).ok());
  EXPECT_EQ(ReadBytes(HistoryFile(dir)), before);
  EXPECT_FALSE(fs::exists(BackupFile(dir)));
  EXPECT_FALSE(ImportHistory(root_ / "no such file.csv", dir).ok());
}

TEST_F(DataCommandsTest, ImportIsRefusedWhileTheProgramHoldsTheLock) {
  const fs::path dir = root_ / "data";
  ASSERT_TRUE(HistoryStore::Open(dir).ok());
  const std::string before = ReadBytes(HistoryFile(dir));
  const fs::path csv = root_ / "history.csv";
  WriteBytes(csv, std::string(EmbeddedText("initial_history.csv")));
  // The test takes the lock itself and stands in for the running program. The lock has to shut out
  // a second taker even within one process.
  Result<DataLock> program = DataLock::Acquire(dir);
  ASSERT_TRUE(program.ok());
  Result<std::string> refused = ImportHistory(csv, dir);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.message().find("is in use by another Lumora program"), std::string::npos)
      << refused.message();
  EXPECT_EQ(ReadBytes(HistoryFile(dir)), before);
  // Assigning an error to the result destroys the DataLock it held, which releases the lock. The
  // same import then succeeds, so the lock was the only reason for the refusal.
  program = Error{"the program ended"};
  EXPECT_TRUE(ImportHistory(csv, dir).ok());
}

TEST_F(DataCommandsTest, CheckAndExportRefuseABadHistory) {
  const fs::path dir = root_ / "data";
  ASSERT_TRUE(HistoryStore::Open(dir).ok());
  // The bytes overwrite a history that was good a moment ago. Both commands must report the file
  // and leave it as it is, not repair it or fall back to the built-in history.
  WriteBytes(HistoryFile(dir), "not a database at all, but long enough to look like one maybe");
  const std::string before = ReadBytes(HistoryFile(dir));
  Result<std::string> checked = CheckHistory(dir);
  ASSERT_FALSE(checked.ok());
  EXPECT_NE(checked.message().find(HistoryFile(dir).string()), std::string::npos);
  EXPECT_FALSE(ExportHistory(dir).ok());
  EXPECT_EQ(ReadBytes(HistoryFile(dir)), before);
}

// Built from the source folder set at compile time, so the tests find their files from whatever
// folder they are run in.
const fs::path kResults = fs::path(LUMORA_SOURCE_DIR) / "tests/fixtures/results";

// Fixes the day the import takes as today, so the outcome does not change with the date on the
// machine running the tests.
ImportOptions Today2026() {
  ImportOptions options;
  options.today = DayNumber(2026, 12, 22);
  return options;
}

TEST_F(DataCommandsTest, DryRunSaysWhatWouldBeImportedAndWritesNothing) {
  const fs::path dir = root_ / "data";
  // The file is listed newest first, yet the report's first and last draws are by date: January
  // 2009 before October 2010. The order in the file is reported on a line of its own.
  Result<std::string> planned = ImportHistory(kResults / "quoted_extra_columns_newest_first.csv",
                                              dir, Today2026(), ImportMode::DryRun);
  ASSERT_TRUE(planned.ok()) << planned.message();
  EXPECT_NE(planned->find("Would import 270 draws from "), std::string::npos) << *planned;
  EXPECT_NE(planned->find("nothing was written"), std::string::npos) << *planned;
  EXPECT_NE(planned->find("\nfirst: Wednesday January  7, 2009 (2009-01-07)\n"),
            std::string::npos) << *planned;
  EXPECT_NE(planned->find("\nlast: Saturday October  2, 2010 (2010-10-02)\n"), std::string::npos)
      << *planned;
  EXPECT_NE(planned->find("\ndraw days: mon,wed,sat\n"), std::string::npos) << *planned;
  EXPECT_NE(planned->find("\norder in the file: newest first\n"), std::string::npos) << *planned;
  EXPECT_NE(planned->find("\nwarnings: 2\n  line "), std::string::npos) << *planned;
  EXPECT_FALSE(fs::exists(dir));
}

// The game of a real lottery, imported: its dates, draw days and draws come back from the store
// exactly, and its export is the file it came from.
TEST_F(DataCommandsTest, ImportedGameRoundTripsThroughTheStore) {
  const fs::path dir = root_ / "data";
  ASSERT_TRUE(HistoryStore::Open(dir).ok());
  Result<std::string> imported =
      ImportHistory(kResults / "us_dates_title_together.csv", dir, Today2026());
  ASSERT_TRUE(imported.ok()) << imported.message();
  EXPECT_TRUE(fs::exists(BackupFile(dir)));

  Result<HistoryStore> store = HistoryStore::Open(dir);
  ASSERT_TRUE(store.ok()) << store.message();
  Result<Game> game = store->Load();
  ASSERT_TRUE(game.ok()) << game.message();
  // Dates, draw days and schedule are compared separately, because the draws alone would look
  // right even if the store had dated them by the built-in schedule. Weekday 3 is Wednesday,
  // counting from Sunday as 0.
  EXPECT_EQ(game->dates, fixture::WednesdayGame(270).dates);
  EXPECT_EQ(game->drawDays, fixture::kMonWedSat);
  EXPECT_EQ(game->schedule, Schedule::DrawDays);
  EXPECT_EQ(DateOfDay(game->dates.front()).weekday, 3);

  Result<std::string> canonical = ExportHistory(dir);
  ASSERT_TRUE(canonical.ok()) << canonical.message();
  EXPECT_EQ(*canonical, ReadBytes(kResults / "canonical.csv"));
  Result<std::string> published = ExportHistory(dir, ExportFormat::Published);
  ASSERT_TRUE(published.ok()) << published.message();
  EXPECT_TRUE(published->starts_with("date,n1,n2,n3,n4,n5\n2009-01-07,")) << *published;

  // The published form reads back to the same game.
  WriteBytes(root_ / "published.csv", *published);
  // The published form has no index and does not state the draw days, so an equal game means that
  // both were worked out again from the dates.
  Result<ImportPlan> again = PlanImport(root_ / "published.csv", Today2026());
  ASSERT_TRUE(again.ok()) << again.message();
  EXPECT_EQ(again->game(), *game);
}

// Newest first, no index, so the first line starts with the separator: every draw is imported,
// the newest too.
TEST_F(DataCommandsTest, NewestFirstLineStartingWithSeparatorIsADraw) {
  const Game builtIn = BuiltInGame();
  std::string text;
  // The index is unsigned, so it is tested before it is lowered: the body sees 1052 down to 0, and
  // the loop ends without using a wrapped value.
  for (std::size_t k = builtIn.draws.size(); k-- > 0;) {
    text += "," + IsoDate(DateOfDay(builtIn.dates[k]));
    for (const std::uint8_t n : builtIn.draws[k]) text += "," + std::to_string(n);
    text += "\n";
  }
  // Makes sure the text really has the shape under test, an empty first field on the newest draw.
  // Taking that line for a header would lose one draw, and the import would report 1052.
  ASSERT_TRUE(text.starts_with(",1997-02-26,"));
  WriteBytes(root_ / "newest.csv", text);
  const fs::path dir = root_ / "data";
  Result<std::string> imported = ImportHistory(root_ / "newest.csv", dir, Today2026());
  ASSERT_TRUE(imported.ok()) << imported.message();
  EXPECT_NE(imported->find("Imported 1053 draws"), std::string::npos) << *imported;
  Result<HistoryStore> store = HistoryStore::Open(dir);
  ASSERT_TRUE(store.ok());
  EXPECT_EQ(*store->Load(), builtIn);
}

TEST_F(DataCommandsTest, FilesThatCannotBeResultsAreRefusedBeforeReading) {
  const fs::path dir = root_ / "data";
  // Larger than any results file: refused at once, by its size, without reading it.
  const fs::path huge = root_ / "huge.csv";
  std::ofstream(huge).close();
  // The empty file is stretched to one byte over the limit, so the test need not write 64 MiB of
  // data. The message gives the size: 64 * 1024 * 1024 + 1 = 67108865.
  fs::resize_file(huge, kMaxResultsFileBytes + 1);
  Result<std::string> refused = ImportHistory(huge, dir, Today2026());
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.message().find("huge.csv is 67108865 bytes"), std::string::npos)
      << refused.message();
  // A FIFO is refused, not waited on; so is a folder.
  const fs::path fifo = root_ / "fifo.csv";
  // Opening a FIFO to read normally waits for a writer, and none ever comes here. An import that
  // opened the path before checking its kind would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  refused = ImportHistory(fifo, dir, Today2026());
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.message().find("is not a regular file"), std::string::npos)
      << refused.message();
  refused = ImportHistory(root_, dir, Today2026());
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.message().find("is a folder"), std::string::npos) << refused.message();
  EXPECT_FALSE(fs::exists(dir));
}

}  // namespace
}  // namespace lumora
