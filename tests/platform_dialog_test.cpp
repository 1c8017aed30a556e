// Modal dialogs: placement in dialog units, modality, the ways to end one, repainting what it
// covered, text wrapping inside the rectangles, the icon, and the program's own dialogs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/bitmap.h"
#include "platform/desktop.h"
#include "platform/dialog_box.h"
#include "platform/font.h"
#include "platform/menu_bar.h"
#include "platform/window.h"
#include "platform/window_frame.h"
#include "resources/dialogs.h"
#include "resources/menus.h"

namespace lumora {
namespace {

// These tests open dialogs over one owner window and check where they stand, how they end and what
// the owner sees of it. A test opens a dialog with Desktop::RunDialog and builds a separate
// DialogBox from the same owner and resource to work out its rectangles without opening anything.
// Input then goes in as clicks, keys or close requests, and the result is read from the screen,
// the owner's records or the answer callback. The last group checks the text functions: WrapWords
// splits a text into lines, and FitText prepares a text so that those lines fit.
constexpr Colour kPaintColour = palette::Red;
// OwnerWindow::Paint does not use this colour, so a mark that is gone was erased, and one still
// there was left alone.
constexpr Colour kMarkColour = palette::Blue;

class OwnerWindow : public Window {
 public:
  explicit OwnerWindow(Desktop& desktop)
      : Window(desktop, nullptr, "Owner",
               WindowStyle::Caption | WindowStyle::SystemMenu | WindowStyle::MinimiseBox) {}
  void Paint(Canvas& canvas) override {
    ++paints;
    // The line at y 150 crosses the area that the help dialog covers. It therefore shows, after
    // the dialog has gone, that the owner painted that area again.
    canvas.DrawLine(0, 150, 638, 150, PenStyle::Solid, 1, kPaintColour);
  }
  void OnCommand(int id) override { commands.push_back(id); }
  void OnLeftDown(int, int) override { ++clicks; }
  void OnDropFile(const std::string& path) override { drops.push_back(path); }
  int paints = 0;
  int clicks = 0;
  std::vector<int> commands;
  std::vector<std::string> drops;
};

// A dialog like the help dialogs: one text of two lines and the OK button.
const DialogResource kHelp{"DIALOG_T",
                           "Test Help",
                           74,
                           14,
                           164,
                           80,
                           {{DialogItemKind::Text, 6, 3, 157, 18,
                             "Analyze how many Times Numbers were drawn during Indicated Number "
                             "of Draws."}},
                           62,
                           55};

struct DialogFixture : ::testing::Test {
  DialogFixture() {
    auto owned = std::make_unique<OwnerWindow>(desktop);
    // The plain pointer is taken before ownership moves to the desktop. It dangles once the owner
    // is destroyed, so tests that close the owner must not use it afterwards.
    owner = owned.get();
    owner->SetMenu(MenuNamed("menum"));
    owner->AddButton(1000, "Frequency Analyses", 10, 260, 229, 35);
    desktop.Open(std::move(owned));
    // Gets the first paint out of the way, so that a test starts with a settled screen.
    desktop.Update();
  }
  // Runs Update after the release so that the repaint due from ending a dialog has happened when
  // the test looks.
  void Click(int x, int y) {
    desktop.MouseDown(x, y);
    desktop.MouseUp(x, y);
    desktop.Update();
  }
  void Press(Key key) {
    desktop.KeyDown({key, 0, false});
    desktop.Update();
  }
  Point ClientToScreen(int x, int y) const {
    const Rect client = owner->ClientOnScreen();
    return {client.left + x, client.top + y};
  }
  Colour OwnerPixel(int x, int y) {
    const Point p = ClientToScreen(x, y);
    return desktop.Screen().At(p.x, p.y);
  }

  Desktop desktop;
  OwnerWindow* owner = nullptr;
};

TEST_F(DialogFixture, PlacedInDialogUnitsRelativeToTheOwnersClientArea) {
  const DialogBox box(*owner, kHelp);
  const Rect client = owner->ClientOnScreen();
  // A dialog unit is two pixels here. The position (74, 14) places the outer frame 148 and 28
  // pixels into the client area, while the size of 164 by 80 units is that of the body inside the
  // frame.
  EXPECT_EQ(box.Outer().left, client.left + 74 * 2);
  EXPECT_EQ(box.Outer().top, client.top + 14 * 2);
  EXPECT_EQ(box.Body().Width(), 164 * 2);
  EXPECT_EQ(box.Body().Height(), 80 * 2);
  // OK stands at (62, 55) units within the body, which gives the offsets 124 and 110.
  EXPECT_EQ(box.OkButton(), (Rect{box.Body().left + 124, box.Body().top + 110,
                                  box.Body().left + 124 + 80, box.Body().top + 110 + 36}));
  // An intersection equal to the body means that the body lies wholly within the outer rectangle.
  EXPECT_TRUE(box.Outer().Intersect(box.Body()) == box.Body());

  desktop.RunDialog(*owner, kHelp);
  // While a dialog is open its OK button is found like a window's button, by its id. Other tests
  // depend on this to click it.
  EXPECT_EQ(desktop.ButtonOnScreen(kDialogOkId), box.OkButton());
  const std::optional<DialogView> view = desktop.OpenDialog();
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(view->caption, "Test Help");
  EXPECT_EQ(view->texts, std::vector<std::string>{std::string(kHelp.items[0].text)});
}

TEST_F(DialogFixture, OwnerTakesNoInputWhileOpen) {
  desktop.RunDialog(*owner, kHelp);
  desktop.Update();
  const Rect button = *desktop.ButtonOnScreen(1000);
  // The button starts at client y 260, below the dialog, and (600, 400) is to its right and below
  // as well. So it is the open dialog, not being covered, that keeps these clicks from the owner.
  Click(button.left + 5, button.top + 5);
  const Point inClient = ClientToScreen(600, 400);
  Click(inClient.x, inClient.y);
  Press(Key::Tab);
  Press(Key::F10);
  const Rect bar = frame::MenuBar(owner->Outer(), owner->Style(), true);
  Click(bar.left + 10, bar.top + 5);
  EXPECT_TRUE(desktop.ChooseMenuItem(12));  // the item is there, but the bar takes no input

  EXPECT_TRUE(owner->commands.empty());
  EXPECT_EQ(owner->clicks, 0);
  EXPECT_EQ(owner->FocusedButton(), -1);
  EXPECT_FALSE(desktop.MenuOpen());
  // None of the input above ends the dialog either; a click outside it is simply dropped.
  EXPECT_TRUE(desktop.OpenDialog().has_value());
}

TEST_F(DialogFixture, OwnerCaptionTurnsInactiveUnderTheDialog) {
  const Rect bar = frame::CaptionBar(owner->Outer(), owner->Style());
  // The dialog begins 28 pixels below the top of the client area, so the owner's caption stays in
  // sight and can be probed.
  const Point probe{bar.left + 30, bar.top + 1};
  EXPECT_EQ(desktop.Screen().At(probe.x, probe.y), frame::kActiveCaption);
  desktop.RunDialog(*owner, kHelp);
  desktop.Update();
  EXPECT_EQ(desktop.Screen().At(probe.x, probe.y), frame::kInactiveCaption);
  const DialogBox box(*owner, kHelp);
  const Rect system = box.SystemBox();
  EXPECT_EQ(desktop.Screen().At(system.right + 3, system.top + 1), frame::kActiveCaption);
}

struct EndCase {
  const char* name;
  // The function gets the fixture as an argument because the cases are built outside any test; it
  // can reach the desktop and the owner since the fixture is a struct with public members.
  std::function<void(DialogFixture&)> end;
};

class DialogEnd : public DialogFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(DialogEnd, EndsTheDialogAndRepaintsWhatItCovered) {
  const DialogBox box(*owner, kHelp);
  // A mark under the dialog and one beside it, drawn outside a paint.
  const Rect client = owner->ClientOnScreen();
  // Screen positions are turned into client ones by subtracting the client origin, since the
  // canvas draws in client coordinates.
  const Point under{box.Body().left + 10 - client.left, box.Body().top + 10 - client.top};
  const Point beside{box.Outer().right + 10 - client.left, under.y};
  Canvas canvas = owner->GetCanvas();
  canvas.DrawLine(under.x, under.y, under.x + 1, under.y, PenStyle::Solid, 1, kMarkColour);
  canvas.DrawLine(beside.x, beside.y, beside.x + 1, beside.y, PenStyle::Solid, 1, kMarkColour);
  desktop.RunDialog(*owner, kHelp);
  desktop.Update();
  // Read after the Update, so that a paint caused by opening the dialog is not counted as one
  // caused by closing it.
  const int paintsBefore = owner->paints;

  GetParam().end(*this);
  desktop.Update();
  EXPECT_FALSE(desktop.OpenDialog().has_value());
  // Exactly one paint is expected whichever way the dialog ends, so ending it may not make several
  // separate repaints due.
  EXPECT_EQ(owner->paints, paintsBefore + 1);
  EXPECT_EQ(OwnerPixel(under.x, under.y), palette::LightGrey);  // erased, then painted
  EXPECT_EQ(OwnerPixel(beside.x, beside.y), kMarkColour);       // not covered: kept
  EXPECT_EQ(OwnerPixel(box.Body().left - client.left, 150), kPaintColour);
  // Input returns to the owner.
  const Rect button = *desktop.ButtonOnScreen(1000);
  Click(button.left + 5, button.top + 5);
  EXPECT_EQ(owner->commands, std::vector<int>{1000});
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DialogEnd,
    ::testing::Values(EndCase{"OkButton",
                              [](DialogFixture& f) {
                                const Rect ok = *f.desktop.ButtonOnScreen(kDialogOkId);
                                f.Click(ok.left + 10, ok.top + 10);
                              }},
                      EndCase{"Enter", [](DialogFixture& f) { f.Press(Key::Enter); }},
                      EndCase{"Escape", [](DialogFixture& f) { f.Press(Key::Escape); }},
                      EndCase{"Space", [](DialogFixture& f) { f.Press(Key::Space); }},
                      EndCase{"CloseRequest", [](DialogFixture& f) { f.desktop.CloseRequest(); }},
                      EndCase{"SystemMenuClose",
                              [](DialogFixture& f) {
                                // The desktop offers no lookup for this box by id, so a second
                                // DialogBox with the same owner and resource supplies its place.
                                const Rect box = DialogBox(*f.owner, kHelp).SystemBox();
                                f.Click(box.left + 3, box.top + 3);
                                // A failed ASSERT leaves just this function, not the test that
                                // called it. The test goes on, and its own checks then report that
                                // the dialog is still open.
                                ASSERT_TRUE(f.desktop.MenuOpen());
                                const Rect popup = f.desktop.OpenPopups().at(0);
                                // Going past the popup's border and five pixels further lands in
                                // the first item.
                                f.Click(popup.left + 10, popup.top + menu::kPopupBorder + 5);
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogFixture, CloseRequestWithADialogOpenKeepsTheProgram) {
  desktop.RunDialog(*owner, kHelp);
  // An open dialog takes the close request for itself. The second request finds no dialog and
  // reaches the owner, which has no handler of its own and closes by the default in Window.
  desktop.CloseRequest();
  desktop.Update();
  EXPECT_FALSE(desktop.Finished());
  desktop.CloseRequest();
  desktop.Update();
  EXPECT_TRUE(desktop.Finished());
}

TEST_F(DialogFixture, OkReleasedOutsideKeepsTheDialog) {
  desktop.RunDialog(*owner, kHelp);
  const Rect ok = *desktop.ButtonOnScreen(kDialogOkId);
  desktop.MouseDown(ok.left + 10, ok.top + 10);
  // The press is on OK, but the pointer is 10 pixels to its right when released, so the dialog
  // must stay.
  desktop.MouseMove(ok.right + 10, ok.top + 10);
  desktop.MouseUp(ok.right + 10, ok.top + 10);
  desktop.Update();
  EXPECT_TRUE(desktop.OpenDialog().has_value());
}

// The owner closed while the dialog's OK is held or its system menu is open: the release and
// the next input find neither the dialog nor its menu.
TEST_F(DialogFixture, OwnerClosedUnderAHeldOkOrOpenSystemMenu) {
  for (const bool systemMenu : {false, true}) {
    // Each round needs its own desktop, because closing the only window finishes it. The fixture's
    // desktop plays no part.
    Desktop desk;
    auto owned = std::make_unique<OwnerWindow>(desk);
    OwnerWindow& own = *owned;
    desk.Open(std::move(owned));
    desk.RunDialog(own, kHelp);
    desk.Update();
    // Both rectangles are worked out while the dialog and its owner still exist; after the close
    // there would be neither a button to look up nor a window to measure from.
    const Rect ok = *desk.ButtonOnScreen(kDialogOkId);
    const Rect box = DialogBox(own, kHelp).SystemBox();
    if (systemMenu) {
      desk.MouseDown(box.left + 3, box.top + 3);
      ASSERT_TRUE(desk.MenuOpen());
    } else {
      desk.MouseDown(ok.left + 10, ok.top + 10);
    }
    own.Close();
    desk.Update();
    EXPECT_FALSE(desk.OpenDialog().has_value()) << systemMenu;
    EXPECT_FALSE(desk.MenuOpen()) << systemMenu;
    // The release comes where OK used to be, and Enter would have pressed it. Both must find
    // nothing, with dialog and owner already destroyed.
    desk.MouseUp(ok.left + 10, ok.top + 10);
    desk.KeyDown({Key::Enter, 0, false});
    desk.Update();
    EXPECT_TRUE(desk.Finished()) << systemMenu;
  }
}

TEST_F(DialogFixture, TextWrapsByWordsInsideItsRectangle) {
  const DialogResource narrow{"DIALOG_N",
                              "Narrow",
                              10,
                              10,
                              150,
                              100,
                              {{DialogItemKind::Text, 10, 5, 60, 30,
                                "Click Left Mouse Button over Buttons Indicating to go: 1 Draw "
                                "Back, 8 Draws Back, 1 Draw Ahead, 8 Draws Ahead"}},
                              55,
                              75};
  desktop.RunDialog(*owner, narrow);
  desktop.Update();
  const DialogBox box(*owner, narrow);
  // The item's rectangle (10, 5, 60, 30) in units becomes 20 to 140 across and 10 to 70 down, in
  // pixels from the body's corner.
  const Rect text{box.Body().left + 20, box.Body().top + 10, box.Body().left + 140,
                  box.Body().top + 70};
  const Surface& screen = desktop.Screen();
  int outside = 0;
  std::vector<bool> rowHasText(static_cast<std::size_t>(box.Body().Height()), false);
  for (int y = box.Body().top; y < box.Body().bottom; ++y) {
    for (int x = box.Body().left; x < box.Body().right; ++x) {
      // Only black pixels count as text. The OK button is left out because its own black pixels
      // would be taken for text outside the rectangle.
      if (screen.At(x, y) != palette::Black || box.OkButton().Contains(x, y)) continue;
      if (text.Contains(x, y)) {
        rowHasText[y - box.Body().top] = true;
      } else {
        ++outside;
      }
    }
  }
  EXPECT_EQ(outside, 0);
  // Three lines of 14 pixels fill a 60-pixel rectangle: text rows in each band.
  for (int line = 0; line < 3; ++line) {
    bool any = false;
    // The text starts 10 pixels down, so with 14-pixel lines the bands begin at rows 10, 24 and 38
    // of the body.
    for (int y = 0; y < kLineHeight; ++y) any = any || rowHasText[10 + line * kLineHeight + y];
    EXPECT_TRUE(any) << "line " << line;
  }
}

TEST(WrapWords, LinesFitAndKeepEveryWord) {
  const std::string_view text = "Each Color is attributed to a Particular Number of Tested Draws.";
  for (int width : {60, 100, 150, 426}) {
    std::string joined;
    // WrapWords gives positions, not strings: each pair is a start and a length within the text
    // passed in.
    for (const auto& [begin, length] : WrapWords(text, width)) {
      const std::string_view line = text.substr(begin, length);
      // A line may be wider than the limit only when it is a single word, since WrapWords does not
      // break words.
      const bool oneWord = line.find(' ') == std::string_view::npos;
      EXPECT_TRUE(oneWord || Font::Default().TextWidth(line) <= width) << line;
      EXPECT_NE(line.front(), ' ');
      EXPECT_NE(line.back(), ' ');
      joined += (joined.empty() ? "" : " ") + std::string(line);
    }
    // The text has single spaces between its words, so joining the lines with one space must give
    // it back exactly. A word lost or doubled would show here.
    EXPECT_EQ(joined, text);
  }
  EXPECT_EQ(WrapWords(text, 10000).size(), 1u);
  // A word wider than the rectangle stands alone on its line.
  const auto lines = WrapWords("a Conjunction b", Font::Default().TextWidth("Conj"));
  ASSERT_EQ(lines.size(), 3u);
  // "Conjunction" starts at index 2, after "a" and a space, and has 11 letters.
  EXPECT_EQ(lines[1], (std::pair<std::size_t, std::size_t>{2, 11}));
  // An empty or blank text gives no lines at all, not one empty line, so a caller must not expect
  // a first line.
  EXPECT_TRUE(WrapWords("", 100).empty());
  EXPECT_TRUE(WrapWords("   ", 100).empty());
}

TEST(ProgramDialogs, EveryTextFitsItsRectangleWhenWrapped) {
  for (const DialogResource& dialog : AllDialogs()) {
    for (const DialogItem& item : dialog.items) {
      if (item.kind != DialogItemKind::Text && item.kind != DialogItemKind::CentredText) continue;
      const auto lines = WrapWords(item.text, item.width * kDialogUnit);
      // Half a line of overhang is allowed. An item 18 units high has 36 pixels, and 7 more make
      // 43, so three lines of 14 pixels, 42 in all, still pass.
      EXPECT_LE(static_cast<int>(lines.size()) * kLineHeight,
                item.height * kDialogUnit + kLineHeight / 2)
          << dialog.name << ": " << item.text;
    }
  }
}

TEST_F(DialogFixture, AboutBoxShowsTheIconAndCentredTexts) {
  const DialogResource& about = DialogNamed("About");
  desktop.RunDialog(*owner, about);
  desktop.Update();
  const DialogView view = *desktop.OpenDialog();
  EXPECT_EQ(view.caption, "About ");
  // An ASSERT and not an EXPECT, because front() on an empty vector is undefined.
  ASSERT_GE(view.texts.size(), 3u);
  EXPECT_EQ(view.texts.front(), "Lumora 'Vantle 5' Lottery Analyzer");

  const DialogBox box(*owner, about);
  const Bitmap& icon = ResourceBitmap("LU");
  const Surface& screen = desktop.Screen();
  // The icon's place of (62, 40) units within the body comes to 124 and 80 pixels.
  const int left = box.Body().left + 62 * 2, top = box.Body().top + 40 * 2;
  int differing = 0;
  for (int y = 0; y < icon.Height(); ++y) {
    for (int x = 0; x < icon.Width(); ++x) {
      // A comparison adds 0 or 1, so the sum is the number of pixels that differ from the bitmap.
      differing += screen.At(left + x, top + y) != icon.pixels.At(x, y);
    }
  }
  EXPECT_EQ(differing, 0);
  // The frame is a black outline at (5, 8) units.
  EXPECT_EQ(screen.At(box.Body().left + 10 + 20, box.Body().top + 16), palette::Black);
  // The row just below the edge is background again: the outline is one pixel thick and the frame
  // is not filled.
  EXPECT_EQ(screen.At(box.Body().left + 10 + 20, box.Body().top + 17), palette::LightGrey);
}

// A question: OK and Cancel side by side.
DialogResource Question() {
  DialogResource question = kHelp;
  question.buttons = DialogButtons::OkCancel;
  // In pixels OK starts at 60 and, being 80 wide, ends at 140; Cancel starts at 188, so the two do
  // not overlap.
  question.okX = 30;
  question.cancelX = 94;
  question.cancelY = question.okY;
  return question;
}

struct AnswerCase {
  const char* name;
  std::function<void(DialogFixture&)> answer;
  DialogResult expected;
};

class QuestionAnswer : public DialogFixture, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(QuestionAnswer, EndsTheQuestionWithItsAnswerOnce) {
  std::vector<DialogResult> results;
  // The answers are collected in a list and not a single variable, so a callback that ran twice
  // would show up as two entries.
  desktop.RunDialog(*owner, Question(), [&](DialogResult r) { results.push_back(r); });
  desktop.Update();
  GetParam().answer(*this);
  desktop.Update();
  EXPECT_FALSE(desktop.OpenDialog().has_value());
  EXPECT_EQ(results, std::vector<DialogResult>{GetParam().expected});
  EXPECT_TRUE(owner->commands.empty());  // the answer went to the dialog, not to the owner
}

INSTANTIATE_TEST_SUITE_P(
    Ways, QuestionAnswer,
    ::testing::Values(
        AnswerCase{"OkButton",
                   [](DialogFixture& f) {
                     const Rect ok = *f.desktop.ButtonOnScreen(kDialogOkId);
                     f.Click(ok.left + 10, ok.top + 10);
                   },
                   DialogResult::Ok},
        AnswerCase{"CancelButton",
                   [](DialogFixture& f) {
                     const Rect cancel = *f.desktop.ButtonOnScreen(kDialogCancelId);
                     f.Click(cancel.left + 10, cancel.top + 10);
                   },
                   DialogResult::Cancel},
        AnswerCase{"Enter", [](DialogFixture& f) { f.Press(Key::Enter); }, DialogResult::Ok},
        AnswerCase{"TabThenEnter",
                   [](DialogFixture& f) {
                     // OK has the focus when the question opens, so one Tab moves to Cancel. Enter
                     // presses the focused button and does not fall back to OK.
                     f.Press(Key::Tab);
                     f.Press(Key::Enter);
                   },
                   DialogResult::Cancel},
        AnswerCase{"TabTwiceThenSpace",
                   [](DialogFixture& f) {
                     // With two buttons the second Tab wraps round to OK, and Space presses it.
                     f.Press(Key::Tab);
                     f.Press(Key::Tab);
                     f.Press(Key::Space);
                   },
                   DialogResult::Ok},
        AnswerCase{"Escape", [](DialogFixture& f) { f.Press(Key::Escape); }, DialogResult::Cancel},
        AnswerCase{"CloseRequest", [](DialogFixture& f) { f.desktop.CloseRequest(); },
                   DialogResult::Cancel}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogFixture, QuestionShowsCancelBesideOk) {
  const DialogResource question = Question();
  const DialogBox box(*owner, question);
  ASSERT_TRUE(box.HasCancel());
  EXPECT_EQ(box.CancelButton().top, box.OkButton().top);
  EXPECT_EQ(box.CancelButton().left, box.Body().left + 94 * 2);
  EXPECT_EQ(box.CancelButton().Width(), kDialogOkWidth * 2);
  EXPECT_FALSE(DialogBox(*owner, kHelp).HasCancel());
  // Building a DialogBox opens nothing: until RunDialog is called the desktop knows no Cancel
  // button.
  EXPECT_FALSE(desktop.ButtonOnScreen(kDialogCancelId).has_value());

  desktop.RunDialog(*owner, question);
  desktop.Update();
  EXPECT_EQ(desktop.ButtonOnScreen(kDialogCancelId), box.CancelButton());
  // The caption "Cancel" is drawn in black inside its button.
  const Surface& screen = desktop.Screen();
  int black = 0;
  const Rect cancel = box.CancelButton();
  // Four pixels are left out on each side so that the button's outline is not counted as part of
  // its caption.
  for (int y = cancel.top + 4; y < cancel.bottom - 4; ++y) {
    for (int x = cancel.left + 4; x < cancel.right - 4; ++x)
      black += screen.At(x, y) == palette::Black;
  }
  EXPECT_GT(black, 20);
}

// An answer can open the next dialog: the refusal after a failed import.
TEST_F(DialogFixture, AnswerMayOpenAnotherDialog) {
  // The callback opens a dialog while the first one is ending. The desktop must be done with the
  // first by then, or clearing it away would remove the new one too.
  desktop.RunDialog(*owner, Question(), [&](DialogResult) { desktop.RunDialog(*owner, kHelp); });
  Press(Key::Enter);
  ASSERT_TRUE(desktop.OpenDialog().has_value());
  EXPECT_EQ(desktop.OpenDialog()->caption, "Test Help");
  // The Enter that answered the question did not reach the second dialog; it takes a key press of
  // its own to end it.
  Press(Key::Enter);
  EXPECT_FALSE(desktop.OpenDialog().has_value());
}

TEST_F(DialogFixture, QuestionOfAClosedOwnerGoesUnanswered) {
  int answers = 0;
  desktop.RunDialog(*owner, Question(), [&](DialogResult) { ++answers; });
  // Closing the owner is not an answer: the callback is dropped and not called with Cancel, so it
  // cannot run for a window that is gone.
  owner->Close();
  desktop.Update();
  EXPECT_TRUE(desktop.Finished());
  EXPECT_EQ(answers, 0);
}

TEST_F(DialogFixture, DroppedFileGoesToTheTopWindowUnlessADialogIsOpen) {
  desktop.DropFile("/tmp/results one.csv");
  EXPECT_EQ(owner->drops, std::vector<std::string>{"/tmp/results one.csv"});
  desktop.RunDialog(*owner, kHelp);
  // A file dropped while a dialog is open is discarded, not kept for later. The final count of 2
  // is made up of the first and the third file.
  desktop.DropFile("/tmp/other.csv");
  EXPECT_EQ(owner->drops.size(), 1u);
  // An open menu closes, as for a click elsewhere, and the file arrives.
  Press(Key::Escape);
  Press(Key::F10);
  ASSERT_TRUE(desktop.MenuOpen());
  desktop.DropFile("/tmp/third.csv");
  EXPECT_FALSE(desktop.MenuOpen());
  EXPECT_EQ(owner->drops.size(), 2u);
}

TEST(FitText, BreaksLongWordsAndCutsWhatDoesNotFit) {
  const Font& font = Font::Default();
  const int width = 200;
  const std::string path = "/home/user/Downloads/" + std::string(120, 'x') + "/results.csv";
  const std::string longText = "Could not read " + path + ": No such file or directory.";
  struct Case {
    std::string text;
    int maxLines;
  };
  // The cases cover a long path with room to spare and with too little, a text that needs no
  // change, one endless word, and a text with a long run of lead bytes that are not followed by
  // valid UTF-8, which must still come out within the limits.
  for (const Case& c :
       {Case{longText, 8}, Case{longText, 3}, Case{"short text", 1}, Case{std::string(300, 'w'), 2},
        Case{"\xc3\xa9t\xc3\xa9 " + std::string(100, '\xc3') + "end", 2}}) {
    SCOPED_TRACE(c.text);
    const std::string fitted = FitText(c.text, width, c.maxLines);
    // The result is wrapped again, as a dialog would do it, because the breaks FitText makes only
    // count if WrapWords finds them.
    const auto lines = WrapWords(fitted, width);
    EXPECT_LE(static_cast<int>(lines.size()), c.maxLines);
    for (const auto& [begin, length] : lines) {
      // Unlike in the WrapWords test, an overlong single word is no excuse here: breaking such
      // words is what FitText is for.
      EXPECT_LE(font.TextWidth(std::string_view(fitted).substr(begin, length)), width);
    }
  }
  // Whole when it fits, every character kept when only a word had to break.
  EXPECT_EQ(FitText("short text", width, 1), "short text");
  // Twenty lines are enough for the whole text, so nothing is cut. FitText marks its breaks with
  // spaces, so with the spaces removed from both, the texts must be equal.
  std::string unbroken = FitText(longText, width, 20);
  std::erase(unbroken, ' ');
  std::string original = longText;
  std::erase(original, ' ');
  EXPECT_EQ(unbroken, original);
  // Cut: ends in "...".
  const std::string cut = FitText(longText, width, 3);
  EXPECT_EQ(cut.substr(cut.size() - 3), "...");
  // A UTF-8 character is never split by a break.
  std::string word;
  for (int i = 0; i < 80; ++i) word += "\xc3\xa9";  // e acute, two bytes
  const std::string accents = FitText(word, 100, 30);
  // Makes sure that the word really was broken; otherwise the loop below would prove nothing.
  EXPECT_GT(WrapWords(accents, 100).size(), 1u);
  // The first byte of each character must be followed directly by its second. A break between the
  // two would put a space there.
  for (std::size_t i = 0; i + 1 < accents.size(); ++i) {
    if (accents[i] == '\xc3') {
      EXPECT_EQ(accents[i + 1], '\xa9');
    }
  }
}

}  // namespace
}  // namespace lumora
