// lumora-data import and export of a real game as a user runs them: the options, a dry run, the
// published form, and refusals that exit 1 and leave the data folder as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "history/calendar.h"
#include "tests/history_fixture.h"
#include "tests/support/process_run.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

using fixture::ReadBytes;

// Runs the built lumora-data program in a fresh temporary folder for each test and judges it by
// exit code, printed text and whether a data folder appeared. The Data helper puts the program
// path before the test's arguments and the data folder after them. Runs within one test share that
// folder, so an import must come before the export or check that reads it.
const fs::path kResults = fs::path(LUMORA_SOURCE_DIR) / "tests/fixtures/results";

class LumoraDataImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lumora-import-XXXXXX";
    // mkdtemp overwrites the X's in place, so the pattern must be a writable array, not a pointer
    // to a literal.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    // Only the path is set here. The folder is not created, so a test can take its absence after a
    // run as proof that nothing was written.
    dataDir_ = (root_ / "data").string();
  }
  void TearDown() override { fs::remove_all(root_); }

  // The vector is taken by value because it is extended at both ends: {"export"} becomes the
  // program path, export, --data-dir and the folder. The caller's first element must therefore be
  // the command.
  testing::ProcessRun Data(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), LUMORA_DATA_PATH);
    arguments.push_back("--data-dir");
    arguments.push_back(dataDir_);
    return testing::RunProgram(arguments, "", {}, root_);
  }

  fs::path root_;
  std::string dataDir_;
};

TEST_F(LumoraDataImportTest, DryRunPrintsThePlanAndWritesNothing) {
  const testing::ProcessRun run =
      Data({"import", (kResults / "weekday_month_names_blanks.txt").string(), "--dry-run"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("Would import 270 draws"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("draw days: mon,wed,sat\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("warnings: 2\n"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(dataDir_));
}

TEST_F(LumoraDataImportTest, ColumnsOptionImportsAndBothExportsReadBack) {
  const testing::ProcessRun imported = Data({"import", (kResults / "columns_option.csv").string(),
                                             "--columns", "draw,date,n1,n2,n3,n4,n5,prize"});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_NE(imported.out.find("Imported 270 draws"), std::string::npos) << imported.out;

  const testing::ProcessRun canonical = Data({"export"});
  ASSERT_EQ(canonical.exitCode, 0) << canonical.err;
  // The export is compared byte for byte, so column order, line ends and draw numbering all count.
  EXPECT_EQ(canonical.out, ReadBytes(kResults / "canonical.csv"));

  const fs::path published = root_ / "published.csv";
  const testing::ProcessRun exported =
      Data({"export", "--format", "published", "-o", published.string()});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  const std::string text = ReadBytes(published);
  EXPECT_TRUE(text.starts_with("date,n1,n2,n3,n4,n5\n2009-01-07,")) << text.substr(0, 60);
  // The newline before and the comma after tie the date to the first field of a line.
  EXPECT_NE(text.find("\n2010-10-02,"), std::string::npos);

  // The published file imports again, with the days given, and the check sees the game.
  const testing::ProcessRun again =
      Data({"import", published.string(), "--draw-days", "mon,wed,sat"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  const testing::ProcessRun checked = Data({"check"});
  ASSERT_EQ(checked.exitCode, 0) << checked.err;
  // The day is padded to two places, which gives two spaces before the 7.
  EXPECT_NE(checked.out.find("first: Wednesday January  7, 2009 (2009-01-07)"), std::string::npos)
      << checked.out;
}

TEST_F(LumoraDataImportTest, FutureDatesNeedAllowFuture) {
  // The Wednesday game moved 30 years on.
  const Game game = fixture::WednesdayGame(300);
  std::string text = "Date,N1,N2,N3,N4,N5\n";
  for (std::size_t k = 0; k < game.draws.size(); ++k) {
    // The shift is 7 * 52 * 30 = 10920 days, a whole number of weeks, so every date keeps its
    // weekday.
    text += IsoDate(DateOfDay(game.dates[k] + 7 * 52 * 30));
    for (const std::uint8_t n : game.draws[k]) text += "," + std::to_string(n);
    text += "\n";
  }
  const fs::path file = root_ / "simulated.csv";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the program reads it.
  std::ofstream(file, std::ios::binary) << text;
  const testing::ProcessRun refused = Data({"import", file.string()});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find(" is after today ("), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("--allow-future"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(dataDir_));
  const testing::ProcessRun allowed = Data({"import", file.string(), "--allow-future"});
  EXPECT_EQ(allowed.exitCode, 0) << allowed.err;
}

TEST_F(LumoraDataImportTest, BadOptionsAndFilesAreRefusedWithWhatToChange) {
  struct Case {
    std::vector<std::string> arguments;
    const char* says;
  };
  const std::string file = (kResults / "canonical.csv").string();
  // The first three cases fail on the option's value, the last two on what the file holds. Under
  // mdy, 21/03/2009 would need a month 21.
  const Case cases[] = {
      {{"import", file, "--date-order", "ymd"}, "--date-order is dmy"},
      {{"import", file, "--draw-days", "mon,funday"}, "\"funday\" is not a weekday"},
      {{"import", file, "--columns", "n1,n2,n3,n4,n5"}, "--columns names no date column"},
      {{"import", (kResults / "refuse_swapped_order.csv").string(), "--date-order", "mdy"},
       "line 2: \"21/03/2009\": day and month look swapped: use --date-order dmy."},
      {{"import", (kResults / "refuse_utf16_no_bom.csv").string()},
       "the file is UTF-16 without a byte-order mark: save it as UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const testing::ProcessRun run = Data(c.arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  // One check after the loop covers all the cases, because they share one data folder.
  EXPECT_FALSE(fs::exists(dataDir_));
}

}  // namespace
}  // namespace lumora
