// A results file dropped on the window, through the whole program on the headless backend with
// a real store: the question and its Cancel, the import and what every window shows after it,
// a refused file, a history that cannot be written, and drops the program must ignore.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "history/game.h"
#include "history/history_store.h"
#include "history/results_import.h"
#include "platform/dialog_box.h"
#include "platform/font.h"
#include "support/headless_program.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using testing::HeadlessProgram;
using testing::TempDataDir;

// Drops go through the headless driver, as a user's would, and are then judged from three sides:
// the open dialog, the pixels of the whole screen, and the history both in memory and on disk. The
// fixture starts the program on a fresh data folder, and ExpectUnchanged is the shared end check
// wherever nothing may be written. Expected games and messages come from calling PlanImport or
// PerformImport directly, so the dialogs are held to the import's own words. The parameterised
// suites run one test body over several ways to cancel, refused files or windows on top.
const fs::path kResults = fs::path(LUMORA_SOURCE_DIR) / "tests/fixtures/results";
// 270 draws from Wednesday January 7, 2009 to Saturday October 2, 2010, with two holiday gaps.
const fs::path kGoodFile = kResults / "iso_semicolon_crlf.csv";
// Must match the fixture file; the question's text, the chart's caption and the index of the last
// draw (270 - 1 = 269) depend on it.
constexpr int kImportedDrawCount = 270;
constexpr int kBuiltInDrawCount = 1053;

constexpr int kFrequencyAnalyses = 1000;
constexpr int kFrequencyChart = 1004;
constexpr int kViewChart = 1020;
constexpr int kAnalysisExit = 1013;
constexpr int kAbout = 12;
constexpr int kEnterData = 1006;
constexpr int kStepAhead = 1022;

constexpr std::string_view kAskCaption = "Import Results";
constexpr std::string_view kRefusedCaption = "Results Not Imported";

// Copies the screen into one vector, top row first, so that a later repaint cannot change a
// picture already taken. Update runs first, because otherwise the copy could miss what the last
// input changed.
std::vector<std::uint32_t> ScreenPixels(HeadlessProgram& program) {
  program.desktop().Update();
  const Surface& screen = program.desktop().Screen();
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < screen.Height(); ++y) {
    pixels.insert(pixels.end(), screen.Row(y), screen.Row(y) + screen.Width());
  }
  return pixels;
}

// Opens a store of its own on the folder, so the result is what the disk holds and not what the
// program remembers. A failed open or load is recorded with EXPECT, since ASSERT cannot be used in
// a function that returns a value, and an empty Game goes back to the caller's comparison.
Game StoredGame(const fs::path& dataDir) {
  Result<HistoryStore> store = HistoryStore::Open(dataDir);
  EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.message());
  if (!store.ok()) return {};
  Result<Game> game = store->Load();
  EXPECT_TRUE(game.ok()) << (game.ok() ? "" : game.message());
  return game.ok() ? *game : Game{};
}

// Gives the game an import of the file should produce, worked out without the window. Meant for
// files the import accepts.
ImportPlan Plan(const fs::path& file) {
  Result<ImportPlan> plan = PlanImport(file, {});
  EXPECT_TRUE(plan.ok()) << (plan.ok() ? "" : plan.message());
  return std::move(*plan);
}

class ResultsDropTest : public ::testing::Test {
 protected:
  // Declared before the program, so the folder outlives it. The program is optional because some
  // tests start it again on the same folder.
  TempDataDir dir;
  std::optional<HeadlessProgram> program;

  void SetUp() override { program.emplace(dir.path()); }
  void TearDown() override { program.reset(); }

  void Drop(const fs::path& file) { program->driver().DropFile(file.string()); }
  std::optional<DialogView> Dialog() { return program->desktop().OpenDialog(); }

  // The history on disk and in memory is still the built-in one, and no import left a .bak.
  void ExpectUnchanged() {
    // Memory and disk are compared separately: an import that changed one and not the other would
    // otherwise pass.
    EXPECT_EQ(program->app().DrawCount(), kBuiltInDrawCount);
    EXPECT_EQ(GameOf(program->app().history()), BuiltInGame());
    EXPECT_EQ(StoredGame(dir.path()), BuiltInGame());
    EXPECT_FALSE(fs::exists(BackupFile(dir.path())));
  }
};

TEST_F(ResultsDropTest, QuestionNamesTheDrawsTheFileAndItsDates) {
  Drop(kGoodFile);
  const std::optional<DialogView> dialog = Dialog();
  ASSERT_TRUE(dialog.has_value());
  EXPECT_EQ(dialog->caption, kAskCaption);
  // Comparing the whole vector fixes the number and order of the lines too. Days below 10 are
  // padded to two places, hence the double space before 7 and 2.
  EXPECT_EQ(dialog->texts,
            (std::vector<std::string>{
                "Replace the history with the 270 draws from iso_semicolon_crlf.csv?",
                "First draw: Wednesday January  7, 2009", "Last draw: Saturday October  2, 2010",
                "2 gaps in the dates, where a draw day had no draw.",
                "The present history is kept as history.sqlite3.bak."}));
  EXPECT_TRUE(program->desktop().ButtonOnScreen(kDialogOkId).has_value());
  EXPECT_TRUE(program->desktop().ButtonOnScreen(kDialogCancelId).has_value());
  // Asking writes nothing.
  ExpectUnchanged();
}

// A file's name is outside text: its control characters reach no dialog.
TEST_F(ResultsDropTest, ControlCharactersOfTheFilesNameAreShownAsQuestionMarks) {
  TempDataDir files;
  // The name holds two control bytes, 0x1b and 0x07. Each becomes one question mark and the
  // printable characters between them stay, which gives week?]0;x?.csv. In the literal, the ] and
  // the dot end the hex escapes, as neither is a hex digit.
  const fs::path named = files.path() / "week\x1b]0;x\x07.csv";
  fs::copy_file(kGoodFile, named);
  Drop(named);
  const std::optional<DialogView> dialog = Dialog();
  ASSERT_TRUE(dialog.has_value());
  ASSERT_FALSE(dialog->texts.empty());
  EXPECT_EQ(dialog->texts[0], "Replace the history with the 270 draws from week?]0;x?.csv?");

  // The question must be closed first, because a drop under an open dialog is ignored. The next
  // file does not exist, so its name is tested on the way through the refusal instead of the
  // question.
  program->Button(kDialogCancelId);
  Drop(files.path() / "gone\x1b[2J.csv");
  const std::optional<DialogView> refusal = Dialog();
  ASSERT_TRUE(refusal.has_value());
  for (const std::string& text : refusal->texts) {
    // The cast matters where char is signed: a byte of 0x80 or above would be negative there and
    // fail the comparison. 0x20 is the space, the first character after the control range.
    for (const char c : text) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << text;
  }
  program->Button(kDialogOkId);
  ExpectUnchanged();
}

// One way to dismiss the question. The name becomes part of the test's name, so it may hold no
// spaces or punctuation.
struct CancelCase {
  const char* name;
  std::function<void(HeadlessProgram&)> cancel;
};

class DropCancelled : public ResultsDropTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(DropCancelled, LeavesHistoryAndPicturesAsTheyWere) {
  const std::vector<std::uint32_t> before = ScreenPixels(*program);
  Drop(kGoodFile);
  ASSERT_TRUE(Dialog().has_value());
  // Shows that the comparison can see the dialog at all; without it, the equality after cancelling
  // would prove little.
  EXPECT_NE(ScreenPixels(*program), before);  // the question is on the screen
  GetParam().cancel(*program);
  EXPECT_FALSE(Dialog().has_value());
  EXPECT_EQ(ScreenPixels(*program), before);
  ExpectUnchanged();
  // A window opened afterwards still shows the built-in game.
  program->Button(kFrequencyChart);
  program->Button(kViewChart);
  // The chart prints its first draw's date at this spot; after an import the same spot shows the
  // file's first date.
  EXPECT_TRUE(program->ShowsText(51, 395, "Friday October 11, 1991", palette::Blue));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DropCancelled,
    ::testing::Values(CancelCase{"CancelButton",
                                 [](HeadlessProgram& p) { p.Button(kDialogCancelId); }},
                      CancelCase{"Escape",
                                 [](HeadlessProgram& p) {
                                   p.driver().Key({Key::Escape, 0, false});
                                 }},
                      CancelCase{"TabToCancelThenEnter",
                                 [](HeadlessProgram& p) {
                                   // Tab moves the focus to Cancel and Enter presses the focused
                                   // button. Had Enter pressed OK, the import would run and
                                   // ExpectUnchanged would fail.
                                   p.driver().Key({Key::Tab, 0, false});
                                   p.driver().Key({Key::Enter, 0, false});
                                 }},
                      CancelCase{"CloseRequest", [](HeadlessProgram& p) { p.driver().Close(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultsDropTest, OkImportsAndEveryWindowShowsTheNewGame) {
  const ImportPlan plan = Plan(kGoodFile);
  Drop(kGoodFile);
  program->Button(kDialogOkId);
  EXPECT_FALSE(Dialog().has_value());

  // Memory, the year table and the disk hold the file's game; the .bak the built-in one.
  EXPECT_EQ(program->app().DrawCount(), kImportedDrawCount);
  EXPECT_EQ(GameOf(program->app().history()), plan.game());
  // Row 260 is the newest row of the year table, so it must equal the last of the file's 270
  // draws.
  EXPECT_EQ(YearRow(program->app().table(), 260), plan.game().draws.back());
  EXPECT_EQ(StoredGame(dir.path()), plan.game());
  {
    // A store is opened by folder, so the backup is copied under the history's usual file name
    // into a folder of its own and read from there.
    TempDataDir backup;
    fs::copy_file(BackupFile(dir.path()), HistoryFile(backup.path()));
    EXPECT_EQ(StoredGame(backup.path()), BuiltInGame());
  }

  // The frequency chart runs from the new game's first draw to its last.
  program->Button(kFrequencyChart);
  // Draw indexes start at 0, so the last of 270 draws is 269.
  EXPECT_EQ(program->selection().SelectedDraw, kImportedDrawCount - 1);
  EXPECT_EQ(program->selection().SelectedDateText, "Saturday October  2, 2010");
  program->Button(kViewChart);
  EXPECT_TRUE(program->ShowsText(51, 395, "Wednesday January  7, 2009", palette::Blue));
  EXPECT_TRUE(
      program->ShowsText(51, 415, "Saturday October  2, 2010     (270 Draws)", palette::Blue));
  // The frequency window counts the new game's last 260 draws: its picture differs from the
  // built-in game's.
  program->Button(1017);
  program->Button(kAnalysisExit);
  program->Button(kFrequencyAnalyses);
  const std::vector<std::uint32_t> imported = program->DrawingArea();
  program->Button(kAnalysisExit);
  {
    // A second program on an empty folder starts with the built-in game and supplies the picture
    // to compare with.
    TempDataDir builtIn;
    HeadlessProgram fresh(builtIn.path());
    fresh.Button(kFrequencyAnalyses);
    EXPECT_NE(fresh.DrawingArea(), imported);
  }

  // Data entry's next draw follows the new game's draw days: Monday after Saturday's last draw.
  program->Button(kEnterData);
  EXPECT_EQ(program->selection().SelectedDateText, "Saturday October  2, 2010");
  program->Button(kStepAhead);
  // The year's draws fill rows 1 to 260, so the draw still to be entered is row 261.
  EXPECT_EQ(program->selection().EntryRow, 261);
  EXPECT_EQ(program->selection().SelectedDateText, "Monday October  4, 2010");
  program->Button(kAnalysisExit);

  // A restart reads the imported game.
  program.emplace(dir.path());
  EXPECT_EQ(GameOf(program->app().history()), plan.game());
}

struct RefusedCase {
  const char* name;
  fs::path file;
};

class DropRefused : public ResultsDropTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(DropRefused, ShowsTheRefusalAndChangesNothing) {
  const fs::path& file = GetParam().file;
  const Result<ImportPlan> refused = PlanImport(file, {});
  // Makes sure the case really is refused, and supplies the message the dialog must show.
  ASSERT_FALSE(refused.ok());
  const std::vector<std::uint32_t> before = ScreenPixels(*program);

  Drop(file);
  const std::optional<DialogView> dialog = Dialog();
  ASSERT_TRUE(dialog.has_value());
  EXPECT_EQ(dialog->caption, kRefusedCaption);
  ASSERT_EQ(dialog->texts.size(), 2u);
  EXPECT_EQ(dialog->texts[0], "The history was not changed.");
  // The import's own message, as lumora-data prints it, cut to the dialog if it is long.
  const std::string message = refused.message() + " Nothing was imported.";
  const std::string& shown = dialog->texts[1];
  // A shortened text is checked by its first 20 characters: rfind from position 0 can match at the
  // start alone, so a result of 0 means the message begins with them.
  if (shown.ends_with("...")) {
    EXPECT_EQ(message.rfind(shown.substr(0, 20), 0), 0u) << shown;
  } else {
    // Spaces are removed from both copies, so differences in spacing between the dialog's text and
    // the message do not count.
    std::string a = shown, b = message;
    std::erase(a, ' ');
    std::erase(b, ' ');
    EXPECT_EQ(a, b);
  }
  // Every line stands inside the dialog.
  for (const auto& [begin, length] : WrapWords(shown, 360)) {
    EXPECT_LE(Font::Default().TextWidth(std::string_view(shown).substr(begin, length)), 360);
  }
  // A refusal leaves nothing to choose, so there is an OK button and no Cancel.
  EXPECT_FALSE(program->desktop().ButtonOnScreen(kDialogCancelId).has_value());

  program->Button(kDialogOkId);
  EXPECT_FALSE(Dialog().has_value());
  EXPECT_EQ(ScreenPixels(*program), before);
  ExpectUnchanged();
}

INSTANTIATE_TEST_SUITE_P(
    Files, DropRefused,
    ::testing::Values(RefusedCase{"NumberAbove35", kResults / "refuse_number_36.csv"},
                      RefusedCase{"AmbiguousDates", kResults / "refuse_ambiguous_dates.csv"},
                      RefusedCase{"TooFewDraws", kResults / "refuse_too_few.csv"},
                      RefusedCase{"Folder", kResults},
                      RefusedCase{"MissingWithALongName",
                                  kResults / (std::string(300, 'n') + "/" + std::string(200, 'm') +
                                              ".csv")}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the main window takes a file: with an analysis window, a dialog or a follow-on window
// on top, a drop does nothing.
struct IgnoredCase {
  const char* name;
  std::function<void(HeadlessProgram&)> open;
};

class DropIgnored : public ResultsDropTest, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(DropIgnored, WhileAnotherWindowIsOnTop) {
  GetParam().open(*program);
  // Taken after the case has opened its window, since in two cases a dialog is already up before
  // the drop under test.
  const std::optional<DialogView> dialogBefore = Dialog();
  const std::int16_t viewState = program->selection().ViewState;
  const std::vector<std::uint32_t> before = ScreenPixels(*program);
  Drop(kGoodFile);
  EXPECT_EQ(ScreenPixels(*program), before);
  EXPECT_EQ(program->selection().ViewState, viewState);
  EXPECT_EQ(Dialog().has_value(), dialogBefore.has_value());
  if (dialogBefore) {
    EXPECT_EQ(Dialog()->caption, dialogBefore->caption);
  }
  ExpectUnchanged();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DropIgnored,
    ::testing::Values(
        IgnoredCase{"FrequencyAnalyzer", [](HeadlessProgram& p) { p.Button(kFrequencyAnalyses); }},
        IgnoredCase{"FrequencyChart",
                    [](HeadlessProgram& p) {
                      p.Button(kFrequencyChart);
                      p.Button(kViewChart);
                    }},
        IgnoredCase{"AboutBox", [](HeadlessProgram& p) { p.Menu(kAbout); }},
        IgnoredCase{"TheQuestionItself",
                    [](HeadlessProgram& p) { p.driver().DropFile(kGoodFile.string()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultsDropTest, ReadOnlyHistoryRefusesWithTheStoresReason) {
  StoreOptions readOnly;
  readOnly.readOnly = true;
  // emplace destroys the running program before it starts the new one, so the two never hold the
  // folder together. The first run has already created the history that is now opened read-only.
  program.emplace(dir.path(), readOnly);
  Drop(kGoodFile);
  const std::optional<DialogView> dialog = Dialog();
  ASSERT_TRUE(dialog.has_value());
  EXPECT_EQ(dialog->caption, kRefusedCaption);
  ASSERT_EQ(dialog->texts.size(), 2u);
  {
    // This file passes PlanImport, so the refusal comes from the store when the import is
    // performed. Running that step directly yields the expected reason. The program gives it at
    // the drop, without asking the question first.
    Result<HistoryStore> store = HistoryStore::Open(dir.path(), readOnly);
    ASSERT_TRUE(store.ok());
    const Status refused = PerformImport(*store, Plan(kGoodFile));
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.message().find("read-only"), std::string::npos);
    std::string a = dialog->texts[1], b = refused.message();
    std::erase(a, ' ');
    std::erase(b, ' ');
    EXPECT_EQ(a, b);
  }
  program->Button(kDialogOkId);
  ExpectUnchanged();
}

}  // namespace
}  // namespace lumora
