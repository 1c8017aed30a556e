// The typical road by keyboard and the calendar by mouse: Escape leaves every analysis window,
// numbers typed in the entry grid toggle as clicks on their cells, a click on a calendar day
// selects its draw, the arrows step through the calendar. Each is compared on the real
// framebuffer with the clicks and buttons it stands for.
#include <gtest/gtest.h>

#include <vector>

#include "shell/data_entry_window.h"
#include "tests/support/headless_program.h"

namespace lumora {
namespace {

using testing::HeadlessProgram;
using testing::TempDataDir;

constexpr int kEntrySelect = 1006;  // "Enter New or Change Old Data - Select Date"
constexpr int kChartSelect = 1004;  // "Frequency Chart - Select Date"
constexpr int kTrendSelect = 1007;  // "Archives - Trend Graph Select Date"
constexpr int kOpenFollowOn = 1020;
constexpr int kStepBack = 1021, kStepAhead = 1022, kEightBack = 1023;
constexpr int kNewestDraw = 1052;  // Wednesday February 26, 1997

KeyPress Press(Key key) { return {key, 0, false}; }
KeyPress Digit(char d) { return {Key::Digit, d, false}; }

std::vector<std::uint32_t> ScreenOf(HeadlessProgram& program) {
  program.desktop().Update();
  return program.desktop().Screen().Pixels();
}

// The screen above the navigation buttons of a date-selection window (client y < 305): a
// button pressed with the mouse keeps the focus mark, a key leaves none.
std::vector<std::uint32_t> CalendarOf(HeadlessProgram& program) {
  program.desktop().Update();
  const Surface& screen = program.desktop().Screen();
  const Rect client = program.desktop().Active()->ClientOnScreen();
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < client.top + 305; ++y) {
    pixels.insert(pixels.end(), screen.Row(y), screen.Row(y) + kScreenWidth);
  }
  return pixels;
}

// Two programs on histories of their own: one driven by keys, one by the mouse.
struct Twins {
  TempDataDir keysDir, mouseDir;
  HeadlessProgram keys{keysDir.path()};
  HeadlessProgram mouse{mouseDir.path()};
  bool SameScreen() { return ScreenOf(keys) == ScreenOf(mouse); }
  bool SameCalendar() { return CalendarOf(keys) == CalendarOf(mouse); }
};

TEST(EscapeTest, LeavesEveryAnalysisWindowAsItsExitButtonDoes) {
  Twins twins;
  for (int launch = 1000; launch <= 1009; ++launch) {
    twins.keys.Button(launch);
    twins.mouse.Button(launch);
    ASSERT_EQ(twins.keys.selection().ViewState, launch - 999);
    twins.keys.driver().Key(Press(Key::Escape));
    twins.mouse.Button(1013);
    EXPECT_EQ(twins.keys.selection().ViewState, 0) << "launch button " << launch;
    EXPECT_EQ(twins.keys.desktop().Windows().size(), 1u);
    EXPECT_TRUE(twins.keys.Top().DisabledMenuItems().empty()) << "About and help enabled again";
    EXPECT_TRUE(twins.SameScreen()) << "launch button " << launch;
  }
  // Escape in the main window leaves the program running.
  twins.keys.driver().Key(Press(Key::Escape));
  EXPECT_FALSE(twins.keys.driver().Finished());
  EXPECT_TRUE(twins.SameScreen());
}

// The typical road with the keyboard alone: Tab to "Regression Analyses", Enter, 17 from the
// "Number to Test" menu with F10 and the arrows, Escape back; the screens are those of the
// mouse at every step.
TEST(KeyboardRoadTest, TheTypicalRoadNeedsNoMouse) {
  Twins twins;
  for (const Key key : {Key::Tab, Key::Tab, Key::Enter}) twins.keys.driver().Key(Press(key));
  twins.mouse.Button(1001);
  ASSERT_EQ(twins.keys.selection().ViewState, 2);
  EXPECT_TRUE(twins.SameScreen());
  // Row 15..21 of the popup is its third; 17 is the third of that row.
  for (const Key key :
       {Key::F10, Key::Down, Key::Down, Key::Down, Key::Right, Key::Down, Key::Down, Key::Enter}) {
    twins.keys.driver().Key(Press(key));
  }
  twins.mouse.Menu(617);
  EXPECT_EQ(twins.keys.selection().TestedNumber, 17);
  EXPECT_TRUE(twins.SameScreen());
  twins.keys.driver().Key(Press(Key::Escape));
  twins.mouse.Button(1013);
  EXPECT_EQ(twins.keys.selection().ViewState, 0);
  EXPECT_EQ(twins.keys.selection().TestedNumber, 17);
  EXPECT_TRUE(twins.SameScreen());
}

TEST(EscapeTest, AFollowOnWindowReturnsToItsDateSelection) {
  struct Flow {
    int launch, selectState, followOnState;
  };
  for (const Flow& f :
       {Flow{kChartSelect, 5, 11}, Flow{kEntrySelect, 7, 13}, Flow{kTrendSelect, 8, 12}}) {
    Twins twins;
    for (HeadlessProgram* p : {&twins.keys, &twins.mouse}) {
      p->Button(f.launch);
      p->Button(kOpenFollowOn);
      ASSERT_EQ(p->selection().ViewState, f.followOnState);
    }
    twins.keys.driver().Key(Press(Key::Escape));
    twins.mouse.Button(1017);
    EXPECT_EQ(twins.keys.selection().ViewState, f.selectState);
    EXPECT_TRUE(twins.SameScreen()) << "launch " << f.launch;
    twins.keys.driver().Key(Press(Key::Escape));
    EXPECT_EQ(twins.keys.selection().ViewState, 0);
  }
}

TEST(EscapeTest, WithAHelpDialogOpenClosesOnlyTheDialog) {
  TempDataDir dir;
  HeadlessProgram program(dir.path());
  program.Button(1001);
  program.Menu(110);
  ASSERT_TRUE(program.desktop().OpenDialog().has_value());
  program.driver().Key(Press(Key::Escape));
  EXPECT_FALSE(program.desktop().OpenDialog().has_value());
  EXPECT_EQ(program.selection().ViewState, 2);
}

// The data-entry window on the next draw (all slots empty), in both programs.
struct EntryTwins : Twins {
  EntryTwins() {
    for (HeadlessProgram* p : {&keys, &mouse}) {
      p->Button(kEntrySelect);
      p->Button(kStepAhead);  // row 261, the next draw
      p->Button(kOpenFollowOn);
    }
  }
  const Draw& Keyed() { return dynamic_cast<DataEntryWindow&>(keys.Top()).Selection(); }
  void ClickNumber(int n) {
    const OutlineBox cell = entry_grid::CellBox(n);
    mouse.ClientClick((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
  }
  void Type(std::initializer_list<KeyPress> presses) {
    for (const KeyPress& k : presses) keys.driver().Key(k);
  }
};

TEST(TypedNumberTest, OneDigitWaitsForItsPauseTwoDigitsGoAtOnce) {
  EntryTwins t;
  t.Type({Digit('3')});
  t.keys.driver().Wait(999);
  EXPECT_EQ(t.Keyed(), (Draw{0, 0, 0, 0, 0})) << "3 may still become 30..35";
  t.keys.driver().Wait(1);
  EXPECT_EQ(t.Keyed(), (Draw{0, 0, 0, 0, 3}));
  t.ClickNumber(3);
  EXPECT_TRUE(t.SameScreen());

  t.Type({Digit('1'), Digit('2')});
  EXPECT_EQ(t.Keyed(), (Draw{0, 0, 0, 3, 12}));
  t.ClickNumber(12);
  EXPECT_TRUE(t.SameScreen());

  t.Type({Digit('0'), Digit('7')});  // a leading zero is allowed
  t.Type({Digit('2'), Press(Key::Space)});
  t.Type({Digit('3'), Digit('5')});
  EXPECT_EQ(t.Keyed(), (Draw{2, 3, 7, 12, 35}));
  for (const int n : {7, 2, 35}) t.ClickNumber(n);
  EXPECT_TRUE(t.SameScreen()) << "the VALID line and five marks, as clicked";
}

TEST(TypedNumberTest, SixthNumberNonNumbersAndTogglesBehaveAsClicks) {
  EntryTwins t;
  t.Type({Digit('5'), Press(Key::Enter), Digit('6'), Press(Key::Enter), Digit('7'),
          Press(Key::Enter), Digit('8'), Press(Key::Enter), Digit('9'), Press(Key::Enter)});
  for (const int n : {5, 6, 7, 8, 9}) t.ClickNumber(n);
  ASSERT_EQ(t.Keyed(), (Draw{5, 6, 7, 8, 9}));
  // A sixth number, and numbers that are not on the grid, change nothing.
  t.Type({Digit('1'), Digit('1'), Digit('4'), Digit('0'), Digit('0'), Press(Key::Enter)});
  t.Type({Digit('3'), Digit('6')});
  EXPECT_EQ(t.Keyed(), (Draw{5, 6, 7, 8, 9}));
  EXPECT_TRUE(t.SameScreen());
  // A selected number typed again is deselected, as a second click on its cell.
  t.Type({Digit('6'), Press(Key::Space)});
  t.ClickNumber(6);
  EXPECT_EQ(t.Keyed(), (Draw{0, 5, 7, 8, 9}));
  EXPECT_TRUE(t.SameScreen());
}

TEST(TypedNumberTest, BackspaceDeselectsTheNumberChosenLast) {
  EntryTwins t;
  t.Type({Digit('2'), Digit('0'), Digit('0'), Digit('4'), Digit('1'), Digit('1')});
  ASSERT_EQ(t.Keyed(), (Draw{0, 0, 4, 11, 20}));
  t.Type({Press(Key::Backspace)});
  EXPECT_EQ(t.Keyed(), (Draw{0, 0, 0, 4, 20})) << "11 was chosen last, not 20";
  t.Type({Press(Key::Backspace)});
  EXPECT_EQ(t.Keyed(), (Draw{0, 0, 0, 0, 20}));
  for (const int n : {20}) t.ClickNumber(n);
  EXPECT_TRUE(t.SameScreen());
  // A digit being typed is dropped by Backspace, and nothing else.
  t.Type({Digit('3'), Press(Key::Backspace)});
  t.keys.driver().Wait(2000);
  EXPECT_EQ(t.Keyed(), (Draw{0, 0, 0, 0, 20}));
  // With nothing chosen here, the last number shown goes.
  t.Type({Press(Key::Backspace), Press(Key::Backspace)});
  EXPECT_EQ(t.Keyed(), (Draw{0, 0, 0, 0, 0}));
}

TEST(TypedNumberTest, SpaceWithoutATypedNumberStillPressesTheFocusedButton) {
  EntryTwins t;
  t.keys.driver().Key(Press(Key::Tab));  // "Save New Data and Exit", refused while invalid
  t.keys.driver().Key(Press(Key::Tab));  // "Exit without Saving"
  t.keys.driver().Key(Press(Key::Space));
  EXPECT_EQ(t.keys.selection().ViewState, 7);
}

// The calendar of window 5 opens on February 1997, which starts on a Saturday: day d stands in
// row (d + 13) div 7, column (d + 13) mod 7 (+ 7 when 0).
Point DayCentre(int day, int first) {
  const int at = day + first + 6;
  const int r = (at - 1) / 7;
  const int c = at - 7 * r;
  return {40 * c, 36 * r + 68};
}

TEST(CalendarClickTest, ADayWithADrawSelectsItAsTheButtonsWould) {
  Twins twins;
  twins.keys.Button(kChartSelect);
  twins.mouse.Button(kChartSelect);
  ASSERT_EQ(twins.keys.selection().SelectedDraw, kNewestDraw);
  const Point tuesday25 = DayCentre(25, 7);
  twins.keys.ClientClick(tuesday25.x, tuesday25.y);
  twins.mouse.Button(kStepBack);
  EXPECT_EQ(twins.keys.selection().SelectedDraw, kNewestDraw - 1);
  EXPECT_EQ(twins.keys.selection().SelectedDateText, "Tuesday February 25, 1997");
  EXPECT_TRUE(twins.SameCalendar());
  // The first of the month, a Saturday, and a blank cell do nothing; the selected day neither.
  const std::vector<std::uint32_t> before = ScreenOf(twins.keys);
  for (const Point at : {DayCentre(1, 7), DayCentre(22, 7), Point{40, 104}, tuesday25}) {
    twins.keys.ClientClick(at.x, at.y);
    EXPECT_EQ(twins.keys.selection().SelectedDraw, kNewestDraw - 1);
    EXPECT_EQ(ScreenOf(twins.keys), before);
  }
  // A Monday far up the page: February 3.
  const Point monday3 = DayCentre(3, 7);
  twins.keys.ClientClick(monday3.x, monday3.y);
  EXPECT_EQ(twins.keys.selection().SelectedDateText, "Monday February  3, 1997");
}

TEST(CalendarClickTest, DataEntryReachesTheNextDrawButNothingOlderThanItsRows) {
  TempDataDir dir;
  HeadlessProgram program(dir.path());
  program.Button(kEntrySelect);
  const Point thursday27 = DayCentre(27, 7);
  program.ClientClick(thursday27.x, thursday27.y);
  EXPECT_EQ(program.selection().EntryRow, 261);
  EXPECT_EQ(program.selection().SelectedDraw, kNewestDraw + 1);
  // Back to row 1, Thursday February 29, 1996; the day before it is out of reach.
  for (int i = 0; i < 34; ++i) program.Button(kEightBack);
  ASSERT_EQ(program.selection().EntryRow, 1);
  ASSERT_EQ(program.selection().SelectedDateText, "Thursday February 29, 1996");
  const Point wednesday28 = DayCentre(28, 5);  // February 1996 starts on a Thursday
  program.ClientClick(wednesday28.x, wednesday28.y);
  EXPECT_EQ(program.selection().EntryRow, 1);
  const Point thursday29 = DayCentre(29, 5);
  program.ClientClick(thursday29.x, thursday29.y);
  EXPECT_EQ(program.selection().EntryRow, 1);
}

TEST(CalendarArrowTest, ArrowsStepADrawOrAWeekWithinTheLimits) {
  Twins twins;
  twins.keys.Button(kTrendSelect);  // on draw 0, Friday October 11, 1991
  twins.mouse.Button(kTrendSelect);
  SharedSelection& s = twins.keys.selection();
  twins.keys.driver().Key(Press(Key::Up));
  EXPECT_EQ(s.SelectedDraw, 0) << "no week before the first draw";
  twins.keys.driver().Key(Press(Key::Right));
  twins.mouse.Button(kStepAhead);
  EXPECT_EQ(s.SelectedDraw, 1);
  EXPECT_TRUE(twins.SameCalendar());
  twins.keys.driver().Key(Press(Key::Left));
  twins.keys.driver().Key(Press(Key::Left));
  EXPECT_EQ(s.SelectedDraw, 0);
  twins.keys.driver().Key(Press(Key::Down));  // Friday October 18, two draws on
  twins.mouse.Button(kStepBack);
  twins.mouse.Button(kStepAhead);
  twins.mouse.Button(kStepAhead);
  EXPECT_EQ(s.SelectedDraw, 2);
  EXPECT_EQ(s.SelectedDateText, "Friday October 18, 1991");
  EXPECT_TRUE(twins.SameCalendar());

  TempDataDir dir;
  HeadlessProgram chart(dir.path());
  chart.Button(kChartSelect);
  chart.driver().Key(Press(Key::Down));
  EXPECT_EQ(chart.selection().SelectedDraw, kNewestDraw) << "no week after the newest draw";
  chart.driver().Key(Press(Key::Up));  // Monday to Friday: a week is five draws
  EXPECT_EQ(chart.selection().SelectedDraw, kNewestDraw - 5);
  EXPECT_EQ(chart.selection().SelectedDateText, "Wednesday February 19, 1997");
  // With the follow-on window on top, the arrows are its own (nothing) and change nothing.
  chart.Button(kOpenFollowOn);
  chart.driver().Key(Press(Key::Left));
  EXPECT_EQ(chart.selection().SelectedDraw, kNewestDraw - 5);
}

}  // namespace
}  // namespace lumora
