// The data-entry window through the whole program on the headless backend: picking numbers on
// the grid, the validity line, saving to a real store that a restart reads back, and a save the
// store refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "history/calendar.h"
#include "shell/data_entry_window.h"
#include "shell/main_window.h"
#include "support/headless_program.h"

namespace lumora {
namespace {

using testing::HeadlessProgram;
using testing::TempDataDir;

constexpr int kOpenDataEntry = 1006;
constexpr int kBack = 1021, kAhead = 1022;
constexpr int kEnterData = 1020;
constexpr int kSave = 1000;
constexpr int kExitWithoutSaving = 1017;
constexpr int kHelp = 1152;
constexpr int kBuiltInDrawCount = 1053;

constexpr Draw kNothing{0, 0, 0, 0, 0};

// Clicks, a row of the year table to edit, and what the window holds.
class DataEntryTest : public ::testing::Test {
 protected:
  TempDataDir dir;
  std::optional<HeadlessProgram> program;

  void SetUp() override { program.emplace(dir.path()); }

  // Opens "Enter New Data" on year-table row `row` (260 the newest draw, 261 the next).
  void OpenOnRow(int row) {
    program->Button(kOpenDataEntry);
    for (int r = 260; r < row; ++r) program->Button(kAhead);
    for (int r = 260; r > row; --r) program->Button(kBack);
    ASSERT_EQ(program->selection().EntryRow, row);
    program->Button(kEnterData);
    ASSERT_EQ(program->selection().ViewState, 13);
  }
  DataEntryWindow& Entry() {
    auto* window = dynamic_cast<DataEntryWindow*>(&program->Top());
    EXPECT_NE(window, nullptr) << "the top window is " << program->Top().Caption();
    return *window;
  }
  void ClickNumber(int n) {
    const OutlineBox box = entry_grid::CellBox(n);
    program->ClientClick((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  }
  bool Marked(int n) {
    const OutlineBox mark = entry_grid::MarkBox(n);
    return program->Pixel(mark.left, (mark.top + mark.bottom) / 2) == palette::Red;
  }
  // The slots, the marks and the validity line on the screen agree with `selection`.
  void ExpectShown(const Draw& selection) {
    bool complete = true;
    for (int j = 1; j <= 5; ++j) {
      char text[8];
      std::snprintf(text, sizeof text, "%3d ", selection[j - 1]);
      EXPECT_TRUE(program->ShowsText(52 * j + 6, 77, text, palette::Blue)) << "slot " << j;
      complete = complete && selection[j - 1] != 0;
    }
    for (int n = 1; n <= kNumbers; ++n) {
      EXPECT_EQ(Marked(n), DrawHolds(selection, n)) << "mark of " << n;
    }
    if (complete) {
      EXPECT_TRUE(
          program->ShowsText(54, 114, "    Data is VALID and CAN be Saved   ", palette::Blue));
    } else {
      EXPECT_TRUE(program->ShowsText(57, 114, "Data is INVALID and CAN'T be Saved", palette::Red));
    }
  }
  void ExpectSelection(const Draw& selection) {
    EXPECT_EQ(Entry().Selection(), selection);
    EXPECT_EQ(Entry().Invalid(), std::count(selection.begin(), selection.end(), 0) > 0);
    ExpectShown(selection);
  }
};

TEST_F(DataEntryTest, NextDrawStartsEmptyAndFiveClicksMakeItValidAndSorted) {
  OpenOnRow(261);
  EXPECT_EQ(program->Top().Caption(), "Enter New Data");
  EXPECT_TRUE(program->ShowsText(80, 33, "Thursday February 27, 1997", palette::Yellow));
  ExpectSelection(kNothing);

  // Invalid data cannot be saved: nothing happens.
  program->Button(kSave);
  EXPECT_EQ(program->selection().ViewState, 13);
  EXPECT_EQ(program->app().DrawCount(), kBuiltInDrawCount);

  ClickNumber(30);
  ExpectSelection({0, 0, 0, 0, 30});
  ClickNumber(5);
  ClickNumber(17);
  ClickNumber(2);
  ExpectSelection({0, 2, 5, 17, 30});
  ClickNumber(35);
  ExpectSelection({2, 5, 17, 30, 35});

  ClickNumber(8);  // a sixth number
  ExpectSelection({2, 5, 17, 30, 35});

  ClickNumber(17);  // deselected: the empty slot sorts first
  ExpectSelection({0, 2, 5, 30, 35});
  ClickNumber(8);
  ExpectSelection({2, 5, 8, 30, 35});
}

TEST_F(DataEntryTest, ExistingDrawStartsWithItsNumbersMarked) {
  OpenOnRow(259);
  const Draw stored = YearRow(program->app().table(), 259);
  EXPECT_EQ(stored, ArchiveDraw(program->app().history(), kBuiltInDrawCount - 2));
  ExpectSelection(stored);
}

// Where the click bands begin and end: each click, on an empty selection, selects this number
// (0: the click is ignored).
struct BandCase {
  int x, y;
  int number;
};

TEST_F(DataEntryTest, ClicksSelectInsideTheBandsAndGapsAndNowhereElse) {
  const std::vector<BandCase> cases{
      {74, 143, 1},                                 // top left corner of the bands
      {113, 150, 1},                                // in the gap right of the first column's boxes
      {114, 150, 8},                                // the second column starts
      {90, 178, 1},                                 // in the gap below the first row's boxes
      {90, 179, 2},  {277, 410, 35},                // bottom right corner of the last band
      {278, 150, 0},                                // right of the last column
      {299, 300, 0}, {300, 300, 0},  {73, 150, 0},  // left of the first column
      {50, 150, 0},  {90, 142, 0},                  // above the first row
      {90, 100, 0},  {90, 411, 0},                  // below the last row
      {400, 235, 0},                                // on the right panel, clear of the buttons
  };
  OpenOnRow(261);
  for (const BandCase& c : cases) {
    SCOPED_TRACE("click at " + std::to_string(c.x) + "," + std::to_string(c.y));
    program->ClientClick(c.x, c.y);
    const Draw expected{0, 0, 0, 0, static_cast<std::uint8_t>(c.number)};
    EXPECT_EQ(Entry().Selection(), expected);
    if (c.number != 0) {
      EXPECT_TRUE(Marked(c.number));
      program->ClientClick(c.x, c.y);  // and deselected again
      EXPECT_EQ(Entry().Selection(), kNothing);
      EXPECT_FALSE(Marked(c.number));
    }
  }
}

TEST_F(DataEntryTest, RepaintNeverChangesTheSelection) {
  OpenOnRow(261);
  ClickNumber(12);
  ClickNumber(3);
  const Draw picked{0, 0, 0, 3, 12};
  ExpectSelection(picked);

  // The last click lies on the grid: a paint must not apply it again.
  Window& entry = program->Top();
  entry.Invalidate(Rect{0, 0, 638, 440});
  program->desktop().Update();
  ExpectSelection(picked);

  program->Menu(kHelp);  // a help dialog over the window, closed again: an erasing repaint
  ASSERT_TRUE(program->desktop().OpenDialog().has_value());
  program->Button(kDialogOkId);
  ASSERT_FALSE(program->desktop().OpenDialog().has_value());
  ExpectSelection(picked);
}

// A saved draw, as the restarted program must find it.
struct SaveCase {
  std::string name;
  int row;
  std::vector<int> clicks;  // on the grid, after the window opened
  int drawCountAfter;
  int savedIndex;
  Draw saved;
  int entryRowAfter;
};

TEST_F(DataEntryTest, SavedDrawIsThereAfterTheProgramStartsAgain) {
  const Draw newest = ArchiveDraw(program->app().history(), kBuiltInDrawCount - 1);
  // Correct the newest draw: its first number out, a number it lacks in.
  int missing = 1;
  while (DrawHolds(newest, missing)) ++missing;
  Draw corrected = newest;
  corrected[0] = static_cast<std::uint8_t>(missing);
  std::sort(corrected.begin(), corrected.end());

  const std::vector<SaveCase> cases{
      {"new draw",
       261,
       {4, 33, 19, 7, 26},
       kBuiltInDrawCount + 1,
       kBuiltInDrawCount,
       {4, 7, 19, 26, 33},
       260},
      {"correction",
       260,
       {newest[0], missing},
       kBuiltInDrawCount,
       kBuiltInDrawCount - 1,
       corrected,
       260},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDataDir caseDir;
    program.emplace(caseDir.path());
    OpenOnRow(c.row);
    for (int n : c.clicks) ClickNumber(n);
    ExpectSelection(c.saved);
    program->Button(kSave);

    // Back on the selection window, moved to the saved draw.
    EXPECT_EQ(program->selection().ViewState, 7);
    EXPECT_EQ(program->Top().Caption(), "Enter New or Change Old Data - Select Date");
    EXPECT_FALSE(program->desktop().OpenDialog().has_value());
    EXPECT_TRUE(program->Top().DisabledMenuItems().empty());
    EXPECT_EQ(program->app().DrawCount(), c.drawCountAfter);
    EXPECT_EQ(program->selection().EntryRow, c.entryRowAfter);
    EXPECT_EQ(program->selection().SelectedDraw, c.savedIndex);
    EXPECT_EQ(program->selection().SelectedDraw,
              program->app().DrawCount() - 261 + program->selection().EntryRow);
    EXPECT_EQ(program->selection().SelectedDateText,
              DateText(program->app().history(), c.savedIndex));
    EXPECT_EQ(YearRow(program->app().table(), 260), c.saved);
    for (int j = 1; j <= 5; ++j) {
      char text[8];
      std::snprintf(text, sizeof text, " %2d ", c.saved[j - 1]);
      EXPECT_TRUE(program->ShowsText(55 * j + 296, 168, text, palette::Blue)) << "box " << j;
    }

    program.emplace(caseDir.path());  // the program started again on the same data
    EXPECT_EQ(program->app().DrawCount(), c.drawCountAfter);
    EXPECT_EQ(ArchiveDraw(program->app().history(), c.savedIndex), c.saved);
    EXPECT_EQ(YearRow(program->app().table(), 260), c.saved);
    EXPECT_EQ(YearRow(program->app().table(), 261), kNothing);
    program.reset();  // before its data directory goes
  }
}

TEST_F(DataEntryTest, FailedSaveShowsWhyAndKeepsTheSelection) {
  // A store that cannot write: every save fails, as on a file the user may not write.
  StoreOptions readOnly;
  readOnly.readOnly = true;
  program.emplace(dir.path(), readOnly);
  OpenOnRow(261);
  for (int n : {9, 1, 22, 14, 35}) ClickNumber(n);
  const Draw picked{1, 9, 14, 22, 35};
  ExpectSelection(picked);

  program->Button(kSave);
  const std::optional<DialogView> dialog = program->desktop().OpenDialog();
  ASSERT_TRUE(dialog.has_value());
  EXPECT_EQ(dialog->caption, "Draw Not Saved");
  ASSERT_GE(dialog->texts.size(), 2u);
  EXPECT_EQ(dialog->texts[0], "The draw was not saved.");
  {
    // The store's own reason, word for word.
    Result<HistoryStore> store = HistoryStore::Open(dir.path(), readOnly);
    ASSERT_TRUE(store.ok());
    DrawHistory history = program->app().history();
    YearTable table = program->app().table();
    const Status refused = store->StoreDraw(history, table, 261, picked);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(dialog->texts[1], refused.message());
  }
  EXPECT_EQ(program->selection().ViewState, 13);
  EXPECT_EQ(program->app().DrawCount(), kBuiltInDrawCount);

  program->Button(kDialogOkId);
  EXPECT_FALSE(program->desktop().OpenDialog().has_value());
  EXPECT_EQ(program->Top().Caption(), "Enter New Data");
  ExpectSelection(picked);

  // Nothing reached the disk: the program started again on the same file has the old history.
  program->Button(kExitWithoutSaving);
  EXPECT_EQ(program->selection().ViewState, 7);
  program.emplace(dir.path());
  EXPECT_EQ(program->app().DrawCount(), kBuiltInDrawCount);
}

}  // namespace
}  // namespace lumora
