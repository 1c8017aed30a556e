// lumora-shot scripts run against a small demo window: every command, the three script errors
// with the line they name, the state JSON and the PNG a shot writes.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/desktop.h"
#include "platform/headless/headless_driver.h"
#include "platform/headless/shot_script.h"
#include "platform/window.h"

namespace lumora {
namespace {

// ---- A minimal JSON reader, enough to check that `state` prints well-formed JSON. ----

struct Json;
using JsonObject = std::map<std::string, Json>;
using JsonArray = std::vector<Json>;
// One JSON value of whichever kind the variant holds. The accessors do not convert: std::get
// throws std::bad_variant_access when the kind is wrong, so a number printed as a string ends the
// test with an exception.
struct Json {
  std::variant<std::nullptr_t, bool, double, std::string, JsonArray, JsonObject> value;
  bool IsNull() const { return std::holds_alternative<std::nullptr_t>(value); }
  const JsonObject& Object() const { return std::get<JsonObject>(value); }
  const JsonArray& Array() const { return std::get<JsonArray>(value); }
  const std::string& String() const { return std::get<std::string>(value); }
  double Number() const { return std::get<double>(value); }
  // Unlike std::map's own operator[], this never adds a key: at() throws std::out_of_range when
  // the key is missing. A check such as state["dialog"].IsNull() therefore also proves that the
  // key was printed.
  const Json& operator[](const std::string& key) const { return Object().at(key); }
};

// Recursive descent over one cursor, at_: each Read method starts at the cursor and leaves it just
// behind what it took. The text is only viewed, so it must outlive the reader.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // Throws std::runtime_error on anything that is not exactly one JSON value.
  Json ReadDocument() {
    Json json = ReadValue();
    SkipBlanks();
    // Trailing blanks are fine, since a printed line ends in a newline, but a second value is not:
    // "{} {}" fails here at offset 3.
    if (at_ != text_.size()) Fail("text after the value");
    return json;
  }

 private:
  // The offset is where the cursor stands now. After Next() that is one past the character
  // complained about.
  [[noreturn]] void Fail(const std::string& why) {
    throw std::runtime_error(why + " at offset " + std::to_string(at_));
  }
  // The cast matters: std::isspace is undefined for a negative char, which a byte above 0x7F can
  // be.
  void SkipBlanks() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  char Next() {
    if (at_ >= text_.size()) Fail("unexpected end");
    return text_[at_++];
  }
  // substr() cuts its result at the end of the text, so a word that is only half there compares
  // unequal instead of being read past the end.
  void Expect(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) Fail("expected " + std::string(word));
    at_ += word.size();
  }
  Json ReadValue() {
    SkipBlanks();
    if (at_ >= text_.size()) Fail("unexpected end");
    const char c = text_[at_];
    if (c == '{') return ReadObject();
    if (c == '[') return ReadArray();
    if (c == '"') return {ReadString()};
    // The first letter only picks the branch; Expect() then checks and consumes the whole word
    // before the right side of the comma is returned. "nul" fails here.
    if (c == 'n') return Expect("null"), Json{nullptr};
    if (c == 't') return Expect("true"), Json{true};
    if (c == 'f') return Expect("false"), Json{false};
    // Whatever matches no branch lands here too, so a stray letter or bracket is reported as
    // "expected a value".
    return ReadNumber();
  }
  Json ReadObject() {
    JsonObject object;
    Expect("{");
    SkipBlanks();
    // The empty object needs its own way out because the loop insists on a key. For the same
    // reason a trailing comma is refused: after it ReadString() meets '}' and fails.
    if (at_ < text_.size() && text_[at_] == '}') return ++at_, Json{object};
    while (true) {
      SkipBlanks();
      std::string key = ReadString();
      SkipBlanks();
      Expect(":");
      // A std::map would silently keep the first of two equal keys, so the failed insertion is
      // turned into an error.
      if (!object.emplace(key, ReadValue()).second) Fail("duplicate key " + key);
      SkipBlanks();
      const char c = Next();
      if (c == '}') return {object};
      if (c != ',') Fail("expected , or }");
    }
  }
  Json ReadArray() {
    JsonArray array;
    Expect("[");
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == ']') return ++at_, Json{array};
    while (true) {
      // After a trailing comma this call meets ']', which falls through to ReadNumber() and fails.
      array.push_back(ReadValue());
      SkipBlanks();
      const char c = Next();
      if (c == ']') return {array};
      if (c != ',') Fail("expected , or ]");
    }
  }
  std::string ReadString() {
    Expect("\"");
    std::string s;
    while (true) {
      const char c = Next();
      if (c == '"') return s;
      // JSON requires these characters to be escaped, so a newline printed raw inside a string is
      // caught here. The cast keeps UTF-8 bytes, negative where char is signed, from counting as
      // control characters.
      if (static_cast<unsigned char>(c) < 0x20) Fail("raw control character in a string");
      if (c != '\\') {
        s += c;
        continue;
      }
      const char e = Next();
      switch (e) {
        case '"':
        case '\\':
        case '/':
          s += e;
          break;
        case 'n':
          s += '\n';
          break;
        case 't':
          s += '\t';
          break;
        case 'r':
          s += '\r';
          break;
        case 'b':
          s += '\b';
          break;
        case 'f':
          s += '\f';
          break;
        case 'u': {
          const unsigned code = std::stoul(std::string(text_.substr(at_, 4)), nullptr, 16);
          at_ += 4;
          // Enough for the tests: ASCII as itself, anything else as '?'.
          s += code < 0x80 ? static_cast<char>(code) : '?';
          break;
        }
        default:
          Fail("bad escape");
      }
    }
  }
  Json ReadNumber() {
    const std::size_t start = at_;
    // Exponents are not read. For "1e5" the scan stops after the 1, and the caller then fails on
    // the 'e' that is left.
    while (at_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[at_])) ||
                                  text_[at_] == '-' || text_[at_] == '.')) {
      ++at_;
    }
    if (at_ == start) Fail("expected a value");
    return {std::stod(std::string(text_.substr(start, at_ - start)))};
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

Json ParseJson(const std::string& text) { return JsonReader(text).ReadDocument(); }

// Throws if the value is not an array or an element is not a number; a fraction would be cut off
// by the cast.
std::vector<int> Ints(const Json& array) {
  std::vector<int> values;
  for (const Json& v : array.Array()) values.push_back(static_cast<int>(v.Number()));
  return values;
}

// ---- The demo program: one window with buttons, a menu with a grayed item and a paint. ----

constexpr int kFirstButton = 1000;
constexpr int kSecondButton = 1001;
constexpr int kOpenItem = 101;
constexpr int kGrayedItem = 102;
// This item sits in a popup inside the File popup, so a script reaches it only if the search for
// an id goes down into nested menus.
constexpr int kNestedItem = 607;
constexpr int kDialogItem = 12;
constexpr int kCloseItem = 103;
constexpr Rect kRedBox{10, 10, 110, 60};  // a FillBox: red outline, light-grey inside

MenuItem Item(std::string_view text, int id) { return MenuItem{text, id, {}}; }
// A popup carries id 0 and its items; only the entries made by Item() have a command of their own.
MenuItem Popup(std::string_view text, std::vector<MenuItem> items) {
  return MenuItem{text, 0, std::move(items)};
}

const MenuResource kDemoMenu{
    "menu_demo",
    {Popup("File", {Item("Open", kOpenItem), Item("Grayed", kGrayedItem), Item("Close", kCloseItem),
                    Popup("Number", {Item("Seven", kNestedItem)})}),
     Popup("Help", {Item("About", kDialogItem)})}};

// The quotes in the caption are deliberate test data: they must come out escaped in the state
// JSON.
const DialogResource kDemoDialog{"About",
                                 "About \"Demo\"",
                                 20,
                                 20,
                                 160,
                                 80,
                                 {{DialogItemKind::Text, 10, 10, 140, 20, "Demo text one"},
                                  {DialogItemKind::Text, 10, 34, 140, 20, "Demo text two"}},
                                 60,
                                 58};

// What the demo window received, in order of arrival. It is kept outside the window so that tests
// can read it without reaching into the window.
struct DemoLog {
  std::vector<int> commands;
  std::vector<Point> leftDowns;
};

// The window under test. Its default caption holds quotes and a backslash, so that each printed
// state exercises the escaping of both.
class DemoWindow : public Window {
 public:
  DemoWindow(Desktop& desktop, DemoLog& log, std::string caption = "Demo \"Window\" \\ 1")
      : Window(desktop, nullptr, std::move(caption),
               WindowStyle::Caption | WindowStyle::SystemMenu | WindowStyle::MinimiseBox),
        log_(log) {
    // The order of these two calls is visible to the tests: it is the order in which Tab visits
    // the buttons and in which the state lists them. Both lie at y 380 to 410, clear of the red
    // box and of the client click at (200, 150).
    AddButton(kFirstButton, "First", 20, 380, 100, 30);
    AddButton(kSecondButton, "Second", 140, 380, 100, 30);
    SetMenu(kDemoMenu);
    EnableMenuItem(kGrayedItem, false);
  }
  void Paint(Canvas& canvas) override {
    canvas.FillBox(kRedBox.left, kRedBox.top, kRedBox.right, kRedBox.bottom, 1, palette::Red);
    canvas.SetTextColour(palette::DarkBlue);
    canvas.SetBackColour(palette::LightGrey);
    canvas.DrawText(20, 80, "Lumora demo window");
  }
  void OnCommand(int id) override {
    // Buttons and menu items both arrive here by id. The id is logged before it is acted on, so
    // the commands that open the dialog or close the window are recorded as well.
    log_.commands.push_back(id);
    if (id == kDialogItem) desktop().RunDialog(*this, kDemoDialog);
    if (id == kCloseItem) Close();
  }
  void OnLeftDown(int x, int y) override { log_.leftDowns.push_back({x, y}); }

 private:
  DemoLog& log_;
};

struct ScriptRun {
  int exitCode;
  std::string out;
  std::string err;
};

// One desktop, one demo window and one driver serve a whole test, so a second Run() carries on
// from the state the first one left. driver_ is declared after desktop_ and is therefore destroyed
// before it.
class ShotScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop_.Open(std::make_unique<DemoWindow>(desktop_, log_));
    // Supplies the program's own members for the state JSON. Each value is ready-made JSON text: 3
    // goes in bare, while the date must pass through JsonString() to get its quotes.
    driver_ = std::make_unique<HeadlessDriver>(desktop_, [] {
      return std::vector<JsonMember>{{"ViewState", "3"},
                                     {"SelectedDateText", JsonString("Fri 11 Oct 1991")},
                                     {"RandomSet", JsonIntArray({4, 8, 15, 16, 23})}};
    });
  }

  // Runs a script on the shared driver and returns its exit code with both output streams. Line
  // numbers in messages start again at 1 for each call, but the desktop is not reset.
  ScriptRun Run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunShotScript(in, *driver_, out, err);
    return {code, out.str(), err.str()};
  }

  // Creates the folder but not the file. The process id in the folder name keeps test processes
  // that run at the same time apart.
  std::filesystem::path TempPng(const std::string& name) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("lumora_shot_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    dirs_.push_back(dir);
    return dir / name;
  }
  // GoogleTest calls this after a failed ASSERT too, so the folders do not pile up. A folder noted
  // twice does no harm, as remove_all() accepts a path that is already gone.
  void TearDown() override {
    for (const auto& dir : dirs_) std::filesystem::remove_all(dir);
  }

  // Gives the client area of whichever window is active, so the demo window must be the active one
  // when a test compares against it.
  Rect Client() { return desktop_.Active()->ClientOnScreen(); }

  Desktop desktop_;
  DemoLog log_;
  std::unique_ptr<HeadlessDriver> driver_;
  std::vector<std::filesystem::path> dirs_;
};

// ---- Parsing ----

TEST(ShotParseTest, EveryCommandParses) {
  struct Case {
    const char* line;
    std::size_t index;  // alternative of ShotCommand
  };
  // The numbers are positions in the ShotCommand variant: a new alternative put in the middle
  // shifts those behind it and breaks this table. The later rows add leading blanks, a tab, a
  // trailing comment, a carriage return and a key name in lower case.
  const Case cases[] = {
      {"button 1000", 0}, {"menu 601", 1},      {"click 10 20", 2},     {"clientclick -1 5", 3},
      {"key Tab", 4},     {"wait 1000", 5},     {"close", 6},           {"shot out.png", 7},
      {"pixel 3 4", 8},   {"state", 9},         {"  button\t7  ", 0},   {"state # the end", 9},
      {"key shift+tab\r", 4}, {"drop results.csv", 10},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseShotLine(c.line);
    // The result has two layers: ok() says that the line was understood, has_value() that it holds
    // a command. Both are asserted because the comparison below dereferences both.
    ASSERT_TRUE(parsed.ok()) << c.line << ": " << parsed.message();
    ASSERT_TRUE(parsed->has_value()) << c.line;
    EXPECT_EQ((*parsed)->index(), c.index) << c.line;
  }
  const auto click = ParseShotLine("click 10 20");
  // The first star unwraps the result, the second the optional; std::get then picks the
  // alternative and throws if it is another one.
  EXPECT_EQ(std::get<shot::Click>(**click).x, 10);
  EXPECT_EQ(std::get<shot::Click>(**click).y, 20);
  // A file name keeps its blanks and a '#' inside a word.
  const auto file = ParseShotLine("shot my shots/win#1.png  # comment");
  EXPECT_EQ(std::get<shot::Shot>(**file).file, "my shots/win#1.png");
  // The two blanks before the name and the two before the comment are dropped, the one within the
  // name stays.
  const auto dropped = ParseShotLine("drop  Lotto results/week#2.csv  # comment");
  EXPECT_EQ(std::get<shot::Drop>(**dropped).file, "Lotto results/week#2.csv");
}

// A line with nothing to do is a success with an empty optional, which keeps it distinct from a
// refused line.
TEST(ShotParseTest, BlankAndCommentLinesAreSkipped) {
  for (const char* line : {"", "   ", "# comment", "   # indented comment", "\r"}) {
    const auto parsed = ParseShotLine(line);
    ASSERT_TRUE(parsed.ok()) << line;
    EXPECT_FALSE(parsed->has_value()) << line;
  }
}

// Numbers must be whole words that fit an int, so "12x", "1.5" and 99999999999 are all refused.
// Command names are case-sensitive, unlike key names, and "drop # no file" has no name left once
// the comment is gone.
TEST(ShotParseTest, MalformedLinesAreRefused) {
  for (const char* line : {"button",      "button x",  "button 12 13",
                           "button 12x",  "menu",      "click 1",
                           "click 1 2 3", "click a b", "clientclick 1.5 2",
                           "pixel 1",     "key",       "key Tab Enter",
                           "key F11",     "key 77",    "key ab",
                           "shot",        "close now", "state all",
                           "drop",        "drop   ",   "drop # no file",
                           "Button 1000", "jump 1 2",  "button 99999999999"}) {
    EXPECT_FALSE(ParseShotLine(line).ok()) << line;
  }
}

TEST(ShotParseTest, KeyNames) {
  struct Case {
    const char* name;
    Key key;
    char letter;
    bool shift;
  };
  // A capital letter is folded and does not imply shift: "Q" gives 'q' with shift false. The
  // letter field also carries the character of a digit key and is 0 for the named keys.
  const Case cases[] = {
      {"Tab", Key::Tab, 0, false},       {"Shift+Tab", Key::Tab, 0, true},
      {"Enter", Key::Enter, 0, false},   {"Space", Key::Space, 0, false},
      {"Escape", Key::Escape, 0, false}, {"F10", Key::F10, 0, false},
      {"Alt", Key::Alt, 0, false},       {"Left", Key::Left, 0, false},
      {"Right", Key::Right, 0, false},   {"Up", Key::Up, 0, false},
      {"Down", Key::Down, 0, false},     {"enter", Key::Enter, 0, false},
      {"q", Key::Letter, 'q', false},    {"Q", Key::Letter, 'q', false},
      {"7", Key::Digit, '7', false},     {"0", Key::Digit, '0', false},
      {"Backspace", Key::Backspace, 0, false},
  };
  for (const Case& c : cases) {
    const std::optional<KeyPress> key = ParseKeyName(c.name);
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(key->key, c.key) << c.name;
    EXPECT_EQ(key->letter, c.letter) << c.name;
    EXPECT_EQ(key->shift, c.shift) << c.name;
  }
}

TEST(ShotParseTest, WaitTakesMilliseconds) {
  const auto parsed = ParseShotLine("wait 1000");
  ASSERT_TRUE(parsed.ok());
  ASSERT_TRUE(parsed->has_value());
  EXPECT_EQ(std::get<shot::Wait>(**parsed).milliseconds, 1000);
  for (const char* bad : {"wait", "wait -5", "wait 1 2", "wait soon"}) {
    EXPECT_FALSE(ParseShotLine(bad).ok()) << bad;
  }
}

TEST(ShotParseTest, Clock) {
  const std::optional<TimeOfDay> t = ParseClock("09:05:59.07");
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(t->hours, 9);
  EXPECT_EQ(t->minutes, 5);
  EXPECT_EQ(t->seconds, 59);
  EXPECT_EQ(t->hundredths, 7);
  ASSERT_TRUE(ParseClock("23:59:59.99").has_value());
  // The form is fixed at two digits per field, so a missing leading zero fails just as 24 hours or
  // 60 minutes do. The last entry has the right length, 11 characters, but a blank where a digit
  // belongs.
  for (const char* bad :
       {"", "9:05:59.07", "24:00:00.00", "12:60:00.00", "12:00:60.00", "12:00:00.100", "12:00:00",
        "12-00-00.00", "ab:cd:ef.gh", "12:00:00.0 "}) {
    EXPECT_FALSE(ParseClock(bad).has_value()) << bad;
  }
}

TEST(JsonStringTest, EscapesWhatJsonRequires) {
  struct Case {
    std::string text;
    std::string json;
  };
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"two\nlines\ttab", "\"two\\nlines\\ttab\""},
      {std::string("nul\0bell\x07", 9), "\"nul\\u0000bell\\u0007\""},
      {"caf\xC3\xA9", "\"caf\xC3\xA9\""},             // valid UTF-8 passes unchanged
      {"bad\xFF", "\"bad\\ufffd\""},                  // a stray byte is replaced
      {"cut\xC3", "\"cut\\ufffd\""},                  // a sequence cut short
      {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},  // an encoded surrogate is not UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << c.json;
}

// ---- Running scripts ----

TEST_F(ShotScriptTest, ButtonMenuClickAndClientClickReachTheWindow) {
  desktop_.Update();
  const std::optional<Rect> second = desktop_.ButtonOnScreen(kSecondButton);
  ASSERT_TRUE(second.has_value());
  // The centre of the button in screen coordinates, which is what click takes; clientclick takes
  // client coordinates.
  const int x = second->left + second->Width() / 2;
  const int y = second->top + second->Height() / 2;
  const ScriptRun run =
      Run("# every input command\n"
          "button 1000\n"
          "\n"
          "menu 101\n"
          "menu 607\n"
          "click " +
          std::to_string(x) + " " + std::to_string(y) +
          "\n"
          "clientclick 200 150\n");
  EXPECT_EQ(run.exitCode, kShotExitOk) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(log_.commands, (std::vector<int>{kFirstButton, kOpenItem, kNestedItem, kSecondButton}));
  // Only the client click is logged as a left press. The click on the second button became its
  // command and did not reach OnLeftDown().
  ASSERT_EQ(log_.leftDowns.size(), 1u);
  EXPECT_EQ(log_.leftDowns[0], (Point{200, 150}));
}

// Compare item 999 further down: an id the menu lacks is a script error, a grayed one is accepted
// and sends no command, and the script goes on.
TEST_F(ShotScriptTest, GrayedMenuItemDoesNothingAndIsNoError) {
  const ScriptRun run = Run("menu 102\nmenu 101\n");
  EXPECT_EQ(run.exitCode, kShotExitOk) << run.err;
  EXPECT_EQ(log_.commands, std::vector<int>{kOpenItem});
}

TEST_F(ShotScriptTest, KeysMoveTheFocusAndPressButtons) {
  // No button has the focus at first; Tab gives it to the first, Shift+Tab goes back.
  const ScriptRun run = Run("key Tab\nkey Enter\nkey Tab\nkey Space\nkey Shift+Tab\nkey Space\n");
  EXPECT_EQ(run.exitCode, kShotExitOk) << run.err;
  // Tab focuses the first button and Enter presses it, Tab and Space press the second, Shift+Tab
  // and Space press the first again.
  EXPECT_EQ(log_.commands, (std::vector<int>{kFirstButton, kSecondButton, kFirstButton}));
}

TEST_F(ShotScriptTest, PixelPrintsTheClientPixelOfThePaint) {
  const ScriptRun run = Run("pixel 10 10\npixel 50 30\npixel 109 59\npixel 110 60\n");
  EXPECT_EQ(run.exitCode, kShotExitOk) << run.err;
  // Outline corner red, interior light grey; FillBox leaves its right and bottom edge out,
  // so (110, 60) is the window background.
  EXPECT_EQ(run.out, "255,0,0\n192,192,192\n255,0,0\n192,192,192\n");
  const Rect client = Client();
  // Reads the same corner straight from the screen, which ties the script's client coordinates to
  // the screen by the client area's offset.
  EXPECT_EQ(desktop_.Screen().At(client.left + 10, client.top + 10), palette::Red);
}

TEST_F(ShotScriptTest, PixelOutsideTheClientAreaIsAnError) {
  const Rect client = Client();
  // x equal to the width is the first column outside, as valid columns run from 0 to the width
  // minus 1. Output printed before the error is kept, and the state line after it does not run.
  const ScriptRun run = Run("pixel 0 0\npixel " + std::to_string(client.Width()) + " 0\nstate\n");
  EXPECT_EQ(run.exitCode, kShotExitScriptError);
  EXPECT_EQ(run.out, "192,192,192\n");
  EXPECT_NE(run.err.find("line 2: pixel"), std::string::npos) << run.err;
}

TEST_F(ShotScriptTest, StateIsOneLineOfJsonWithEveryKey) {
  const ScriptRun run = Run("state\n");
  ASSERT_EQ(run.exitCode, kShotExitOk) << run.err;
  ASSERT_EQ(run.out.back(), '\n');
  // The first newline being also the last character proves that there is just one line.
  ASSERT_EQ(run.out.find('\n'), run.out.size() - 1) << "state must be one line";
  const Json state = ParseJson(run.out);
  EXPECT_EQ(state["ViewState"].Number(), 3);
  EXPECT_EQ(state["SelectedDateText"].String(), "Fri 11 Oct 1991");
  EXPECT_EQ(Ints(state["RandomSet"]), (std::vector<int>{4, 8, 15, 16, 23}));
  EXPECT_TRUE(state["dialog"].IsNull());

  const JsonArray& windows = state["windows"].Array();
  ASSERT_EQ(windows.size(), 1u);
  const Json& window = windows[0];
  EXPECT_EQ(window["caption"].String(), "Demo \"Window\" \\ 1");
  EXPECT_EQ(window["menu"].String(), "menu_demo");
  EXPECT_EQ(Ints(window["buttons"]), (std::vector<int>{kFirstButton, kSecondButton}));
  EXPECT_EQ(Ints(window["disabled"]), std::vector<int>{kGrayedItem});
  const Rect client = Client();
  // The last two numbers are width and height, not the right and bottom edges.
  EXPECT_EQ(Ints(window["client"]),
            (std::vector<int>{client.left, client.top, client.Width(), client.Height()}));
}

TEST_F(ShotScriptTest, StateListsWindowsBottomToTopAndAWindowWithoutMenu) {
  auto* top = &desktop_.Open(
      std::make_unique<Window>(desktop_, desktop_.Active(), "Top", WindowStyle::Caption));
  const ScriptRun run = Run("state\n");
  ASSERT_EQ(run.exitCode, kShotExitOk) << run.err;
  const Json state = ParseJson(run.out);
  const JsonArray& windows = state["windows"].Array();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[0]["menu"].String(), "menu_demo");
  EXPECT_EQ(windows[1]["caption"].String(), top->Caption());
  // A window without a menu prints null, but one without buttons still prints an empty array, so a
  // reader can loop over buttons unchecked.
  EXPECT_TRUE(windows[1]["menu"].IsNull());
  EXPECT_TRUE(windows[1]["buttons"].Array().empty());
}

TEST_F(ShotScriptTest, DialogShowsInStateAndOkOrCloseEndsIt) {
  // Three state lines come out: with the dialog open, after its button 1 ended it, and after a
  // second dialog was ended by close. The script keeps running while a dialog is up.
  const ScriptRun run = Run("menu 12\nstate\nbutton 1\nstate\nmenu 12\nclose\nstate\n");
  ASSERT_EQ(run.exitCode, kShotExitOk) << run.err;
  std::istringstream lines(run.out);
  std::string open, afterOk, afterClose;
  std::getline(lines, open);
  std::getline(lines, afterOk);
  std::getline(lines, afterClose);
  const Json dialog = ParseJson(open)["dialog"];
  ASSERT_FALSE(dialog.IsNull());
  EXPECT_EQ(dialog["caption"].String(), "About \"Demo\"");
  ASSERT_EQ(dialog["texts"].Array().size(), 2u);
  EXPECT_EQ(dialog["texts"].Array()[0].String(), "Demo text one");
  EXPECT_TRUE(ParseJson(afterOk)["dialog"].IsNull());
  // The close request closed only the dialog; the program still runs.
  EXPECT_TRUE(ParseJson(afterClose)["dialog"].IsNull());
  EXPECT_EQ(ParseJson(afterClose)["windows"].Array().size(), 1u);
  EXPECT_FALSE(desktop_.Finished());
}

TEST_F(ShotScriptTest, ShotWritesTheScreenAsPng) {
  const std::filesystem::path file = TempPng("screen.png");
  const ScriptRun run = Run("shot " + file.string() + "\n");
  ASSERT_EQ(run.exitCode, kShotExitOk) << run.err;

  png_image image{};
  // libpng's simplified API checks the version field, so it must be set, on an otherwise zeroed
  // struct, before the first call.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, file.c_str()), 0) << image.message;
  // Set after the header is read, because that step fills in the file's own format, and before
  // PNG_IMAGE_SIZE, which works out the buffer from it. The pixels then arrive as three bytes
  // each.
  image.format = PNG_FORMAT_RGB;
  ASSERT_EQ(image.width, static_cast<unsigned>(kScreenWidth));
  ASSERT_EQ(image.height, static_cast<unsigned>(kScreenHeight));
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0) << image.message;

  // The file holds the screen pixel for pixel, the painted box included.
  const Surface& screen = desktop_.Screen();
  // Differences are counted and checked once; an EXPECT per pixel could print some 300,000
  // failures for a 640 x 480 screen.
  int differing = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * kScreenWidth + x) * 3;
      const Colour c = screen.At(x, y);
      if (rgb[i] != c.r || rgb[i + 1] != c.g || rgb[i + 2] != c.b) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  const Rect client = Client();
  // Index of the box's top left pixel: the box is given in client coordinates, so the client
  // area's offset is added before turning row and column into a byte position.
  const std::size_t corner = (static_cast<std::size_t>(client.top + kRedBox.top) * kScreenWidth +
                              client.left + kRedBox.left) *
                             3;
  EXPECT_EQ(rgb[corner], 255);
  EXPECT_EQ(rgb[corner + 1], 0);
}

TEST_F(ShotScriptTest, ShotThatCannotBeWrittenStopsWithExitOne) {
  // TempPng() creates only its own folder, so the folder named here does not exist and the file
  // cannot be opened. The second button's missing command shows that the script stopped.
  const std::filesystem::path missing = TempPng("no such dir") / "screen.png";
  const ScriptRun run = Run("button 1000\nshot " + missing.string() + "\nbutton 1001\n");
  EXPECT_EQ(run.exitCode, kShotExitFailed);
  EXPECT_NE(run.err.find("line 2: shot " + missing.string()), std::string::npos) << run.err;
  EXPECT_EQ(log_.commands, std::vector<int>{kFirstButton});
}

// A shot that cannot be written leaves what its path names as it was: a device stays a device.
TEST_F(ShotScriptTest, FailedShotLeavesItsPathAsItWas) {
  // On Linux, /dev/full opens normally but fails each write with "no space left", so this reaches
  // the failure after opening.
  const ScriptRun run = Run("shot /dev/full\nstate\n");
  EXPECT_EQ(run.exitCode, kShotExitFailed);
  EXPECT_NE(
      run.err.find("line 1: shot /dev/full: Could not write /dev/full: No space left on device"),
      std::string::npos)
      << run.err;
  EXPECT_EQ(run.out, "");
  // Would fail if the writer deleted its target after an error or renamed another file over it.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// The three script errors: each names its line and text, exits 2, and runs nothing after it.
TEST_F(ShotScriptTest, ScriptErrorsNameTheLineAndStop) {
  struct Case {
    const char* badLine;
    const char* why;
  };
  const Case cases[] = {
      {"jump 3 4", "unknown command"},
      {"button 4242", "no push button 4242"},
      {"menu 999", "no item 999"},
      {"click 640 10", "outside the 640 x 480 screen"},
  };
  for (const Case& c : cases) {
    // The desktop and its log live on across the cases, so the presses of the previous case must
    // be cleared.
    log_.commands.clear();
    const ScriptRun run =
        Run("# line 1\nbutton 1000\n" + std::string(c.badLine) + "\nbutton 1001\nstate\n");
    EXPECT_EQ(run.exitCode, kShotExitScriptError) << c.badLine;
    EXPECT_NE(run.err.find("line 3: " + std::string(c.badLine)), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
    // The button before the bad line was pressed even where that line cannot be parsed: a script
    // runs line by line and is not checked as a whole first.
    EXPECT_EQ(log_.commands, std::vector<int>{kFirstButton}) << c.badLine;
    EXPECT_EQ(run.out, "") << c.badLine;
  }
}

// Coordinates at the ends of the integer range are refused as off the screen or the client
// area, with no arithmetic on them before the check (UBSan watches this in the sanitizer run).
TEST_F(ShotScriptTest, CoordinatesAtTheEndsOfTheIntegerRangeAreRefused) {
  const std::string max = std::to_string(std::numeric_limits<int>::max());
  const std::string min = std::to_string(std::numeric_limits<int>::min());
  for (const std::string command : {"pixel", "click", "clientclick"}) {
    for (const std::string& xy :
         {max + " 0", "0 " + max, min + " 0", "0 " + min, max + " " + max, min + " " + min}) {
      const std::string line = command + " " + xy;
      // Names the command and coordinates in a failure, which the shared checks below would not
      // show.
      SCOPED_TRACE(line);
      const ScriptRun run = Run(line + "\nstate\n");
      EXPECT_EQ(run.exitCode, kShotExitScriptError);
      EXPECT_NE(run.err.find("line 1: " + line + ": "), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("is outside the"), std::string::npos) << run.err;
      EXPECT_EQ(run.out, "");
    }
  }
  EXPECT_TRUE(log_.leftDowns.empty());
}

// A bad line is quoted with its control characters as "?" and cut short, so that a hostile
// script can neither steer the terminal nor flood it.
TEST_F(ShotScriptTest, BadLinesAreQuotedWithoutControlCharactersAndCutShort) {
  const ScriptRun escapes = Run("jump\x1b[2J\x1b]0;title\x07 3\n");
  EXPECT_EQ(escapes.exitCode, kShotExitScriptError);
  // The whole line is quoted first, then the unknown word alone, which ends at the blank and so
  // leaves out the 3.
  EXPECT_EQ(escapes.err,
            "lumora-shot: line 1: jump?[2J?]0;title? 3: unknown command \"jump?[2J?]0;title?\"; "
            "commands are button, menu, click, clientclick, key, wait, close, drop, shot, "
            "pixel, state\n");

  // 1 << 20 is 1,048,576 letters. The message must stay under 400 characters and still show how
  // the line began.
  const ScriptRun huge = Run("key " + std::string(1 << 20, 'K') + "\n");
  EXPECT_EQ(huge.exitCode, kShotExitScriptError);
  EXPECT_LT(huge.err.size(), 400u) << "a megabyte line is not repeated in the message";
  EXPECT_NE(huge.err.find("line 1: key KKK"), std::string::npos) << huge.err;
}

// A button under another window cannot be clicked: the click would land on the window on top.
TEST_F(ShotScriptTest, ButtonOfACoveredWindowIsAnError) {
  // Keeps its own list of clicks, so that the test can tell a refused click from one that went to
  // the wrong window.
  struct Cover : Window {
    Cover(Desktop& desktop, Window* parent, std::vector<Point>& clicks)
        : Window(desktop, parent, "Cover", WindowStyle::Caption), clicks_(clicks) {}
    void OnLeftDown(int x, int y) override { clicks_.push_back({x, y}); }
    std::vector<Point>& clicks_;
  };
  std::vector<Point> coverClicks;
  desktop_.Open(std::make_unique<Cover>(desktop_, desktop_.Active(), coverClicks));
  const ScriptRun run = Run("state\nbutton 1000\nstate\n");
  EXPECT_EQ(run.exitCode, kShotExitScriptError);
  EXPECT_NE(run.err.find("line 2: button 1000: push button 1000 is covered by \"Cover\""),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(log_.commands.empty());
  EXPECT_TRUE(coverClicks.empty());
}

TEST_F(ShotScriptTest, CommandsAfterTheProgramEndedAreAnError) {
  // Comments and blank lines after the end are no error; only a further command is, as the second
  // run shows.
  const ScriptRun ended = Run("close\n# nothing more\n\n");
  EXPECT_EQ(ended.exitCode, kShotExitOk) << ended.err;
  EXPECT_TRUE(desktop_.Finished());

  const ScriptRun more = Run("state\n");
  EXPECT_EQ(more.exitCode, kShotExitScriptError);
  EXPECT_NE(more.err.find("line 1: state: the program has ended"), std::string::npos) << more.err;
}

TEST_F(ShotScriptTest, WindowClosingItselfEndsTheProgram) {
  // Here the window closes itself from within OnCommand(), not through the script's close, and the
  // next command is refused just the same.
  const ScriptRun run = Run("menu 103\nbutton 1000\n");
  EXPECT_EQ(run.exitCode, kShotExitScriptError);
  EXPECT_NE(run.err.find("line 2: button 1000: the program has ended"), std::string::npos)
      << run.err;
}

TEST_F(ShotScriptTest, WindowsLineEndingsAreAccepted) {
  // A carriage return left at the end of a line must not become part of a key name or number. Tab
  // and Enter press the first button, the last line the second.
  const ScriptRun run = Run("key Tab\r\nkey Enter\r\n# done\r\nbutton 1001\r\n");
  EXPECT_EQ(run.exitCode, kShotExitOk) << run.err;
  EXPECT_EQ(log_.commands, (std::vector<int>{kFirstButton, kSecondButton}));
}

}  // namespace
}  // namespace lumora
