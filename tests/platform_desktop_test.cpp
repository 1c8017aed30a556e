// The desktop: paint scheduling, uncovering, z-order and closing, command routing, push buttons
// with mouse and keyboard, caption boxes, and the look of the composed screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/desktop.h"
#include "platform/window.h"
#include "platform/window_frame.h"

namespace lumora {
namespace {

// Each test drives a real Desktop with mouse, key and command calls and then checks what came out:
// pixels of the composed screen, the recorded commands and clicks, or the counters. OpenDemo hands
// a window over to the desktop and keeps a reference to it, so that reference is good until the
// desktop destroys the window; what must be read after that lives in the fixture's Counters.
// Paints wait for Update, while button presses and commands take effect inside the input call
// itself. That is why some tests call MouseDown and MouseUp directly and others use Click, which
// also runs Update.
constexpr Colour kPaintColour = palette::Red;
// DemoWindow::Paint does not use this colour, so a blue pixel that is still there shows that its
// spot was neither erased nor painted over.
constexpr Colour kMarkColour = palette::Blue;
// The paint gives the box a one-pixel red outline and a light grey inside: (10, 10) turns red,
// (12, 15) turns grey.
constexpr Rect kPaintedBox{10, 10, 30, 30};  // what every demo paint covers (client pixels)

// What outlives the demo windows.
struct Counters {
  // Counted here and not in the window, since a window's own members are gone by the time a test
  // wants to know that it was destroyed.
  int destroyed = 0;
  int closeRequests = 0;
};

// A window that records what reaches it and paints one red box.
class DemoWindow : public Window {
 public:
  // The counters are held by reference and written in the destructor, so they must outlive the
  // window.
  DemoWindow(Desktop& desktop, Window* parent, std::string caption, WindowStyle style, Rect outer,
             Counters& counters)
      : Window(desktop, parent, std::move(caption), style, outer), counters_(counters) {}
  ~DemoWindow() override { ++counters_.destroyed; }

  void Paint(Canvas& canvas) override {
    ++paints;
    canvas.FillBox(kPaintedBox.left, kPaintedBox.top, kPaintedBox.right, kPaintedBox.bottom, 1,
                   kPaintColour);
  }
  // The id is recorded before the callback runs, so a command sent from inside the callback lands
  // after the one that caused it. The callback is a member of this window: if it closes the
  // window, the object has to survive until the call returns.
  void OnCommand(int id) override {
    commands.push_back(id);
    if (onCommand) onCommand(id);
  }
  void OnLeftDown(int x, int y) override { clicks.push_back({x, y}); }
  // The count is raised before Close() and sits outside the window, so it can still be read once
  // the window is gone.
  void OnCloseRequest() override {
    ++counters_.closeRequests;
    Close();
  }

  int paints = 0;
  std::vector<int> commands;
  std::vector<Point> clicks;
  std::function<void(int)> onCommand;

 private:
  Counters& counters_;
};

struct Fixture : ::testing::Test {
  // The default rectangle is the whole screen, so a second demo window covers the first
  // completely; tests that need both in sight pass a smaller one. The cast back to DemoWindow
  // holds because the window just handed over is one.
  DemoWindow& OpenDemo(Window* parent, std::string caption,
                       WindowStyle style = WindowStyle::Caption,
                       Rect outer = {0, 0, kScreenWidth, kScreenHeight}) {
    auto window =
        std::make_unique<DemoWindow>(desktop, parent, std::move(caption), style, outer, counters);
    return static_cast<DemoWindow&>(desktop.Open(std::move(window)));
  }
  // Reads the composed screen and not the window's own surface. For a covered window this gives
  // the pixel of whatever lies on top.
  Colour ClientPixel(const Window& window, int x, int y) {
    const Rect client = window.ClientOnScreen();
    return desktop.Screen().At(client.left + x, client.top + y);
  }
  // The Update at the end carries out the paints that the click made due. Tests that look at the
  // state between press and release, or before any Update, make the calls themselves.
  void Click(int x, int y) {
    desktop.MouseDown(x, y);
    desktop.MouseUp(x, y);
    desktop.Update();
  }
  // The method has the same name as the type Key. Key::Space still finds the type, because lookup
  // before :: ignores functions, but a variable of that type declared inside a test must say
  // lumora::Key.
  void Key(Key key, bool shift = false) {
    desktop.KeyDown({key, 0, shift});
    desktop.Update();
  }

  // Must stay declared before the desktop: members are destroyed in reverse order, so windows the
  // desktop still owns at the end of a test can count their destruction here.
  Counters counters;
  Desktop desktop;
};

constexpr WindowStyle kMainStyle =
    WindowStyle::Caption | WindowStyle::SystemMenu | WindowStyle::MinimiseBox;

TEST_F(Fixture, ClientAreaLeavesRoomForTheWindowsFrames) {
  DemoWindow& window = OpenDemo(nullptr, "Main", kMainStyle);
  // Static storage keeps the menu alive longer than the window, however SetMenu holds on to it.
  static const MenuResource menu{"m", {{"Help", 0, {{"About", 12, {}}}}}};
  window.SetMenu(menu);
  const Rect client = window.ClientOnScreen();
  EXPECT_GE(client.Width(), 638);
  EXPECT_GE(client.Height(), 440);
  EXPECT_LE(client.right, kScreenWidth);
  EXPECT_LE(client.bottom, kScreenHeight);
  // The surface has exactly the client area's size, so client coordinates and surface pixels match
  // one to one.
  EXPECT_EQ(window.ClientSurface().Width(), client.Width());
  EXPECT_EQ(window.ClientSurface().Height(), client.Height());
}

TEST_F(Fixture, OpenErasesAndPaintsOnce) {
  DemoWindow& window = OpenDemo(nullptr, "Main");
  EXPECT_EQ(window.paints, 0);  // paints wait for the desktop to be idle
  desktop.Update();
  EXPECT_EQ(window.paints, 1);
  // Erasing comes before painting: the box corner at (10, 10) has the paint's red, while (200,
  // 200), which the paint does not touch, has the erased background.
  EXPECT_EQ(ClientPixel(window, kPaintedBox.left, kPaintedBox.top), kPaintColour);
  EXPECT_EQ(ClientPixel(window, 200, 200), palette::LightGrey);
  desktop.Update();
  EXPECT_EQ(window.paints, 1);  // nothing was invalid any more
}

TEST_F(Fixture, RepaintRequestKeepsWhatThePaintLeavesUntouched) {
  DemoWindow& window = OpenDemo(nullptr, "Main");
  desktop.Update();
  Canvas canvas = window.GetCanvas();
  canvas.DrawLine(100, 100, 101, 100, PenStyle::Solid, 1, kMarkColour);
  // Drawn outside a paint, it shows at once.
  EXPECT_EQ(ClientPixel(window, 100, 100), kMarkColour);

  // The mark at (100, 100) lies inside this rectangle and the paint does not draw there, so it
  // would vanish only if a repaint request erased the area first.
  window.Invalidate({3, 3, 637, 394});
  window.Invalidate({0, 0, 5, 5});  // several requests give one paint
  desktop.Update();
  EXPECT_EQ(window.paints, 2);
  EXPECT_EQ(ClientPixel(window, 100, 100), kMarkColour);
  EXPECT_EQ(ClientPixel(window, kPaintedBox.left, kPaintedBox.top), kPaintColour);
}

TEST_F(Fixture, PaintIsClippedToTheInvalidArea) {
  DemoWindow& window = OpenDemo(nullptr, "Main");
  desktop.Update();
  Canvas canvas = window.GetCanvas();
  canvas.DrawLine(0, 15, 40, 15, PenStyle::Solid, 1, kMarkColour);  // across the painted box
  // The blue line runs through the box at y 15, but the invalid area ends at x 20. Of the three
  // probes, x 10 and x 12 are inside it and lose the blue; x 25 is also within the box, yet
  // outside the invalid area, and keeps it.
  window.Invalidate({10, 10, 20, 20});
  desktop.Update();
  EXPECT_EQ(ClientPixel(window, 10, 15), kPaintColour);        // inside: painted again
  EXPECT_EQ(ClientPixel(window, 12, 15), palette::LightGrey);  // the box's interior
  EXPECT_EQ(ClientPixel(window, 25, 15), kMarkColour);         // outside: left alone
}

TEST_F(Fixture, UncoveringErasesAndRepaints) {
  DemoWindow& main = OpenDemo(nullptr, "Main");
  desktop.Update();
  // This mark is lost when the child goes away. Unlike an Invalidate, uncovering erases the area
  // before the paint, because what the child covered is not kept.
  main.GetCanvas().DrawLine(100, 100, 101, 100, PenStyle::Solid, 1, kMarkColour);
  DemoWindow& child = OpenDemo(&main, "Child");
  desktop.Update();
  EXPECT_EQ(child.paints, 1);
  // Being covered gives the main window nothing to paint; its count rises only after the child has
  // closed.
  EXPECT_EQ(main.paints, 1);
  EXPECT_EQ(desktop.Active(), &child);

  child.Close();
  desktop.Update();
  EXPECT_EQ(counters.destroyed, 1);
  EXPECT_EQ(desktop.Active(), &main);
  EXPECT_EQ(main.paints, 2);
  EXPECT_EQ(ClientPixel(main, 100, 100), palette::LightGrey);
  EXPECT_EQ(ClientPixel(main, kPaintedBox.left, kPaintedBox.top), kPaintColour);
}

TEST_F(Fixture, CoveredWindowPaintsOnlyWhenUncovered) {
  DemoWindow& main = OpenDemo(nullptr, "Main");
  desktop.Update();
  DemoWindow& child = OpenDemo(&main, "Child");
  // The request falls on an area that the child covers completely, so it stays pending through the
  // next Update. Uncovering then gives one paint for both reasons, which is why the count ends at
  // 2 and not 3.
  main.Invalidate({0, 0, 50, 50});
  desktop.Update();
  EXPECT_EQ(main.paints, 1);
  child.Close();
  desktop.Update();
  EXPECT_EQ(main.paints, 2);
}

TEST_F(Fixture, CloseOfParentDestroysChildrenAfterTheHandler) {
  DemoWindow& main = OpenDemo(nullptr, "Main");
  DemoWindow& child = OpenDemo(&main, "Child");
  DemoWindow& grandchild = OpenDemo(&child, "Grandchild");
  grandchild.AddButton(5, "Quit", 10, 10, 80, 30);
  // The handler runs in the grandchild and closes the root of the chain. Close() marks the whole
  // chain as closing without destroying it, so the handler can go on using its window; the
  // push_back after the close relies on that.
  grandchild.onCommand = [&](int) {
    main.Close();
    // Still alive inside its own handler.
    EXPECT_TRUE(grandchild.Closing());
    grandchild.commands.push_back(-1);
  };
  desktop.Update();
  // ButtonOnScreen gives an optional, and dereferencing it requires that the button exists. The
  // rectangle is taken now because the windows are gone after the release.
  const Rect button = *desktop.ButtonOnScreen(5);
  desktop.MouseDown(button.left + 5, button.top + 5);
  desktop.MouseUp(button.left + 5, button.top + 5);
  // No Update has run yet: all three windows are destroyed before MouseUp returns, once the
  // handler is done. From here on the window references must not be used.
  EXPECT_EQ(counters.destroyed, 3);
  desktop.Update();
  EXPECT_TRUE(desktop.Finished());
  EXPECT_TRUE(desktop.Windows().empty());
}

TEST_F(Fixture, ChildOpenedByAClosingWindowGoesWithIt) {
  DemoWindow& main = OpenDemo(nullptr, "Main");
  DemoWindow& child = OpenDemo(&main, "Child");
  child.AddButton(5, "Go", 10, 10, 80, 30);
  child.onCommand = [&](int) {
    child.Close();
    // The parent is already closing when this window is opened under it. The new window shares its
    // fate, so two windows are destroyed, the child and the orphan, and the main window stays.
    OpenDemo(&child, "Orphan");
  };
  desktop.Update();
  const Rect button = *desktop.ButtonOnScreen(5);
  Click(button.left + 5, button.top + 5);
  EXPECT_EQ(counters.destroyed, 2);
  ASSERT_EQ(desktop.Windows().size(), 1u);
  EXPECT_EQ(desktop.Windows()[0], &main);
  main.Close();
  desktop.Update();
  EXPECT_TRUE(desktop.Finished());
}

// A window opened while a button is held takes the input: the release no longer presses the
// button of the window now covered.
TEST_F(Fixture, ButtonHeldWhenAWindowOpensOverItIsNotPressedOnRelease) {
  DemoWindow& main = OpenDemo(nullptr, "Main");
  main.AddButton(1001, "Open", 10, 10, 80, 30);
  main.onCommand = [&](int) { OpenDemo(&main, "Analysis"); };
  desktop.Update();
  const Rect button = *desktop.ButtonOnScreen(1001);
  desktop.MouseDown(button.left + 5, button.top + 5);  // held, and now the focused button
  // Enter presses the focused button while the mouse still holds it, and the handler opens a
  // full-screen window on top. The release that follows is at the same point but now belongs to
  // the new window, so 1001 arrives once and not twice.
  desktop.KeyDown({Key::Enter, 0, false});
  desktop.MouseUp(button.left + 5, button.top + 5);
  desktop.Update();
  EXPECT_EQ(main.commands, std::vector<int>{1001});
  EXPECT_EQ(desktop.Windows().size(), 2u);
}

TEST_F(Fixture, CloseOfChildKeepsParent) {
  DemoWindow& main = OpenDemo(nullptr, "Main");
  DemoWindow& child = OpenDemo(&main, "Child");
  OpenDemo(&child, "Grandchild");
  // Closing the middle of the chain takes its descendants along and leaves its parent: child and
  // grandchild make the two destroyed windows.
  child.Close();
  desktop.Update();
  EXPECT_EQ(counters.destroyed, 2);
  ASSERT_EQ(desktop.Windows().size(), 1u);
  EXPECT_EQ(desktop.Windows()[0], &main);
  EXPECT_FALSE(desktop.Finished());
}

TEST_F(Fixture, CommandsGoToTheFocusedWindowButtonsToTheirOwner) {
  DemoWindow& main = OpenDemo(nullptr, "Main");
  DemoWindow& child = OpenDemo(&main, "Child");
  // No button is involved, so the id goes to the window on top. It is delivered within the call;
  // the checks below need no Update.
  desktop.SendCommand(617);
  EXPECT_TRUE(main.commands.empty());
  EXPECT_EQ(child.commands, std::vector<int>{617});

  // An internal command sent from a handler is handled before the handler continues.
  std::vector<int> order;
  child.AddButton(1016, "Up", 10, 10, 80, 30);
  child.onCommand = [&](int id) {
    order.push_back(id);
    if (id == 1016) {
      // This calls the same handler again with 11117. The test on 1016 stops the second call from
      // sending in turn, which would otherwise recurse without end.
      desktop.SendCommand(11117);
      order.push_back(0);
    }
  };
  desktop.Update();
  const Rect button = *desktop.ButtonOnScreen(1016);
  Click(button.left + 1, button.top + 1);
  // The 0 comes last, which shows that the nested command was finished before SendCommand
  // returned. The outer parentheses keep the commas in the braces from splitting the macro's
  // arguments.
  EXPECT_EQ(order, (std::vector<int>{1016, 11117, 0}));
  EXPECT_TRUE(main.commands.empty());
}

TEST_F(Fixture, LeftClickInClientReachesHandlerWithClientCoordinates) {
  DemoWindow& window = OpenDemo(nullptr, "Main");
  window.AddButton(7, "B", 100, 100, 50, 20);
  desktop.Update();
  const Rect client = window.ClientOnScreen();
  // Client (40, 60) lies clear of the button, which covers x 100 to 149 and y 100 to 119. The
  // handler must get these numbers back without the window's position on the screen.
  Click(client.left + 40, client.top + 60);
  ASSERT_EQ(window.clicks.size(), 1u);
  EXPECT_EQ(window.clicks[0], (Point{40, 60}));
  Click(client.left + 110, client.top + 110);  // on the button: a notification, no click
  EXPECT_EQ(window.clicks.size(), 1u);
  EXPECT_EQ(window.commands, std::vector<int>{7});
  Click(client.left + 40, client.top - 5);  // on the caption: nothing
  EXPECT_EQ(window.clicks.size(), 1u);
}

struct PressCase {
  const char* name;
  Point down, up;  // offsets from the button's top left; negative is outside
  bool notified;
};

// Each case runs in its own fixture, so no press or focus carries over from one to the next.
class ButtonPress : public Fixture, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ButtonPress, NotifiesOnlyOnPressAndReleaseInside) {
  const PressCase& c = GetParam();
  DemoWindow& window = OpenDemo(nullptr, "Main");
  // The case offsets depend on this size of 100 by 30: (99, 29) is the last pixel inside, and (5,
  // 30) is the first row below.
  window.AddButton(1013, "Exit", 200, 200, 100, 30);
  desktop.Update();
  const Rect button = *desktop.ButtonOnScreen(1013);
  desktop.MouseDown(button.left + c.down.x, button.top + c.down.y);
  // The pointer is moved before the release, as a real mouse would do, so the button has seen it
  // leave or enter by the time it is let go.
  desktop.MouseMove(button.left + c.up.x, button.top + c.up.y);
  desktop.MouseUp(button.left + c.up.x, button.top + c.up.y);
  EXPECT_EQ(window.commands.size(), c.notified ? 1u : 0u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonPress,
                         ::testing::Values(PressCase{"inside", {5, 5}, {50, 20}, true},
                                           PressCase{"last pixel", {99, 29}, {99, 29}, true},
                                           PressCase{"released outside", {5, 5}, {150, 5}, false},
                                           PressCase{"released below", {5, 5}, {5, 30}, false},
                                           PressCase{"pressed outside", {-5, 5}, {5, 5}, false}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter name, so "last pixel" becomes "last_pixel". The names must
                           // also stay distinct after this change.
                           std::string name = info.param.name;
                           for (char& ch : name)
                             ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

TEST_F(Fixture, ButtonLooksPressedOnlyWhileHeldInside) {
  DemoWindow& window = OpenDemo(nullptr, "Main");
  window.AddButton(1, "Press", 200, 200, 100, 30);
  desktop.Update();
  const Rect button = *desktop.ButtonOnScreen(1);
  // Just inside the outline: lit when raised, shaded when pressed.
  const int x = button.left + 3, y = button.top + 1;
  EXPECT_EQ(desktop.Screen().At(x, y), palette::White);
  // The pressed look is checked without an Update: a button is redrawn within the mouse call and
  // does not wait for the idle paint.
  desktop.MouseDown(button.left + 10, button.top + 10);
  EXPECT_EQ(desktop.Screen().At(x, y), palette::DarkGrey);
  // Leaving the button raises it again but does not give up the press. Coming back and releasing
  // inside still sends the command.
  desktop.MouseMove(button.right + 20, button.top + 10);
  EXPECT_EQ(desktop.Screen().At(x, y), palette::White);
  desktop.MouseMove(button.left + 10, button.top + 10);
  desktop.MouseUp(button.left + 10, button.top + 10);
  EXPECT_EQ(desktop.Screen().At(x, y), palette::White);
  EXPECT_EQ(window.commands, std::vector<int>{1});
}

TEST_F(Fixture, TabOrderIsCreationOrderAndSpaceOrEnterPress) {
  DemoWindow& window = OpenDemo(nullptr, "Main");
  window.AddButton(1000, "A", 10, 10, 60, 30);
  window.AddButton(1005, "B", 10, 50, 60, 30);
  window.AddButton(1010, "C", 10, 90, 60, 30);
  desktop.Update();
  // The value is an index in creation order, not a command id, and -1 means that no button has the
  // focus.
  EXPECT_EQ(window.FocusedButton(), -1);
  Key(Key::Space);
  Key(Key::Enter);
  EXPECT_TRUE(window.commands.empty());  // no button has the focus when a window opens

  struct Step {
    lumora::Key key;
    bool shift;
    int focused;
  };
  // Forwards the focus goes 0, 1, 2 and wraps to 0; with Shift it wraps from 0 to 2 and then goes
  // 1, 0, 2.
  const Step steps[] = {{Key::Tab, false, 0}, {Key::Tab, false, 1}, {Key::Tab, false, 2},
                        {Key::Tab, false, 0}, {Key::Tab, true, 2},  {Key::Tab, true, 1},
                        {Key::Tab, true, 0},  {Key::Tab, true, 2}};
  for (const Step& step : steps) {
    Key(step.key, step.shift);
    EXPECT_EQ(window.FocusedButton(), step.focused);
  }
  // The steps above end on index 2, so Space sends 1010. Tab then wraps to index 0 and Enter sends
  // 1000.
  Key(Key::Space);
  Key(Key::Tab);
  Key(Key::Enter);
  EXPECT_EQ(window.commands, (std::vector<int>{1010, 1000}));
}

TEST_F(Fixture, ShiftTabWithoutFocusGoesToTheLastButton) {
  DemoWindow& window = OpenDemo(nullptr, "Main");
  window.AddButton(1, "A", 10, 10, 60, 30);
  window.AddButton(2, "B", 10, 50, 60, 30);
  // Having no focus is a case of its own here: stepping back from -1 with a plain modulo would
  // give (-1 - 1 + 2) % 2 = 0, the first button and not the last.
  Key(Key::Tab, true);
  EXPECT_EQ(window.FocusedButton(), 1);
}

TEST_F(Fixture, FocusMarkIsDrawnOnTheFocusedButtonOnly) {
  DemoWindow& window = OpenDemo(nullptr, "Main");
  window.AddButton(1, "Focus", 100, 100, 120, 35);
  desktop.Update();
  const Rect button = *desktop.ButtonOnScreen(1);
  // Counts black pixels in one row of the button, leaving out four at each end so that the outline
  // does not count.
  auto blackDotsInRow = [&](int y) {
    const Surface& screen = desktop.Screen();
    int count = 0;
    for (int x = button.left + 4; x < button.right - 4; ++x) {
      if (screen.At(x, y) == palette::Black) ++count;
    }
    return count;
  };
  // The focus mark's top edge runs just above the caption's text cell.
  const int markRow = button.top + (button.Height() - kLineHeight) / 2;
  // Taken before the focus arrives, because letters of the caption may already put black pixels in
  // this row. Only the increase is judged.
  const int before = blackDotsInRow(markRow);
  Key(Key::Tab);
  EXPECT_GT(blackDotsInRow(markRow), before + 5);
}

TEST_F(Fixture, CaptionIsDarkBlueWhenActiveAndGreyWhenNot) {
  DemoWindow& main = OpenDemo(nullptr, "Main", kMainStyle);
  desktop.Update();
  const Rect bar = frame::CaptionBar(main.Outer(), main.Style());
  const Point probe{bar.left + 30, bar.top + 1};  // right of the system-menu box, above text
  EXPECT_EQ(desktop.Screen().At(probe.x, probe.y), frame::kActiveCaption);
  // A smaller window on top leaves the main window's caption in sight, inactive.
  DemoWindow& child = OpenDemo(&main, "Child", WindowStyle::Caption, {100, 100, 400, 300});
  desktop.Update();
  EXPECT_EQ(desktop.Screen().At(probe.x, probe.y), frame::kInactiveCaption);
  const Rect childBar = frame::CaptionBar(child.Outer(), child.Style());
  EXPECT_EQ(desktop.Screen().At(childBar.left + 2, childBar.top + 1), frame::kActiveCaption);
  // White caption text in the middle of the active bar.
  bool white = false;
  const Surface& screen = desktop.Screen();
  for (int x = childBar.left; x < childBar.right; ++x) {
    for (int y = childBar.top; y < childBar.bottom; ++y) {
      // One white pixel anywhere in the bar is enough; where the text stands exactly is left open.
      white = white || screen.At(x, y) == palette::White;
    }
  }
  EXPECT_TRUE(white);
}

TEST_F(Fixture, SystemMenuCloseAsksTheWindowToClose) {
  DemoWindow& main = OpenDemo(nullptr, "Main", kMainStyle);
  desktop.Update();
  const Rect box = frame::SystemBox(main.Outer(), main.Style());
  ASSERT_FALSE(box.Empty());
  Click(box.left + 3, box.top + 3);
  EXPECT_TRUE(desktop.MenuOpen());
  Click(box.left + 3, box.bottom + 8);  // the one item, Close, right under the box
  EXPECT_FALSE(desktop.MenuOpen());
  EXPECT_EQ(counters.closeRequests, 1);
  EXPECT_TRUE(desktop.Finished());
}

TEST_F(Fixture, SystemMenuByKeyboard) {
  DemoWindow& main = OpenDemo(nullptr, "Main", kMainStyle);
  desktop.Update();
  const Rect box = frame::SystemBox(main.Outer(), main.Style());
  Click(box.left + 3, box.top + 3);
  Key(Key::Escape);
  EXPECT_FALSE(desktop.MenuOpen());
  EXPECT_EQ(counters.closeRequests, 0);
  Click(box.left + 3, box.top + 3);
  // Down moves to the single item, Close, and Enter then chooses it. Escape above left the menu
  // without any request.
  Key(Key::Down);
  Key(Key::Enter);
  EXPECT_EQ(counters.closeRequests, 1);
  EXPECT_TRUE(desktop.Finished());
}

TEST_F(Fixture, MinimiseBoxCallsTheBackend) {
  DemoWindow& main = OpenDemo(nullptr, "Main", kMainStyle);
  int minimised = 0;
  // The desktop only reports the click through this callback; the window itself stays open, as the
  // last check shows.
  desktop.onMinimise = [&] { ++minimised; };
  desktop.Update();
  const Rect box = frame::MinimiseBox(main.Outer(), main.Style());
  ASSERT_FALSE(box.Empty());
  Click(box.left + 4, box.top + 4);
  EXPECT_EQ(minimised, 1);
  EXPECT_FALSE(desktop.Finished());
}

TEST_F(Fixture, WindowsWithoutSystemMenuHaveNoBoxes) {
  DemoWindow& window = OpenDemo(nullptr, "Analysis");
  EXPECT_TRUE(frame::SystemBox(window.Outer(), window.Style()).Empty());
  EXPECT_TRUE(frame::MinimiseBox(window.Outer(), window.Style()).Empty());
  desktop.Update();
  // A click in the top left corner, on a window whose style has no system menu, must not open one.
  Click(5, 5);
  EXPECT_FALSE(desktop.MenuOpen());
}

TEST_F(Fixture, CloseRequestClosesTheMainWindowUnderAnAnalysisWindow) {
  DemoWindow& main = OpenDemo(nullptr, "Main", kMainStyle);
  OpenDemo(&main, "Child");
  desktop.Update();
  // Both windows write to the same counter, so a count of 1 means that a single window was asked.
  // That it was the main one shows in the next step, where the desktop finishes and the child goes
  // with its parent.
  desktop.CloseRequest();
  EXPECT_EQ(counters.closeRequests, 1);  // the main window's alone
  desktop.Update();
  EXPECT_TRUE(desktop.Finished());
  EXPECT_EQ(counters.destroyed, 2);
}

TEST_F(Fixture, ButtonOnScreenLooksTopDown) {
  DemoWindow& main = OpenDemo(nullptr, "Main");
  main.AddButton(1013, "Main's", 10, 10, 50, 20);
  main.AddButton(1000, "Only main", 10, 40, 50, 20);
  DemoWindow& child = OpenDemo(&main, "Child");
  child.AddButton(1013, "Child's", 300, 300, 50, 20);
  const Rect client = child.ClientOnScreen();
  // Both windows have a button 1013, and the one in the upper window wins. The search goes on
  // downwards, so 1000 is found although its window is fully covered.
  EXPECT_EQ(desktop.ButtonOnScreen(1013),
            (Rect{client.left + 300, client.top + 300, client.left + 350, client.top + 320}));
  EXPECT_TRUE(desktop.ButtonOnScreen(1000).has_value());
  EXPECT_FALSE(desktop.ButtonOnScreen(4242).has_value());
}

}  // namespace
}  // namespace lumora
