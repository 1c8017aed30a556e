// Parsing and running lumora-shot scripts.
#include "platform/headless/shot_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <istream>
#include <ostream>
#include <vector>

#include "base/text.h"

namespace lumora {

namespace {

constexpr std::string_view kToolName = "lumora-shot";

// `\r` counts as a blank, so a script with CRLF line ends parses like one with LF: std::getline
// removes just the `\n`.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The line without its comment; a `#` inside a word (a file name) is kept.
std::string_view StripComment(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    // `shot a#b.png` is kept whole, while `shot a.png #first` is cut before the `#`. The blank
    // left at the end is for the caller to trim.
    if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) return line.substr(0, i);
  }
  return line;
}

// The words are views into `text`, so they are valid no longer than the line they were cut from.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    // After trailing blanks the inner loops stop with `i` equal to `start`; without this test an
    // empty word would be added and the word counts checked by the callers would be off.
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

std::optional<int> ParseInt(std::string_view word) {
  int value = 0;
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  // std::from_chars stops at the first character it cannot use, so `12px` parses as 12 with `ptr`
  // short of the end and is refused here. An empty word, a leading `+` and a number too large for
  // int set `ec`.
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters from `b` as `a` has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: std::tolower is undefined for a negative char, which a non-ASCII
           // byte can be.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// A word of the script as a message quotes it: it may be anything, a megabyte of escapes too.
std::string Quoted(std::string_view text) { return "\"" + ShownText(text) + "\""; }

Error Usage(std::string_view command, std::string_view arguments) {
  return Error{"`" + std::string(command) + "` takes " + std::string(arguments)};
}

// Built in place: a copy of the whole variant through a temporary trips GCC's uninitialised-use
// warning once two of its kinds hold a string.
template <typename Kind>
Result<std::optional<ShotCommand>> Command(Kind command) {
  return std::optional<ShotCommand>(std::in_place, std::in_place_type<Kind>, std::move(command));
}

// The two integers of a `click`, `clientclick` or `pixel` line.
std::optional<std::array<int, 2>> TwoInts(const std::vector<std::string_view>& words) {
  // The command itself is the first word, so two arguments make three words; extra words are an
  // error and are not ignored.
  if (words.size() != 3) return std::nullopt;
  const std::optional<int> x = ParseInt(words[1]);
  const std::optional<int> y = ParseInt(words[2]);
  if (!x || !y) return std::nullopt;
  return std::array<int, 2>{*x, *y};
}

std::optional<int> OneId(const std::vector<std::string_view>& words) {
  if (words.size() != 2) return std::nullopt;
  return ParseInt(words[1]);
}

}  // namespace

// Tries the table first, then single letters and digits. The table's names are all longer than one
// character, so the two cannot clash.
std::optional<KeyPress> ParseKeyName(std::string_view name) {
  struct Named {
    std::string_view name;
    KeyPress key;
  };
  static const std::array<Named, 14> kNames{{
      {"Tab", {Key::Tab, 0, false}},
      {"Shift+Tab", {Key::Tab, 0, true}},
      {"Enter", {Key::Enter, 0, false}},
      {"Space", {Key::Space, 0, false}},
      {"Escape", {Key::Escape, 0, false}},
      {"F10", {Key::F10, 0, false}},
      {"Alt", {Key::Alt, 0, false}},
      {"Left", {Key::Left, 0, false}},
      {"Right", {Key::Right, 0, false}},
      {"Up", {Key::Up, 0, false}},
      {"Down", {Key::Down, 0, false}},
      {"Esc", {Key::Escape, 0, false}},
      {"Backspace", {Key::Backspace, 0, false}},
      {"Ctrl+C", {Key::Copy, 0, false}},
  }};
  for (const Named& named : kNames) {
    if (EqualsIgnoringCase(name, named.name)) return named.key;
  }
  if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
    // `A` and `a` both give the letter `a` with the last field false: an upper-case letter in a
    // script does not stand for Shift.
    return KeyPress{Key::Letter,
                    static_cast<char>(std::tolower(static_cast<unsigned char>(name[0]))), false};
  }
  if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0]))) {
    return KeyPress{Key::Digit, name[0], false};
  }
  return std::nullopt;
}

std::optional<TimeOfDay> ParseClock(std::string_view text) {
  // Exactly HH:MM:SS.CC, two digits each.
  constexpr std::string_view kPattern = "00:00:00.00";
  // The equal length is what makes the indexing below valid, up to text[10] for the last digit.
  if (text.size() != kPattern.size()) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digitWanted = kPattern[i] == '0';
    const bool isDigit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    if (digitWanted ? !isDigit : text[i] != kPattern[i]) return std::nullopt;
  }
  // Reads the two digits at `at`: in `07:45:30.25`, field(0) is 7 and field(9) is 25. The digits
  // were checked above, so the result is between 0 and 99.
  const auto field = [&](std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
  TimeOfDay time{field(0), field(3), field(6), field(9)};
  // The last field needs no test, because two digits cannot exceed 99.
  if (time.hours > 23 || time.minutes > 59 || time.seconds > 59) return std::nullopt;
  return time;
}

// Has three outcomes: an error for a bad line, an empty optional for a line with nothing to run,
// and otherwise a command. Nothing is run here, so a line is fully checked before it touches the
// driver.
Result<std::optional<ShotCommand>> ParseShotLine(std::string_view line) {
  const std::string_view text = Trim(StripComment(line));
  if (text.empty()) return std::optional<ShotCommand>();
  const std::vector<std::string_view> words = Words(text);
  // Safe to index, since the trimmed text is not empty and so holds at least one word.
  const std::string_view command = words[0];

  if (command == "button" || command == "menu") {
    // The id is checked just for being an int; whether such a button or menu item exists is found
    // out when the command runs.
    const std::optional<int> id = OneId(words);
    if (!id) return Usage(command, "one id (a whole number)");
    if (command == "button") return Command(shot::Button{*id});
    return Command(shot::Menu{*id});
  }
  if (command == "click" || command == "clientclick" || command == "pixel") {
    const std::optional<std::array<int, 2>> xy = TwoInts(words);
    if (!xy) return Usage(command, "two whole numbers X Y");
    const auto [x, y] = *xy;
    if (command == "click") return Command(shot::Click{x, y});
    if (command == "clientclick") return Command(shot::ClientClick{x, y});
    return Command(shot::Pixel{x, y});
  }
  if (command == "key") {
    if (words.size() != 2) return Usage(command, "one key name");
    const std::optional<KeyPress> key = ParseKeyName(words[1]);
    if (!key) {
      return Error{"unknown key " + Quoted(words[1]) +
                   "; keys are Tab, Shift+Tab, Enter, Space, Escape, F10, Alt, Left, Right, "
                   "Up, Down, Backspace, Ctrl+C, single letters and single digits"};
    }
    return Command(shot::KeyCommand{*key});
  }
  if (command == "wait") {
    const std::optional<int> ms = OneId(words);
    // Zero is accepted and a negative time is refused, so a script cannot turn the clock back.
    if (!ms || *ms < 0) return Usage(command, "a number of milliseconds");
    return Command(shot::Wait{*ms});
  }
  // `text` is trimmed, so the command starts at its first character and cutting off its length
  // leaves the arguments. Blanks inside the name are kept as written: `shot my  file.png` names
  // `my  file.png`. A comment has already been removed, so a name cannot contain a blank followed
  // by `#`.
  if (command == "shot" || command == "drop") {
    // The file name is the rest of the line, so it may hold blanks.
    const std::string_view file = Trim(text.substr(command.size()));
    if (file.empty()) return Usage(command, "a file name");
    if (command == "drop") return Command(shot::Drop{std::string(file)});
    return Command(shot::Shot{std::string(file)});
  }
  if (command == "close" || command == "state") {
    if (words.size() != 1) return Usage(command, "no arguments");
    if (command == "close") return Command(shot::Close{});
    return Command(shot::State{});
  }
  return Error{"unknown command " + Quoted(command) +
               "; commands are button, menu, click, clientclick, key, wait, close, drop, shot, "
               "pixel, state"};
}

namespace {

// A default Outcome means success, which is why the handlers below return `{}` when all went well.
struct Outcome {
  int exitCode = kShotExitOk;
  std::string message;  // set when exitCode is not kShotExitOk
};

Outcome ScriptError(std::string message) { return {kShotExitScriptError, std::move(message)}; }

std::string OffScreen(int x, int y) {
  return "screen pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
         std::to_string(kScreenWidth) + " x " + std::to_string(kScreenHeight) + " screen";
}

// std::visit needs a handler for each kind in ShotCommand, so a kind added to the variant does not
// compile until it is handled here.
Outcome Run(const ShotCommand& command, HeadlessDriver& driver, std::ostream& out) {
  struct Visitor {
    HeadlessDriver& driver;
    std::ostream& out;

    Outcome operator()(const shot::Button& c) const {
      if (Status s = driver.PressButton(c.id); !s) return ScriptError(s.message());
      return {};
    }
    Outcome operator()(const shot::Menu& c) const {
      if (Status s = driver.ChooseMenu(c.id); !s) return ScriptError(s.message());
      return {};
    }
    Outcome operator()(const shot::Click& c) const {
      if (!driver.Click(c.x, c.y)) return ScriptError(OffScreen(c.x, c.y));
      return {};
    }
    Outcome operator()(const shot::ClientClick& c) const {
      if (Status s = driver.ClientClick(c.x, c.y); !s) return ScriptError(s.message());
      return {};
    }
    Outcome operator()(const shot::KeyCommand& c) const {
      driver.Key(c.key);
      return {};
    }
    Outcome operator()(const shot::Wait& c) const {
      driver.Wait(c.milliseconds);
      return {};
    }
    Outcome operator()(const shot::Close&) const {
      driver.Close();
      return {};
    }
    Outcome operator()(const shot::Drop& c) const {
      driver.DropFile(c.file);
      return {};
    }
    Outcome operator()(const shot::Shot& c) const {
      // A picture that could not be written is a failure of the run, not a mistake in the script,
      // so it gets a different exit code from the handlers above.
      if (Status s = driver.Shot(c.file); !s) return {kShotExitFailed, s.message()};
      return {};
    }
    Outcome operator()(const shot::Pixel& c) const {
      const Result<Colour> colour = driver.Pixel(c.x, c.y);
      if (!colour) return ScriptError(colour.message());
      // Cleared so that Printed() does not report an error left over from earlier. The flush below
      // pushes the answer out at once, so that a failed write shows in the stream's state before
      // Printed() looks at it.
      errno = 0;
      out << int{colour->r} << ',' << int{colour->g} << ',' << int{colour->b} << '\n' << std::flush;
      return Printed();
    }
    Outcome operator()(const shot::State&) const {
      errno = 0;
      out << driver.StateJson() << '\n' << std::flush;
      return Printed();
    }
    // An answer that did not arrive ends the run: whoever reads it would miss it.
    Outcome Printed() const {
      if (out) return {};
      // Copied before the message is built, since the calls that build it may change errno.
      const int error = errno;
      std::string message = "could not write the answer to the output";
      if (error != 0) message += std::string(": ") + std::strerror(error);
      return {kShotExitFailed, message};
    }
  };
  return std::visit(Visitor{driver, out}, command);
}

}  // namespace

// Parses and runs one line at a time and stops at the first failure, so the commands before a bad
// line have already taken effect and printed their answers.
int RunShotScript(std::istream& script, HeadlessDriver& driver, std::ostream& out,
                  std::ostream& err) {
  driver.desktop().Update();  // the program's first paints, before the first command
  std::string line;
  // The count goes up for blank and comment lines too, because `continue` still runs the loop's
  // increment; the number reported is thus the line's place in the script.
  for (int lineNumber = 1; std::getline(script, line); ++lineNumber) {
    const auto fail = [&](int exitCode, const std::string& why) {
      // Answers already printed are flushed before the error is written, so the two come out in
      // order when both streams go to the same place.
      out << std::flush;
      err << kToolName << ": line " << lineNumber << ": " << ShownText(Trim(line)) << ": " << why
          << '\n';
      return exitCode;
    };
    const Result<std::optional<ShotCommand>> parsed = ParseShotLine(line);
    if (!parsed) return fail(kShotExitScriptError, parsed.message());
    if (!parsed->has_value()) continue;
    // Tested after parsing, so blank lines and comments may follow `close`, and a malformed line
    // is still reported for what is wrong with it.
    if (driver.Finished()) {
      return fail(kShotExitScriptError,
                  "the program has ended (its main window is closed); nothing more can run");
    }
    const Outcome outcome = Run(**parsed, driver, out);
    if (outcome.exitCode != kShotExitOk) return fail(outcome.exitCode, outcome.message);
  }
  // std::getline ends the loop both at the end of the script and on a read error; bad() tells the
  // second from the first, so a script that was read in part does not count as a success.
  if (script.bad()) {
    err << kToolName << ": the script could not be read\n";
    return kShotExitFailed;
  }
  return kShotExitOk;
}

}  // namespace lumora
