// The headless backend: drives a Desktop with clicks, keys and close requests as a user
// would, without a display, and answers what is on the screen (pixels, PNG shots, state JSON).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/colour.h"
#include "platform/desktop.h"

namespace lumora {

// One member of the state object, its value already written as JSON (`0`, `"text"`, `[1,2]`).
struct JsonMember {
  std::string name;
  std::string value;
};

// The program's own members of the state object (ViewState, TestedNumber, ...), in the order
// they are printed; the driver adds the framework's `windows` and `dialog` after them.
using ProgramStateFn = std::function<std::vector<JsonMember>()>;

// A JSON string literal with quotes; control characters and invalid UTF-8 are escaped.
std::string JsonString(std::string_view text);
std::string JsonIntArray(const std::vector<int>& values);

class HeadlessDriver {
 public:
  // Takes the desktop's clipboard hook for as long as it lives.
  explicit HeadlessDriver(Desktop& desktop, ProgramStateFn programState = {});
  ~HeadlessDriver();
  HeadlessDriver(const HeadlessDriver&) = delete;
  HeadlessDriver& operator=(const HeadlessDriver&) = delete;

  // Every input below ends with Desktop::Update(), so the next command sees the screen with
  // every paint the input caused.

  // A left click (move, press, release) at screen pixel (x, y); false outside the screen.
  bool Click(int x, int y);
  // A left click at client pixel (x, y) of the active window.
  Status ClientClick(int x, int y);
  void Key(const KeyPress& key);
  // Lets `milliseconds` pass: the timers due in that time fire.
  void Wait(int milliseconds);
  // Clicks the centre of push button `id` of the topmost dialog or window that has one.
  Status PressButton(int id);
  // Chooses item `id` from the active window's menu bar; a grayed item does nothing.
  Status ChooseMenu(int id);
  // The window manager's close button.
  void Close();
  // A file dropped on the window from the file manager.
  void DropFile(const std::string& path);

  Status Shot(const std::filesystem::path& file);
  // Client pixel (x, y) of the active window, as it is on the screen.
  Result<Colour> Pixel(int x, int y);
  // One JSON object on one line: the program's members, `windows` and `dialog`.
  std::string StateJson();

  // The text the last Ctrl+C put on the clipboard; none before the first.
  const std::optional<std::string>& Clipboard() const { return clipboard_; }

  bool Finished() const { return desktop_->Finished(); }
  Desktop& desktop() { return *desktop_; }

 private:
  Desktop* desktop_;
  ProgramStateFn programState_;
  std::optional<std::string> clipboard_;
};

}  // namespace lumora
