// The lumora-shot script language: one command a line, parsed and run against a HeadlessDriver.
//
// Script rules beyond the command table: a `#` at the start of a line or after a blank starts a
// comment; `shot` and `drop` (a file dropped on the window) take the rest of the line as their
// file name; key names ignore case and `Shift+Tab` is Tab with Shift. Once the program has ended
// (its main window closed), any further command is an error that names its line, exit code 2: a
// script that goes on after `close` expects a program that is no longer there.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/result.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/headless/headless_driver.h"

namespace lumora {

inline constexpr int kShotExitOk = 0;
inline constexpr int kShotExitFailed = 1;       // a shot could not be written
inline constexpr int kShotExitScriptError = 2;  // a line that cannot be parsed or run

namespace shot {
struct Button {
  int id;
};
struct Menu {
  int id;
};
struct Click {
  int x, y;
};
struct ClientClick {
  int x, y;
};
struct KeyCommand {
  KeyPress key;
};
// Time passes without input: a typed number ends after its pause.
struct Wait {
  int milliseconds;
};
struct Close {};
struct Shot {
  std::string file;
};
struct Pixel {
  int x, y;
};
struct State {};
struct Drop {
  std::string file;
};
}  // namespace shot

using ShotCommand =
    std::variant<shot::Button, shot::Menu, shot::Click, shot::ClientClick, shot::KeyCommand,
                 shot::Wait, shot::Close, shot::Shot, shot::Pixel, shot::State, shot::Drop>;

// One script line: nullopt for a blank or comment line, an error saying what is wrong.
Result<std::optional<ShotCommand>> ParseShotLine(std::string_view line);

// `Tab`, `Shift+Tab`, `Enter`, `Space`, `Escape`, `F10`, `Alt`, `Left`, `Right`, `Up`, `Down`,
// `Backspace`, a single letter or a single digit.
std::optional<KeyPress> ParseKeyName(std::string_view name);

// `HH:MM:SS.CC`, as lumora-shot's --clock takes it.
std::optional<TimeOfDay> ParseClock(std::string_view text);

// Runs the script line by line: each command after the events before it and their paints.
// `pixel` and `state` print to `out`; errors go to `err` naming the line. Returns the exit
// code: kShotExitOk, kShotExitFailed or kShotExitScriptError.
int RunShotScript(std::istream& script, HeadlessDriver& driver, std::ostream& out,
                  std::ostream& err);

}  // namespace lumora
