// A results file dropped on the main window: the question names the file, its draws and its
// dates; Cancel changes nothing, OK imports as lumora-data import does (the .bak kept, every
// window from then on on the new history, a restart finds it), a refused file says why, and a
// drop over an analysis window is ignored.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/headless_program.h"

namespace lumora {
namespace {

using testing::HeadlessProgram;
using testing::TempDataDir;

constexpr int kBuiltInDraws = 1053;

// `count` daily draws from Thursday January 1, 2009, as a result site publishes them.
std::filesystem::path WriteResults(const std::filesystem::path& dir, int count) {
  const std::filesystem::path file = dir / "results.csv";
  std::ofstream out(file);
  out << "Draw Date,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5\n";
  int year = 2009, month = 1, day = 1;
  const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int i = 0; i < count; ++i) {
    const int a = i % 31 + 1;
    char date[40];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
    out << date << ',' << a << ',' << a + 1 << ',' << a + 2 << ',' << a + 3 << ',' << a + 4 << '\n';
    if (++day > lengths[month - 1]) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
  return file;
}

class DropImportTest : public ::testing::Test {
 protected:
  TempDataDir data_, files_;
  std::filesystem::path Bak() const { return data_.path() / "history.sqlite3.bak"; }
};

TEST_F(DropImportTest, TheQuestionNamesTheFileItsDrawsAndDatesAndCancelChangesNothing) {
  const std::filesystem::path results = WriteResults(files_.path(), 300);
  HeadlessProgram program(data_.path());
  program.driver().Drop(results.string());
  const std::optional<DialogView> asked = program.desktop().OpenDialog();
  ASSERT_TRUE(asked.has_value());
  EXPECT_EQ(asked->caption, "Import Results");
  ASSERT_FALSE(asked->texts.empty());
  EXPECT_EQ(asked->texts[0],
            "Replace the history with the 300 draws from results.csv (Thursday January  1, 2009 "
            "to Tuesday October 27, 2009)?");
  program.Button(kDialogCancelId);
  EXPECT_FALSE(program.desktop().OpenDialog().has_value());
  EXPECT_EQ(program.app().DrawCount(), kBuiltInDraws);
  EXPECT_FALSE(std::filesystem::exists(Bak()));
  // Escape is a Cancel as well.
  program.driver().Drop(results.string());
  program.driver().Key({Key::Escape, 0, false});
  EXPECT_FALSE(program.desktop().OpenDialog().has_value());
  EXPECT_EQ(program.app().DrawCount(), kBuiltInDraws);
}

TEST_F(DropImportTest, OkImportsKeepsTheBakAndEveryWindowAfterwardsReadsTheNewHistory) {
  const std::filesystem::path results = WriteResults(files_.path(), 300);
  {
    HeadlessProgram program(data_.path());
    program.driver().Drop(results.string());
    program.Button(kDialogOkId);
    EXPECT_FALSE(program.desktop().OpenDialog().has_value());
    EXPECT_EQ(program.app().DrawCount(), 300);
    EXPECT_TRUE(std::filesystem::exists(Bak()));
    // The chart's date selection opens on the newest draw of the new history.
    program.Button(1004);
    EXPECT_EQ(program.selection().SelectedDateText, "Tuesday October 27, 2009");
    program.Button(1013);
  }
  HeadlessProgram again(data_.path());
  EXPECT_EQ(again.app().DrawCount(), 300) << "the import is in the store";
}

TEST_F(DropImportTest, ARefusedFileSaysWhyAndChangesNothing) {
  HeadlessProgram program(data_.path());
  for (const std::filesystem::path& file :
       {WriteResults(files_.path(), 12), files_.path() / "missing.csv"}) {
    program.driver().Drop(file.string());
    const std::optional<DialogView> refused = program.desktop().OpenDialog();
    ASSERT_TRUE(refused.has_value()) << file;
    EXPECT_EQ(refused->caption, "Results Not Imported");
    ASSERT_EQ(refused->texts.size(), 2u);
    EXPECT_FALSE(refused->texts[1].empty());
    program.Button(kDialogOkId);
    EXPECT_EQ(program.app().DrawCount(), kBuiltInDraws);
    EXPECT_FALSE(std::filesystem::exists(Bak()));
  }
}

TEST_F(DropImportTest, ADropOverAnAnalysisWindowOrADialogIsIgnored) {
  const std::filesystem::path results = WriteResults(files_.path(), 300);
  HeadlessProgram program(data_.path());
  program.Button(1001);
  program.driver().Drop(results.string());
  EXPECT_FALSE(program.desktop().OpenDialog().has_value());
  program.Button(1013);
  program.Menu(12);  // the About box
  program.driver().Drop(results.string());
  EXPECT_EQ(program.desktop().OpenDialog()->caption.find("Import"), std::string::npos);
  program.Button(kDialogOkId);
  EXPECT_EQ(program.app().DrawCount(), kBuiltInDraws);
}

}  // namespace
}  // namespace lumora
