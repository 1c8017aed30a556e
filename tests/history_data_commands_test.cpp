// lumora-data's commands in process: export of a fresh folder, import and check round trip,
// all-or-nothing imports and the lock.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "history/calendar.h"
#include "history/data_commands.h"
#include "history/data_lock.h"
#include "history/history_csv.h"
#include "history/history_store.h"
#include "resources/embedded_files.h"
#include "tests/history_fixture.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

using fixture::ReadBytes;

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class DataCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lumora-data-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(DataCommandsTest, ExportOfFreshFolderImportElsewhereAndCheckRoundTrip) {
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

  Result<std::string> again = ExportHistory(other);
  ASSERT_TRUE(again.ok()) << again.message();
  EXPECT_EQ(*again, *exported);
}

TEST_F(DataCommandsTest, ImportOfPublishedResultsReplacesAndKeepsBackup) {
  const fs::path dir = root_ / "data";
  ASSERT_TRUE(HistoryStore::Open(dir).ok());
  std::string text = "Draw Date;Numbers\n";
  for (int k = 299; k >= 0; --k) {  // newest first, as many lotteries list them
    const Date date = BuiltInDrawDate(k);
    text += std::to_string(date.month) + "/" + std::to_string(date.day) + "/" +
            std::to_string(date.year);
    for (std::uint8_t n : fixture::DrawNumber(k)) text += ";" + std::to_string(n);
    text += "\n";
  }
  const fs::path csv = root_ / "published.csv";
  WriteBytes(csv, text);
  Result<std::string> imported = ImportHistory(csv, dir);
  ASSERT_TRUE(imported.ok()) << imported.message();
  Result<HistoryStore> store = HistoryStore::Open(dir);
  ASSERT_TRUE(store.ok());
  EXPECT_EQ(store->Load()->draws, fixture::DrawsWith(300));
  EXPECT_TRUE(fs::exists(BackupFile(dir)));
}

TEST_F(DataCommandsTest, BadFileImportsNothing) {
  const fs::path dir = root_ / "data";
  const fs::path csv = root_ / "bad.csv";
  // Draw 498 on line 500 holds the number 36.
  std::string text = FormatHistoryCsv(fixture::DrawsWith(1000));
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
  Result<DataLock> program = DataLock::Acquire(dir);
  ASSERT_TRUE(program.ok());
  Result<std::string> refused = ImportHistory(csv, dir);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.message().find("is in use by another Lumora program"), std::string::npos)
      << refused.message();
  EXPECT_EQ(ReadBytes(HistoryFile(dir)), before);
  program = Error{"the program ended"};
  EXPECT_TRUE(ImportHistory(csv, dir).ok());
}

TEST_F(DataCommandsTest, CheckAndExportRefuseABadHistory) {
  const fs::path dir = root_ / "data";
  ASSERT_TRUE(HistoryStore::Open(dir).ok());
  WriteBytes(HistoryFile(dir), "not a database at all, but long enough to look like one maybe");
  const std::string before = ReadBytes(HistoryFile(dir));
  Result<std::string> checked = CheckHistory(dir);
  ASSERT_FALSE(checked.ok());
  EXPECT_NE(checked.message().find(HistoryFile(dir).string()), std::string::npos);
  EXPECT_FALSE(ExportHistory(dir).ok());
  EXPECT_EQ(ReadBytes(HistoryFile(dir)), before);
}

}  // namespace
}  // namespace lumora
