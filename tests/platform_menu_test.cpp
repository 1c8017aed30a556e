// Menus: the bar's look, choosing by mouse and keyboard through nested popups, grayed items,
// and where a chosen command goes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/desktop.h"
#include "platform/font.h"
#include "platform/menu_bar.h"
#include "platform/window.h"
#include "platform/window_frame.h"
#include "resources/menus.h"

namespace lumora {
namespace {

// Feeds mouse moves, presses and keys straight into a Desktop and checks what its menu does with
// them: which popups open, what the screen shows and which command ids arrive. The window below
// records those ids and counts the left presses that reach it, so a test can tell a chosen item
// from a click that fell through. The fixture opens one such window with a menu, and its helpers
// work out positions from the menu's own layout functions and constants. Popups are read back by
// level, 0 being the one under the title.
class CommandWindow : public Window {
 public:
  CommandWindow(Desktop& desktop, Window* parent, std::string caption)
      : Window(desktop, parent, std::move(caption), WindowStyle::Caption) {}
  void OnCommand(int id) override { commands.push_back(id); }
  void OnLeftDown(int, int) override { ++clicks; }
  std::vector<int> commands;
  int clicks = 0;
};

// "menu9": "Number to Test" (five nested popups of seven), "Time-Period", right-aligned "Help".
struct MenuFixture : ::testing::Test {
  MenuFixture() {
    auto owned = std::make_unique<CommandWindow>(desktop, nullptr, "Skipping Habit Table");
    // Taken before the move below; from Open on the desktop holds the window, so this pointer is
    // good only while the window stays open.
    window = owned.get();
    window->SetMenu(MenuNamed("menu9"));
    desktop.Open(std::move(owned));
    desktop.Update();
  }
  Rect Bar() const { return frame::MenuBar(window->Outer(), window->Style(), true); }
  Rect Title(int index) const { return menu::TitleCell(*window->Menu(), Bar(), index); }
  // Item 2, for instance, has its centre two and a half item heights below the top border; this
  // holds because rows share one height.
  static Point ItemCentre(Rect popup, int index) {
    return {popup.left + popup.Width() / 2,
            popup.top + menu::kPopupBorder + index * menu::kItemHeight + menu::kItemHeight / 2};
  }
  void Click(Point p) {
    // The move comes first, as with a real pointer, so hovering may already open or switch a popup
    // before the press.
    desktop.MouseMove(p.x, p.y);
    desktop.MouseDown(p.x, p.y);
    desktop.MouseUp(p.x, p.y);
    desktop.Update();
  }
  void ClickTitle(int index) {
    const Rect cell = Title(index);
    Click({cell.left + cell.Width() / 2, cell.top + cell.Height() / 2});
  }
  // The desktop is updated once, after the last key; a test that must look at a state in between
  // splits its keys over two calls.
  void Keys(std::initializer_list<Key> keys) {
    for (Key key : keys) desktop.KeyDown({key, 0, false});
    desktop.Update();
  }
  Rect Popup(std::size_t level) const {
    const std::vector<Rect> popups = desktop.OpenPopups();
    EXPECT_GT(popups.size(), level);
    // EXPECT does not end the test, so a missing level gives an empty Rect instead of an index
    // past the end.
    return popups.size() > level ? popups[level] : Rect{};
  }

  Desktop desktop;
  CommandWindow* window = nullptr;
};

constexpr int kNumberToTest = 0, kTimePeriod = 1, kHelp = 2;

TEST_F(MenuFixture, BarShowsTitlesInBlackOnWhiteWithHelpRightAligned) {
  const Rect help = Title(kHelp);
  EXPECT_EQ(help.right, Bar().right - menu::kBarIndent);
  EXPECT_LT(Title(kTimePeriod).right, help.left);
  const Surface& screen = desktop.Screen();
  auto blackIn = [&](Rect cell) {
    int count = 0;
    for (int y = cell.top; y < cell.bottom; ++y) {
      // Right and bottom are exclusive, so the black row at Bar().bottom does not count as part of
      // the bar.
      for (int x = cell.left; x < cell.right; ++x) count += screen.At(x, y) == palette::Black;
    }
    return count;
  };
  for (int title : {kNumberToTest, kTimePeriod, kHelp}) EXPECT_GT(blackIn(Title(title)), 10);
  // Between the titles the bar is plain white, with a black line under it.
  const Rect gap{Title(kTimePeriod).right + 2, Bar().top, help.left - 2, Bar().bottom};
  EXPECT_EQ(blackIn(gap), 0);
  EXPECT_EQ(screen.At(gap.left, gap.top + 5), palette::White);
  EXPECT_EQ(screen.At(gap.left, Bar().bottom), palette::Black);
  // The bar starts right under the caption bar.
  EXPECT_EQ(Bar().top, frame::CaptionBar(window->Outer(), window->Style()).bottom + 1);
}

TEST_F(MenuFixture, ChooseNestedItemByMouse) {
  ClickTitle(kNumberToTest);
  ASSERT_EQ(desktop.OpenPopups().size(), 1u);
  // This row opens a nested popup and sends no command; its item 2, counted from 15, is 17, which
  // has id 617.
  Click(ItemCentre(Popup(0), 2));  // " 15  16  17  18  19  20  21"
  ASSERT_EQ(desktop.OpenPopups().size(), 2u);
  EXPECT_GE(Popup(1).left, Popup(0).right - 1);  // to the right of its parent
  EXPECT_TRUE(window->commands.empty());
  Click(ItemCentre(Popup(1), 2));  // "17"
  EXPECT_EQ(window->commands, std::vector<int>{617});
  EXPECT_FALSE(desktop.MenuOpen());
}

TEST_F(MenuFixture, HoverOpensNestedPopupsAndSwitchesTitles) {
  ClickTitle(kNumberToTest);
  const Point row = ItemCentre(Popup(0), 4);
  // No press and no Update here: the nested popup must be open as soon as MouseMove returns.
  desktop.MouseMove(row.x, row.y);
  ASSERT_EQ(desktop.OpenPopups().size(), 2u);
  const Rect help = Title(kHelp);
  desktop.MouseMove(help.left + 3, help.top + 3);
  ASSERT_EQ(desktop.OpenPopups().size(), 1u);
  // The Help popup hangs from its right-aligned title and stays on the screen.
  EXPECT_LE(Popup(0).right, kScreenWidth);
  EXPECT_GT(Popup(0).left, kScreenWidth / 2);
  Click(ItemCentre(Popup(0), 0));
  EXPECT_EQ(window->commands, std::vector<int>{117});
}

TEST_F(MenuFixture, ChooseNestedItemByKeyboard) {
  // F10 selects the bar, the first Down opens the popup on item 0, two more reach item 2, and
  // Right enters the nested popup on its first item.
  Keys({Key::F10, Key::Down, Key::Down, Key::Down, Key::Right});
  ASSERT_EQ(desktop.OpenPopups().size(), 2u);
  Keys({Key::Down, Key::Down, Key::Enter});  // " 15 ...": 15, 16, 17
  EXPECT_EQ(window->commands, std::vector<int>{617});
  EXPECT_FALSE(desktop.MenuOpen());

  // Alt selects the bar as F10 does. Down opens the popup on its first item, so Up has to wrap to
  // the last. The earlier 617 is still in the list.
  Keys({Key::Alt, Key::Right, Key::Down, Key::Up, Key::Enter});  // Time-Period: wraps to 106
  EXPECT_EQ(window->commands, (std::vector<int>{617, 106}));
}

TEST_F(MenuFixture, LeftAndEscapeCloseOneLevelAtATime) {
  Keys({Key::F10, Key::Enter, Key::Right});
  EXPECT_EQ(desktop.OpenPopups().size(), 2u);
  Keys({Key::Escape});
  EXPECT_EQ(desktop.OpenPopups().size(), 1u);
  Keys({Key::Right, Key::Left});
  EXPECT_EQ(desktop.OpenPopups().size(), 1u);
  // Closing the last popup does not leave the menu; with only the bar selected, one more Escape
  // would.
  Keys({Key::Escape});
  EXPECT_TRUE(desktop.MenuOpen());  // the bar stays selected
  EXPECT_TRUE(desktop.OpenPopups().empty());
  Keys({Key::Left, Key::Enter, Key::Enter});  // Left from the first title wraps to Help
  EXPECT_EQ(window->commands, std::vector<int>{117});
  Keys({Key::F10, Key::Escape});
  EXPECT_FALSE(desktop.MenuOpen());
  EXPECT_TRUE(window->commands.size() == 1);
}

TEST_F(MenuFixture, RightOnAPlainItemMovesToTheNextTitle) {
  // The highlighted item has no nested popup, so Right closes this popup and opens the next
  // title's, leaving one popup rather than two.
  Keys({Key::F10, Key::Right, Key::Enter, Key::Right});  // Time-Period -> Help
  ASSERT_EQ(desktop.OpenPopups().size(), 1u);
  Keys({Key::Enter});
  EXPECT_EQ(window->commands, std::vector<int>{117});
}

TEST_F(MenuFixture, GrayedItemCannotBeChosenByMouseOrKeyboard) {
  window->EnableMenuItem(617, false);
  window->EnableMenuItem(4242, false);  // not in the menu: ignored
  EXPECT_EQ(window->DisabledMenuItems(), std::vector<int>{617});

  // True means the id was found in the menu, not that a command was sent; the empty list checked
  // further down shows that none was.
  EXPECT_TRUE(desktop.ChooseMenuItem(617));
  EXPECT_FALSE(desktop.MenuOpen());

  ClickTitle(kNumberToTest);
  Click(ItemCentre(Popup(0), 2));
  Click(ItemCentre(Popup(1), 2));
  EXPECT_TRUE(desktop.MenuOpen());  // a grayed item leaves the menu open
  desktop.KeyDown({Key::Enter, 0, false});
  // One Escape each for the nested popup, the first popup and the bar.
  Keys({Key::Escape, Key::Escape, Key::Escape});
  EXPECT_FALSE(desktop.MenuOpen());

  // Enter on the grayed item leaves the menu open and the highlight in place, which the last step
  // of this test relies on.
  Keys({Key::F10, Key::Down, Key::Down, Key::Down, Key::Right, Key::Down, Key::Down, Key::Enter});
  EXPECT_TRUE(window->commands.empty());

  window->EnableMenuItem(617, true);
  EXPECT_TRUE(window->DisabledMenuItems().empty());
  Keys({Key::Enter});  // the same highlighted item, enabled again
  EXPECT_EQ(window->commands, std::vector<int>{617});
}

TEST_F(MenuFixture, GrayedItemIsDrawnGrey) {
  window->EnableMenuItem(101, false);
  Keys({Key::F10, Key::Right, Key::Enter});
  const Rect popup = Popup(0);
  auto countIn = [&](int item, Colour colour) {
    const Surface& screen = desktop.Screen();
    int count = 0;
    const int top = popup.top + menu::kPopupBorder + item * menu::kItemHeight;
    for (int y = top; y < top + menu::kItemHeight; ++y) {
      // The outermost columns are left out so that the popup's border is not counted as text.
      for (int x = popup.left + 1; x < popup.right - 1; ++x) {
        count += screen.At(x, y) == colour;
      }
    }
    return count;
  };
  Keys({Key::Down});  // highlight the second item, leaving the first plain
  EXPECT_GT(countIn(0, palette::DarkGrey), 10);
  EXPECT_EQ(countIn(0, palette::Black), 0);
  // An enabled item that is not highlighted serves as the comparison: its text is still black.
  EXPECT_GT(countIn(2, palette::Black), 10);
}

TEST_F(MenuFixture, ClickOutsideCancelsAndIsNotAClick) {
  ClickTitle(kTimePeriod);
  ASSERT_TRUE(desktop.MenuOpen());
  const Rect client = window->ClientOnScreen();
  // The point must lie in the client area but outside the popup; the press is used up by closing
  // the menu.
  Click({client.left + 300, client.top + 300});
  EXPECT_FALSE(desktop.MenuOpen());
  EXPECT_EQ(window->clicks, 0);
  EXPECT_TRUE(window->commands.empty());
  ClickTitle(kTimePeriod);
  ClickTitle(kTimePeriod);  // a second click on the open title closes it
  EXPECT_FALSE(desktop.MenuOpen());
}

TEST_F(MenuFixture, ChooseMenuItemWalksTheMenuAndReportsMissingIds) {
  // One id from under each title: a nested item, a plain one and the one under Help. The exact
  // list below also shows that the two refused ids sent nothing.
  EXPECT_TRUE(desktop.ChooseMenuItem(635));
  EXPECT_TRUE(desktop.ChooseMenuItem(106));
  EXPECT_TRUE(desktop.ChooseMenuItem(117));
  EXPECT_FALSE(desktop.ChooseMenuItem(12));
  EXPECT_FALSE(desktop.ChooseMenuItem(0));
  EXPECT_EQ(window->commands, (std::vector<int>{635, 106, 117}));
  EXPECT_FALSE(desktop.MenuOpen());
}

TEST_F(MenuFixture, CommandsGoToTheActiveWindowsMenu) {
  auto owned = std::make_unique<CommandWindow>(desktop, window, "Frequency Chart");
  CommandWindow* child = owned.get();
  child->SetMenu(MenuNamed("menu_1"));
  desktop.Open(std::move(owned));
  desktop.Update();
  // The same id is found while the first window is active, so the refusal comes from the child now
  // being in front.
  EXPECT_FALSE(desktop.ChooseMenuItem(617));  // the menu below is not the active one
  EXPECT_TRUE(desktop.ChooseMenuItem(1132));
  EXPECT_EQ(child->commands, std::vector<int>{1132});
  EXPECT_TRUE(window->commands.empty());
}

TEST_F(MenuFixture, EveryNumberRowOpensAndShowsSevenItems) {
  ClickTitle(kNumberToTest);
  const Rect numbers = Popup(0);
  EXPECT_EQ(numbers.Height(), 2 * menu::kPopupBorder + 5 * menu::kItemHeight);
  // The widest row title fits its popup: the titles are drawn as they stand, blanks included.
  int widest = 0;
  for (const MenuItem& row : window->Menu()->popups[kNumberToTest].items) {
    widest = std::max(widest, Font::Default().TextWidth(row.text));
  }
  EXPECT_GE(numbers.Width(), widest + menu::kItemTextLeft);
  for (int row = 0; row < 5; ++row) {
    // Clicking another row replaces the nested popup, so the count stays at two through the loop
    // and the first popup's Rect remains valid.
    Click(ItemCentre(numbers, row));
    ASSERT_EQ(desktop.OpenPopups().size(), 2u) << row;
    EXPECT_EQ(Popup(1).Height(), 2 * menu::kPopupBorder + 7 * menu::kItemHeight);
    // The lower rows are the hard case, since seven items hung from them reach furthest down.
    EXPECT_LE(Popup(1).bottom, kScreenHeight);
  }
}

}  // namespace
}  // namespace lumora
