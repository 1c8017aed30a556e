// The main window, the analysis frames and the command table, driven through the whole program
// on the headless backend: ViewState through every window, grayed items, repaints and redraws,
// help dialogs and the About box, the random ticket, and the ends of the program.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "history/history_store.h"
#include "platform/bitmap.h"
#include "platform/dialog_box.h"
#include "resources/dialogs.h"
#include "resources/embedded_files.h"
#include "resources/menus.h"
#include "shell/analysis_window.h"
#include "shell/main_window.h"
#include "support/headless_program.h"

namespace lumora {
namespace {

using testing::ButtonIds;
using testing::HeadlessProgram;
using testing::TempDataDir;

// Items 12 and 109..118 of "menum", grayed while an analysis window is open.
const std::vector<int> kMainItemsGrayed = {12, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118};

class CommandTableTest : public ::testing::Test {
 protected:
  // Declared before program, so the directory exists when the program is built and is removed only
  // after the program is gone.
  TempDataDir dir;
  HeadlessProgram program{dir.path()};

  // The main window is the first in the desktop's list, and windows opened later do not take that
  // place.
  Window& Main() { return *program.desktop().Windows().front(); }
  // Counts the main window too, so 1 means that no analysis window is open.
  std::size_t WindowCount() { return program.desktop().Windows().size(); }
  void Press(const std::vector<int>& buttons) {
    for (int id : buttons) program.Button(id);
  }
};

TEST_F(CommandTableTest, StartsWithTheMainWindowOnly) {
  ASSERT_EQ(WindowCount(), 1u);
  EXPECT_EQ(Main().Caption(), "Lumora 'Vantle 5' Lottery Analyzer");
  EXPECT_EQ(Main().Menu()->name, "menum");
  EXPECT_TRUE(HasStyle(Main().Style(), WindowStyle::SystemMenu));
  EXPECT_TRUE(HasStyle(Main().Style(), WindowStyle::MinimiseBox));
  // The expected order is that of the window's buttons, not of their ids: 1008 comes before 1007
  // and 1006.
  EXPECT_EQ(ButtonIds(Main()),
            (std::vector<int>{1000, 1001, 1002, 1003, 1004, 1005, 1008, 1007, 1006, 1009, 1010}));
  EXPECT_TRUE(Main().DisabledMenuItems().empty());
  EXPECT_EQ(program.selection().ViewState, 0);
  EXPECT_EQ(program.selection().TestedNumber, 1);
  EXPECT_EQ(program.app().DrawCount(), 1053);
}

TEST_F(CommandTableTest, MainWindowShowsThePictureAt249_40) {
  const Bitmap& picture = ResourceBitmap("BITMAP_1");
  // The size is asserted because the loop and the edge checks below are worked out from it.
  ASSERT_EQ(picture.Width(), 140);
  ASSERT_EQ(picture.Height(), 175);
  // Samples 25 rows of 28 columns, 700 pixels in all, which is enough to reveal a shifted or wrong
  // picture without comparing each pixel.
  for (int y = 0; y < picture.Height(); y += 7) {
    for (int x = 0; x < picture.Width(); x += 5) {
      ASSERT_EQ(program.Pixel(249 + x, 40 + y), picture.pixels.At(x, y)) << x << "," << y;
    }
  }
  // Nothing else is drawn: the class background around it.
  EXPECT_EQ(program.Pixel(248, 40), palette::LightGrey);
  // One pixel left of the top left corner was checked above; this one is just right of the bottom
  // right corner, as columns run to 249 + 139 and rows to 40 + 174.
  EXPECT_EQ(program.Pixel(249 + 140, 40 + 174), palette::LightGrey);
}

// The road of a first session: regression window, number 17 from the menu, exit; the number
// stays for the next window.
TEST_F(CommandTableTest, TypicalRoadKeepsTheTestedNumber) {
  program.Button(1001);
  ASSERT_EQ(WindowCount(), 2u);
  EXPECT_EQ(program.Top().Caption(), "Regression Analyzer");
  EXPECT_EQ(program.selection().ViewState, 2);
  // While an analysis window is open the main menu's items are grayed; they must come back once it
  // is closed, as checked further down.
  EXPECT_EQ(Main().DisabledMenuItems(), kMainItemsGrayed);

  // Number items have the id 600 plus the number, so this chooses 17.
  program.Menu(617);
  EXPECT_EQ(program.selection().TestedNumber, 17);
  EXPECT_EQ(program.selection().ViewState, 2);

  program.Button(1013);
  EXPECT_EQ(WindowCount(), 1u);
  EXPECT_EQ(program.selection().ViewState, 0);
  EXPECT_TRUE(Main().DisabledMenuItems().empty());
  EXPECT_EQ(program.selection().TestedNumber, 17);

  // The skip table works on the same shared number, so opening it must not set the number back to
  // 1.
  program.Button(1008);
  EXPECT_EQ(program.selection().TestedNumber, 17);
}

// What one launch button must lead to. The buttons are listed in the order in which the window
// holds them, since they are compared as a sequence.
struct LaunchCase {
  int button;
  std::int16_t viewState;
  std::string_view caption;
  std::string_view menu;
  std::vector<int> buttons;
  bool opensOnYear;  // the window sets PeriodIndex to 1
};

// The view states follow the buttons, button 1000 giving 1 and 1009 giving 10. The date selection
// for entering data, 1006, lacks button 1025, which the other two date selections have.
const LaunchCase kLaunchCases[] = {
    {1000, 1, "Frequency Analyzer", "menu1", {717, 718, 719, 720, 721, 1013}, true},
    {1001, 2, "Regression Analyzer", "menu2", {1015, 1016, 1013}, false},
    {1002, 3, "Conjunction Analyzer", "menu3", {717, 718, 719, 720, 721, 1013}, true},
    {1003, 4, "'OVERDUE' Chart", "menu4", {1013}, false},
    {1004,
     5,
     "Frequency Chart - Select Date",
     "menu5",
     {1020, 1013, 1021, 1023, 1025, 1022, 1024, 1026},
     false},
    {1005, 6, "Patterns", "menu6", {1013}, false},
    {1006,
     7,
     "Enter New or Change Old Data - Select Date",
     "menu7",
     {1020, 1013, 1021, 1023, 1022, 1024, 1026},
     false},
    {1007,
     8,
     "Archives - Trend Graph Select Date",
     "menu8",
     {1020, 1013, 1021, 1023, 1025, 1022, 1024, 1026},
     false},
    {1008, 9, "Skipping Habit Table", "menu9", {1015, 1016, 1013}, true},
    {1009, 10, "Random Numbers Generator", "menu0", {1019, 1013}, false},
};

TEST_F(CommandTableTest, EveryLaunchButtonOpensItsWindowAndExitReturns) {
  for (const LaunchCase& c : kLaunchCases) {
    SCOPED_TRACE(std::string(c.caption));
    // A value no window sets on opening, so that afterwards 1 means the window set the period and
    // 4 means it left it alone.
    program.selection().PeriodIndex = 4;
    program.Button(c.button);
    ASSERT_EQ(WindowCount(), 2u);
    Window& top = program.Top();
    // The new window must be the active one and a child of the main window, not merely present in
    // the list.
    EXPECT_EQ(program.desktop().Active(), &top);
    EXPECT_EQ(top.Parent(), &Main());
    EXPECT_EQ(top.Caption(), c.caption);
    EXPECT_EQ(top.Menu()->name, c.menu);
    EXPECT_EQ(ButtonIds(top), c.buttons);
    EXPECT_EQ(top.Outer(), Main().Outer()) << "covers the main window exactly";
    EXPECT_EQ(top.Style(), WindowStyle::Caption) << "left only through its own exit button";
    EXPECT_TRUE(top.DisabledMenuItems().empty());
    EXPECT_EQ(program.selection().ViewState, c.viewState);
    EXPECT_EQ(program.selection().PeriodIndex, c.opensOnYear ? 1 : 4);
    EXPECT_EQ(Main().DisabledMenuItems(), kMainItemsGrayed);

    // Each round ends back at the main window, so the next launch starts from the same state.
    program.Button(1013);
    EXPECT_EQ(WindowCount(), 1u);
    EXPECT_EQ(program.selection().ViewState, 0);
    EXPECT_TRUE(Main().DisabledMenuItems().empty());
  }
}

TEST_F(CommandTableTest, LaunchAndExitProgramReachingTheMainWindowDoNothingWhileAWindowIsOpen) {
  program.Button(1003);
  // Hands the commands straight to the main window although another window is open. The range
  // takes in the ten launch buttons and 1010, which ends the program when no analysis window is
  // open.
  for (int id = 1000; id <= 1010; ++id) Main().OnCommand(id);
  // Lets the desktop work off what the commands may have left pending before the state is checked.
  program.desktop().Update();
  EXPECT_FALSE(program.desktop().Finished());
  ASSERT_EQ(WindowCount(), 2u);
  EXPECT_EQ(program.Top().Caption(), "'OVERDUE' Chart");
  EXPECT_EQ(program.selection().ViewState, 4);
  EXPECT_EQ(Main().DisabledMenuItems(), kMainItemsGrayed);
}

TEST_F(CommandTableTest, NumberButtonsWrapAtBothEnds) {
  struct Case {
    std::vector<int> open, close;  // buttons from the main window there and back
  };
  // The trend graph lies behind its date selection, so it takes two presses to reach, and two to
  // leave: 1017 back to the selection, then 1013.
  const Case cases[] = {{{1001}, {1013}}, {{1008}, {1013}}, {{1007, 1020}, {1017, 1013}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open.front());
    Press(c.open);
    // Set directly, because the number outlives a window and the previous road left it at 34.
    program.selection().TestedNumber = 1;
    program.Button(1015);
    EXPECT_EQ(program.selection().TestedNumber, 35);
    program.Button(1016);
    EXPECT_EQ(program.selection().TestedNumber, 1);
    // Checks the upper end on its own: from 35 one step up must give 1, not 36.
    program.selection().TestedNumber = 35;
    program.Button(1016);
    EXPECT_EQ(program.selection().TestedNumber, 1);
    program.Menu(634);
    EXPECT_EQ(program.selection().TestedNumber, 34);
    Press(c.close);
    EXPECT_EQ(program.selection().ViewState, 0);
  }
}

TEST_F(CommandTableTest, PeriodChoicesSetThePeriodIndex) {
  program.Button(1000);
  // The period buttons run on from 717, which is the year, so 720 gives period 4 and 721 gives 5.
  program.Button(720);
  EXPECT_EQ(program.selection().PeriodIndex, 4);
  program.Button(1013);
  program.Button(1002);
  // The conjunction window sets the period to 1 when it opens, so the 4 chosen in the frequency
  // window does not carry over.
  EXPECT_EQ(program.selection().PeriodIndex, 1);
  program.Button(721);
  EXPECT_EQ(program.selection().PeriodIndex, 5);
  program.Button(1013);
  program.Button(1008);
  // The menu of the skip table counts from 101, so 106 gives period 6, which has no button among
  // 717 to 721.
  program.Menu(106);
  EXPECT_EQ(program.selection().PeriodIndex, 6);
  program.Menu(102);
  EXPECT_EQ(program.selection().PeriodIndex, 2);
}

// The main window's Close ends the program whatever stands over it.
TEST(ProgramEndTest, CloseOfTheMainWindowEndsTheProgramWithAnyWindowOpen) {
  // The roads are no window at all, one analysis window, and the follow-on windows behind each of
  // the three date selections.
  const std::vector<std::vector<int>> roads = {{},           {1005},       {1009},
                                               {1004, 1020}, {1006, 1020}, {1007, 1020}};
  for (const std::vector<int>& road : roads) {
    // Every road needs a program of its own, because closing the main window ends it.
    TempDataDir dir;
    HeadlessProgram program(dir.path());
    for (int id : road) program.Button(id);
    program.driver().Close();
    EXPECT_TRUE(program.desktop().Finished()) << road.size();
    EXPECT_TRUE(program.desktop().Windows().empty());
  }
}

TEST(ProgramEndTest, ExitProgramAfterAnAnalysisWindowClosedEndsTheProgram) {
  TempDataDir dir;
  HeadlessProgram program(dir.path());
  program.Button(1001);
  program.Button(1013);
  // The same command is ignored while an analysis window is open; once 1013 has closed that window
  // it must work again.
  program.Button(1010);
  EXPECT_TRUE(program.desktop().Finished());
}

// --- Repaints and the internal redraw commands, seen by a view that counts what it is asked.

struct Calls {
  // The counts are kept outside the view, because the window owns the view and the test still has
  // to read them.
  int paints = 0;
  int redraws = 0;
};

// Draws nothing and only counts its calls. The answer to a click is fixed at construction, so a
// test decides what the window is told to do.
class CountingView : public AnalysisView {
 public:
  CountingView(Calls& calls, ClickEffect click) : calls_(&calls), click_(click) {}
  void Paint(Canvas&, AnalysisContext&) override { ++calls_->paints; }
  void Redraw(Canvas&, AnalysisContext&) override { ++calls_->redraws; }
  ClickEffect OnLeftDown(int, int, AnalysisContext&) override { return click_; }

 private:
  // A pointer to the test's own counters, which therefore have to outlive each call made to the
  // view.
  Calls* calls_;
  ClickEffect click_;
};

// One user action and what it must cause. The paints are those added after the first one, which
// every window gets when shown.
struct RoutingCase {
  std::string_view name;
  std::int16_t viewState;
  std::string_view menu;
  enum Kind { MenuCommand, ButtonCommand, Click } kind;
  int id;  // the command; for a click, what the view answers is `effect`
  ClickEffect effect;
  int paints, redraws;
};

// The view is the same in all rows, so a different outcome for the same command can only come from
// the view state: number 617 repaints in state 2 but only redraws in state 9. State 3 has no
// redraw, so a click asking for one there leaves both counts alone.
const RoutingCase kRoutingCases[] = {
    {"number in the regression window repaints", 2, "menu2", RoutingCase::MenuCommand, 617,
     ClickEffect::None, 1, 0},
    {"number in the skip table redraws only", 9, "menu9", RoutingCase::MenuCommand, 617,
     ClickEffect::None, 0, 1},
    {"period in the skip table redraws only", 9, "menu9", RoutingCase::MenuCommand, 106,
     ClickEffect::None, 0, 1},
    {"number button in the skip table redraws only", 9, "menu9", RoutingCase::ButtonCommand, 1016,
     ClickEffect::None, 0, 1},
    {"number button in the trend graph repaints", 12, "menu_2", RoutingCase::ButtonCommand, 1015,
     ClickEffect::None, 1, 0},
    {"period button repaints", 1, "menu1", RoutingCase::ButtonCommand, 720, ClickEffect::None, 1,
     0},
    {"new ticket repaints", 10, "menu0", RoutingCase::ButtonCommand, 1019, ClickEffect::None, 1, 0},
    {"click in the patterns redraws its rows", 6, "menu6", RoutingCase::Click, 0,
     ClickEffect::Redraw, 0, 1},
    {"click in the conjunction window repaints", 3, "menu3", RoutingCase::Click, 0,
     ClickEffect::Repaint, 1, 0},
    {"redraw asked by a window that has none does nothing", 3, "menu3", RoutingCase::Click, 0,
     ClickEffect::Redraw, 0, 0},
    {"click a view ignores does nothing", 6, "menu6", RoutingCase::Click, 0, ClickEffect::None, 0,
     0},
};

TEST(RoutingTest, ChoicesRepaintOrRedrawAtOnceAsTheWindowWants) {
  for (const RoutingCase& c : kRoutingCases) {
    SCOPED_TRACE(std::string(c.name));
    TempDataDir dir;
    HeadlessProgram program(dir.path());
    Calls calls;
    auto* main = static_cast<MainWindow*>(program.desktop().Windows().front());
    const ButtonPlace button{c.id, "Test", 7, 395, 100, 40};
    std::span<const ButtonPlace> buttons;
    // A view of the single button above. For menu commands and clicks the span stays empty, and
    // the window is built without buttons.
    if (c.kind == RoutingCase::ButtonCommand) buttons = {&button, 1};
    auto window =
        std::make_unique<AnalysisWindow>(program.app(), *main, "Test", c.viewState, c.menu, buttons,
                                         std::make_unique<CountingView>(calls, c.effect));
    // The window is moved into the program, which leaves the local pointer empty, so everything
    // below goes through the reference that Show returns.
    AnalysisWindow& shown = static_cast<AnalysisWindow&>(program.app().Show(std::move(window)));
    program.desktop().Update();
    // Both counts below are measured from this one paint, so a different start would make every
    // row wrong.
    ASSERT_EQ(calls.paints, 1) << "the first paint when shown";

    // Handled as a user gives it, the redraw has run before the handler returned.
    switch (c.kind) {
      case RoutingCase::MenuCommand:
      case RoutingCase::ButtonCommand:
        // Calls the handler directly instead of going through the driver, so the counts can be
        // read before the desktop updates.
        shown.OnCommand(c.id);
        break;
      case RoutingCase::Click:
        // The position is of no importance here, as the view ignores it and returns its fixed
        // answer.
        shown.OnLeftDown(100, 100);
        break;
    }
    EXPECT_EQ(calls.redraws, c.redraws) << "synchronously";
    // A redraw runs inside the handler, while a repaint waits for the next Update. For number 617
    // in the regression window, paints is still 1 here and becomes 2 after the update.
    EXPECT_EQ(calls.paints, 1) << "a repaint only runs after the handler";
    program.desktop().Update();
    EXPECT_EQ(calls.paints, 1 + c.paints);
    // Read a second time to show that the update did not run the redraw again.
    EXPECT_EQ(calls.redraws, c.redraws);
  }
}

// A view that covers the client area with one colour per paint, leaving a hole in the second,
// so the screen shows which pixels a repaint touched and that nothing was erased.
class ColourView : public AnalysisView {
 public:
  // The second paint leaves this area untouched, so it keeps whatever the repaint found there.
  static constexpr Rect kHole{400, 100, 500, 200};
  void Paint(Canvas& canvas, AnalysisContext&) override {
    // The counter is compared before it is raised, so only the first paint is red and all later
    // ones are blue.
    const Colour colour = paints_++ == 0 ? palette::Red : palette::Blue;
    for (int y = 0; y < kScreenHeight; ++y) {
      // paints_ has already been raised for this call, so a value above 1 means the second paint
      // or a later one.
      if (paints_ > 1 && y >= kHole.top && y < kHole.bottom) {
        canvas.DrawLine(0, y, kHole.left, y, PenStyle::Solid, 1, colour);
        canvas.DrawLine(kHole.right, y, kScreenWidth, y, PenStyle::Solid, 1, colour);
      } else {
        // Draws across the whole screen width, so it must be the window that limits a repaint to
        // its drawing area, not the view.
        canvas.DrawLine(0, y, kScreenWidth, y, PenStyle::Solid, 1, colour);
      }
    }
  }

 private:
  int paints_ = 0;
};

TEST(RoutingTest, RepaintCoversTheDrawingAreaWithoutErasing) {
  TempDataDir dir;
  HeadlessProgram program(dir.path());
  auto* main = static_cast<MainWindow*>(program.desktop().Windows().front());
  const ButtonPlace year[] = {{717, "Year", 7, 395, 104, 40}};
  auto window = std::make_unique<AnalysisWindow>(program.app(), *main, "Test", 1, "menu1", year,
                                                 std::make_unique<ColourView>());
  program.app().Show(std::move(window));
  program.desktop().Update();
  ASSERT_EQ(program.Pixel(3, 3), palette::Red);

  // Choosing a period asks for a repaint, which is the second paint and therefore blue with the
  // hole.
  program.Button(717);
  // The corners (3,3) and (637,394) are inside the drawing area.
  for (auto [x, y] : {std::pair{3, 3}, {637, 3}, {3, 394}, {637, 394}, {320, 200}}) {
    EXPECT_EQ(program.Pixel(x, y), palette::Blue) << x << "," << y;
  }
  // Points just past the left, top and bottom edges, and one well below; they must keep the red of
  // the first paint.
  for (auto [x, y] : {std::pair{2, 3}, {3, 2}, {2, 394}, {320, 395}, {637, 395}, {300, 420}}) {
    EXPECT_EQ(program.Pixel(x, y), palette::Red) << x << "," << y << " outside";
  }
  // An erase before the repaint would have replaced the red here with the background.
  EXPECT_EQ(program.Pixel(450, 150), palette::Red) << "the hole keeps the old picture";
}

// --- Help dialogs and the About box.

struct MenuRoad {
  std::string_view menu;
  std::vector<int> buttons;  // from the main window
};

// The presses that lead from the main window to each menu; the main menu needs none. The three
// follow-on menus lie behind a date selection and so take a second press, 1020.
const MenuRoad kMenuRoads[] = {
    {"menum", {}},
    {"menu1", {1000}},
    {"menu2", {1001}},
    {"menu3", {1002}},
    {"menu4", {1003}},
    {"menu5", {1004}},
    {"menu6", {1005}},
    {"menu7", {1006}},
    {"menu8", {1007}},
    {"menu9", {1008}},
    {"menu0", {1009}},
    {"menu_1", {1004, 1020}},
    {"menu_2", {1007, 1020}},
    {"menu_3", {1006, 1020}},
};

// Collects the texts in the order of the items and leaves out frames and icons, which gives the
// list an open dialog is expected to report.
std::vector<std::string> TextsOf(const DialogResource& dialog) {
  std::vector<std::string> texts;
  for (const DialogItem& item : dialog.items) {
    if (item.kind == DialogItemKind::Text || item.kind == DialogItemKind::CentredText ||
        item.kind == DialogItemKind::VersionText) {
      texts.emplace_back(item.text);
    }
  }
  return texts;
}

// The state before and after a help dialog: the shared selection, every pixel of the screen and
// the number of windows, all held as copies so that later changes do not reach them.
struct Snapshot {
  SharedSelection selection;
  std::vector<std::uint32_t> screen;
  std::size_t windows;

  static Snapshot Of(HeadlessProgram& program) {
    // Pending repaints are carried out first; otherwise two equal states could differ only by a
    // paint not yet done.
    program.desktop().Update();
    return {program.selection(), program.desktop().Screen().Pixels(),
            program.desktop().Windows().size()};
  }
  bool operator==(const Snapshot& o) const {
    const SharedSelection& a = selection;
    const SharedSelection& b = o.selection;
    return a.ViewState == b.ViewState && a.TestedNumber == b.TestedNumber &&
           a.PeriodIndex == b.PeriodIndex && a.SelectedDraw == b.SelectedDraw &&
           a.EntryRow == b.EntryRow && a.SelectedDateText == b.SelectedDateText &&
           a.RandomSet == b.RandomSet && screen == o.screen && windows == o.windows;
  }
};

TEST(HelpTest, EveryHelpItemOfEveryMenuOpensItsDialogAndClosingLeavesAllAsItWas) {
  // Each of the ways a dialog ends, in turn.
  enum class Ending { Ok, Escape, Enter, Close };
  const Ending endings[] = {Ending::Ok, Ending::Escape, Ending::Enter, Ending::Close};
  // Runs on over all the menus and picks the ending by its remainder by 4. The 24 dialogs opened
  // in all thus use each of the four endings six times.
  int opened = 0;
  std::set<std::string_view> menusSeen;
  for (const MenuRoad& road : kMenuRoads) {
    SCOPED_TRACE(std::string(road.menu));
    TempDataDir dir;
    HeadlessProgram program(dir.path());
    program.selection().TestedNumber = 23;  // a number the windows do not start with
    for (int id : road.buttons) program.Button(id);
    // Confirms that the road led to the right window before its items are tried.
    ASSERT_EQ(program.Top().Menu()->name, road.menu);
    menusSeen.insert(road.menu);

    std::vector<int> ids;
    const MenuResource& menu = MenuNamed(road.menu);
    for (const MenuItem& popup : menu.popups) {
      for (const MenuItem& item : popup.items) {
        // Keeps only the items that open a dialog; choosing any other would change the state that
        // the test wants to find unchanged.
        if (DialogForCommand(item.id) != nullptr) ids.push_back(item.id);
      }
    }
    ASSERT_FALSE(ids.empty());
    for (int id : ids) {
      SCOPED_TRACE(id);
      // Taken afresh for each item, so a difference points to this one dialog.
      const Snapshot before = Snapshot::Of(program);
      program.Menu(id);
      const std::optional<DialogView> dialog = program.desktop().OpenDialog();
      // The dialog has to be there before its caption and texts are read through the optional.
      ASSERT_TRUE(dialog.has_value());
      EXPECT_EQ(dialog->caption, DialogForCommand(id)->caption);
      EXPECT_EQ(dialog->texts, TextsOf(*DialogForCommand(id)));
      switch (endings[opened++ % 4]) {
        case Ending::Ok:
          program.Button(kDialogOkId);
          break;
        case Ending::Escape:
          program.driver().Key({Key::Escape});
          break;
        case Ending::Enter:
          program.driver().Key({Key::Enter});
          break;
        case Ending::Close:
          program.driver().Close();
          break;
      }
      EXPECT_FALSE(program.desktop().OpenDialog().has_value());
      const Snapshot after = Snapshot::Of(program);
      EXPECT_TRUE(after == before) << "state or screen changed";
    }
  }
  // Shows that the road table leaves out no menu, as the set holds each one reached once.
  EXPECT_EQ(menusSeen.size(), AllMenus().size());
  EXPECT_EQ(opened, 11 + 13);  // the main menu's eleven, one in each other menu
}

TEST(HelpTest, TwoHelpDialogsWithOneCaptionAreDifferentDialogs) {
  struct Case {
    int mainItem;
    std::vector<int> road;
    int followOnItem;
  };
  // Each pair has one caption for two dialogs, 113 and 1132 as well as 115 and 1152, so the
  // caption alone cannot tell which of the two was opened.
  for (const Case& c : {Case{113, {1004, 1020}, 1132}, Case{115, {1006, 1020}, 1152}}) {
    SCOPED_TRACE(c.mainItem);
    TempDataDir dir;
    HeadlessProgram program(dir.path());
    program.Menu(c.mainItem);
    // Kept as a copy, because this dialog is closed before the second one is opened for
    // comparison.
    const DialogView fromMain = *program.desktop().OpenDialog();
    program.Button(kDialogOkId);
    for (int id : c.road) program.Button(id);
    program.Menu(c.followOnItem);
    const DialogView fromFollowOn = *program.desktop().OpenDialog();
    program.Button(kDialogOkId);

    EXPECT_EQ(fromMain.caption, fromFollowOn.caption);
    EXPECT_NE(fromMain.texts, fromFollowOn.texts);
  }
}

TEST(HelpTest, FrequencyChartHelpOfTheChartHasOnlyTheFirstText) {
  TempDataDir dir;
  HeadlessProgram program(dir.path());
  program.Menu(113);
  const DialogView fromMain = *program.desktop().OpenDialog();
  program.Button(kDialogOkId);
  program.Button(1004);
  program.Button(1020);
  program.Menu(1132);
  const DialogView fromChart = *program.desktop().OpenDialog();
  // The two sizes are asserted because the texts are then read by index.
  ASSERT_EQ(fromMain.texts.size(), 2u);
  ASSERT_EQ(fromChart.texts.size(), 1u);
  EXPECT_EQ(fromChart.texts[0], fromMain.texts[0]);
}

TEST(HelpTest, AboutBoxShowsTitleVersionAndIcon) {
  TempDataDir dir;
  HeadlessProgram program(dir.path());
  program.Menu(12);
  const std::optional<DialogView> about = program.desktop().OpenDialog();
  ASSERT_TRUE(about.has_value());
  EXPECT_EQ(about->caption, "About ");
  // Three texts for five items: the frame and the icon contribute none.
  EXPECT_EQ(about->texts, (std::vector<std::string>{"Lumora 'Vantle 5' Lottery Analyzer",
                                                    "Version " + std::string(ProgramVersion()),
                                                    "for MS-Windows 3.0 and Up"}));

  // The icon stands at (62, 40) units of the box, drawn from the embedded "LU".
  const DialogBox box(*program.desktop().Windows().front(), DialogNamed("About"));
  // The box above is built only to learn where the body lies on the screen; the dialog being
  // looked at is the one opened through the menu.
  const Bitmap& icon = ResourceBitmap("LU");
  const Surface& screen = program.desktop().Screen();
  const int left = box.Body().left + 62 * kDialogUnit;
  const int top = box.Body().top + 40 * kDialogUnit;
  // Counts equal pixels and compares once at the end, so a misplaced icon gives one failure with a
  // number instead of one for each pixel.
  int same = 0;
  for (int y = 0; y < icon.Height(); ++y) {
    for (int x = 0; x < icon.Width(); ++x)
      same += screen.At(left + x, top + y) == icon.pixels.At(x, y);
  }
  EXPECT_EQ(same, icon.Width() * icon.Height());
}

// --- The random ticket.

// The program on a clock the test sets, without a store.
class ClockedProgram {
 public:
  // The clock function reads through the pointer on each call, so a test changes the time by
  // assigning to its own variable, which has to outlive this object.
  explicit ClockedProgram(TimeOfDay* time)
      : app(desktop, HistoryFromDraws(BuiltInDraws()), nullptr, [time] { return *time; }) {}
  // Closes the main window if the test left it open. A test that never calls Start has no windows,
  // and then there is nothing to close.
  ~ClockedProgram() {
    if (!desktop.Windows().empty()) driver.Close();
  }
  // Comes first because both the app and the driver are built on it; as members are destroyed in
  // reverse order, it also goes last.
  Desktop desktop;
  App app;
  HeadlessDriver driver{desktop};
};

// Five entries in the set mean five different numbers. The set is sorted, so its first and last
// entries are the smallest and largest, and checking those two against 1 and 35 covers the rest.
bool IsTicket(const std::array<std::uint8_t, 5>& ticket) {
  std::set<int> numbers(ticket.begin(), ticket.end());
  return numbers.size() == 5 && *numbers.begin() >= 1 && *numbers.rbegin() <= 35;
}

TEST(RandomSetTest, SameHundredthSameTicketAndEveryTicketIsFiveDifferentNumbers) {
  TimeOfDay time{9, 41, 7, 53};
  ClockedProgram program(&time);
  App& app = program.app;
  app.GenerateRandomSet();
  // A copy, not a reference, so that the second call cannot change what it is compared with.
  const auto first = app.selection().RandomSet;
  app.GenerateRandomSet();
  EXPECT_EQ(app.selection().RandomSet, first) << "seeded from the clock on every call";

  std::set<std::array<std::uint8_t, 5>> tickets;
  for (int s = 0; s < 60; ++s) {
    for (int h = 0; h < 100; ++h) {
      // Sets seconds and hundredths through one whole minute, giving 6000 different times.
      time = {23, 59, s, h};
      app.GenerateRandomSet();
      ASSERT_TRUE(IsTicket(app.selection().RandomSet)) << s << "." << h;
      tickets.insert(app.selection().RandomSet);
    }
  }
  // Of the 6000 times, fewer than 100 may repeat a ticket already seen, which allows for chance
  // matches but not for a seed that ignores part of the clock.
  EXPECT_GT(tickets.size(), 5900u) << "each hundredth of the minute its own ticket";
}

// As sets, two tickets compare equal whenever they hold the same numbers, in whatever order the
// array has them.
std::set<int> NumbersOf(const std::array<std::uint8_t, 5>& ticket) {
  return {ticket.begin(), ticket.end()};
}

TEST(RandomSetTest, NewTicketButtonReplacesTheTicketAndItSurvivesTheWindow) {
  TimeOfDay time{8, 0, 0, 0};
  ClockedProgram program(&time);
  program.app.Start();
  program.desktop.Update();
  // A reference that follows the program's ticket through the whole test; atStart and renewed are
  // the copies it is compared with.
  const auto& ticket = program.app.selection().RandomSet;
  const std::set<int> atStart = NumbersOf(ticket);
  ASSERT_TRUE(IsTicket(ticket));

  ASSERT_TRUE(program.driver.PressButton(1009).ok());
  EXPECT_EQ(NumbersOf(ticket), atStart) << "the window opens on the ticket of the start";
  // The clock has to move first, because the same time would give the same ticket again.
  time = {8, 0, 1, 25};
  ASSERT_TRUE(program.driver.PressButton(1019).ok());
  const std::set<int> renewed = NumbersOf(ticket);
  EXPECT_TRUE(IsTicket(ticket));
  EXPECT_NE(renewed, atStart);

  ASSERT_TRUE(program.driver.PressButton(1013).ok());
  // The clock moves once more before the window is reopened, so a ticket made anew on opening
  // would differ from the renewed one and be noticed.
  time = {8, 0, 2, 0};
  ASSERT_TRUE(program.driver.PressButton(1009).ok());
  EXPECT_EQ(NumbersOf(ticket), renewed) << "the ticket survives the window";
}

}  // namespace
}  // namespace lumora
