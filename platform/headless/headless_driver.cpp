// The headless backend: input as a user gives it, and the answers lumora-shot prints.
#include "platform/headless/headless_driver.h"

#include <cassert>
#include <cstdio>
#include <utility>

#include "platform/png_writer.h"

namespace lumora {

namespace {

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not well formed.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  unsigned minimum = 0;
  unsigned codePoint = 0;
  // Bytes 0x80 to 0xBF cannot start a sequence, and 0xC0 and 0xC1 could only start an overlong
  // two-byte one, so these fall through to the 0 below.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, minimum = 0x80, codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, minimum = 0x800, codePoint = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, minimum = 0x10000, codePoint = lead & 0x07u;
  } else {
    return 0;
  }
  // A sequence cut short by the end of the text is refused here, so the loop below stays inside
  // the text.
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0u) != 0x80u) return 0;
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  // The value is checked after decoding because well-placed bytes can still be wrong: E0 80 AF
  // decodes to 0x2F, below the three-byte minimum of 0x800, and ED A0 80 decodes to 0xD800, a
  // surrogate.
  if (codePoint < minimum || codePoint > 0x10FFFF || surrogate) return 0;
  return length;
}

// Prints left, top, width and height, not the exclusive right and bottom: a rectangle from (10,
// 20) to (110, 70) becomes [10,20,100,50].
std::string RectJson(const Rect& r) { return JsonIntArray({r.left, r.top, r.Width(), r.Height()}); }

std::string WindowJson(const Window& window) {
  std::string json = "{\"caption\":" + JsonString(window.Caption());
  json += ",\"menu\":";
  // A window without a menu gives a bare null, which a reader can tell from a menu whose name is
  // the string "null".
  json += window.Menu() != nullptr ? JsonString(window.Menu()->name) : "null";
  std::vector<int> buttonIds;
  for (const Window::Button& button : window.Buttons()) buttonIds.push_back(button.id);
  json += ",\"buttons\":" + JsonIntArray(buttonIds);
  json += ",\"disabled\":" + JsonIntArray(window.DisabledMenuItems());
  json += ",\"client\":" + RectJson(window.ClientOnScreen());
  json += "}";
  return json;
}

std::string DialogJson(const std::optional<DialogView>& dialog) {
  if (!dialog) return "null";
  std::string json = "{\"caption\":" + JsonString(dialog->caption) + ",\"texts\":[";
  for (std::size_t i = 0; i < dialog->texts.size(); ++i) {
    if (i > 0) json += ",";
    json += JsonString(dialog->texts[i]);
  }
  json += "]}";
  return json;
}

}  // namespace

// The loop has no step of its own: each branch moves `i` past what it consumed, so a new branch
// must do so too or the loop would not end.
std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += static_cast<char>(c);
      ++i;
    } else if (c == '\n') {
      json += "\\n", ++i;
    } else if (c == '\t') {
      json += "\\t", ++i;
    } else if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      json += escaped;
      ++i;
    } else if (c < 0x80) {
      json += static_cast<char>(c);
      ++i;
    } else if (const std::size_t length = Utf8SequenceLength(text, i); length > 0) {
      json.append(text.substr(i, length));
      i += length;
    } else {
      // A byte that is not UTF-8 would make the whole line unreadable to a JSON parser.
      json += "\\ufffd";
      // One byte is skipped, not a whole supposed sequence, so the valid text after it survives:
      // the bytes E2 82 41 give two replacement escapes and then `A`.
      ++i;
    }
  }
  json += '"';
  return json;
}

std::string JsonIntArray(const std::vector<int>& values) {
  std::string json = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) json += ",";
    json += std::to_string(values[i]);
  }
  json += "]";
  return json;
}

HeadlessDriver::HeadlessDriver(Desktop& desktop, ProgramStateFn programState)
    : desktop_(&desktop), programState_(std::move(programState)) {
  // The headless clipboard is this driver's record, so tests and scripts can read it.
  desktop_->onCopyText = [this](const std::string& text) { clipboard_ = text; };
}

// The hook captures `this`, so it must not outlive the driver. The desktop in turn must still
// exist here, since the destructor writes to it.
HeadlessDriver::~HeadlessDriver() { desktop_->onCopyText = nullptr; }

bool HeadlessDriver::Click(int x, int y) {
  // The test comes before any event is sent, so a refused click leaves the desktop untouched.
  if (!Rect{0, 0, kScreenWidth, kScreenHeight}.Contains(x, y)) return false;
  desktop_->MouseMove(x, y);
  desktop_->MouseDown(x, y);
  desktop_->MouseUp(x, y);
  desktop_->Update();
  return true;
}

Status HeadlessDriver::ClientClick(int x, int y) {
  desktop_->Update();
  const Window* active = desktop_->Active();
  if (active == nullptr) return Error{"no window is open"};
  const Rect client = active->ClientOnScreen();
  // The point is compared with the client size before the window's position is added to it, so a
  // huge x or y from a script is refused without overflowing the sum.
  if (!Rect{0, 0, client.Width(), client.Height()}.Contains(x, y)) {
    return Error{"client pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                 ") is outside the " + std::to_string(client.Width()) + " x " +
                 std::to_string(client.Height()) + " client area of \"" + active->Caption() + "\""};
  }
  // A client area that runs off the screen cannot be clicked there.
  if (!Click(client.left + x, client.top + y)) return Error{"that pixel is off the screen"};
  return Status::Ok();
}

void HeadlessDriver::Key(const KeyPress& key) {
  desktop_->KeyDown(key);
  desktop_->Update();
}

// Presses the button through an ordinary Click() at its centre, so the press takes the same path
// as a user's mouse.
Status HeadlessDriver::PressButton(int id) {
  desktop_->Update();
  const std::optional<Rect> button = desktop_->ButtonOnScreen(id);
  if (!button) return Error{"no push button " + std::to_string(id) + " on the screen"};
  // A click at the centre goes to whatever lies on top there, so a covered button is reported with
  // the name of what covers it instead of clicking something else.
  if (const std::optional<std::string> cover = desktop_->ButtonCoveredBy(id)) {
    return Error{"push button " + std::to_string(id) + " is covered by " + JsonString(*cover)};
  }
  // Halves round down: a button at left 100 with width 75 is clicked at x = 137. Just this one
  // point has to be on the screen, so a button that is partly off it can still be pressed.
  const int x = button->left + button->Width() / 2;
  const int y = button->top + button->Height() / 2;
  if (!Click(x, y)) return Error{"push button " + std::to_string(id) + " is off the screen"};
  return Status::Ok();
}

Status HeadlessDriver::ChooseMenu(int id) {
  desktop_->Update();
  // The answer is kept until after the second Update(), so the desktop is brought up to date
  // whether or not the item was found.
  const bool held = desktop_->ChooseMenuItem(id);
  desktop_->Update();
  if (!held) return Error{"the active menu has no item " + std::to_string(id)};
  return Status::Ok();
}

void HeadlessDriver::Wait(int milliseconds) {
  desktop_->AdvanceTime(milliseconds);
  desktop_->Update();
}

void HeadlessDriver::Close() {
  desktop_->CloseRequest();
  desktop_->Update();
}

void HeadlessDriver::DropFile(const std::string& path) {
  desktop_->Update();
  desktop_->DropFile(path);
  desktop_->Update();
}

Status HeadlessDriver::Shot(const std::filesystem::path& file) {
  desktop_->Update();
  return WritePng(desktop_->Screen(), file.string());
}

Result<Colour> HeadlessDriver::Pixel(int x, int y) {
  desktop_->Update();
  // The colour is read from the composed screen, not from the window itself, so anything drawn
  // over the client area shows up in the answer.
  const Window* active = desktop_->Active();
  if (active == nullptr) return Error{"no window is open"};
  const Rect client = active->ClientOnScreen();
  const Surface& screen = desktop_->Screen();
  // The client area first: only a pixel inside it can be moved onto the screen without
  // overflowing.
  const bool inClient = Rect{0, 0, client.Width(), client.Height()}.Contains(x, y);
  if (!inClient || !screen.Bounds().Contains(client.left + x, client.top + y)) {
    return Error{"client pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                 ") is outside the client area of \"" + active->Caption() + "\""};
  }
  return screen.At(client.left + x, client.top + y);
}

std::string HeadlessDriver::StateJson() {
  desktop_->Update();
  std::string json = "{";
  if (programState_) {
    for (const JsonMember& member : programState_()) {
      assert(!member.value.empty());
      // The name is escaped but the value is inserted as it stands, so the program must supply
      // valid JSON; an empty value would leave `"name":,`. The trailing comma is correct even
      // after the last member, because `windows` follows.
      json += JsonString(member.name) + ":" + member.value + ",";
    }
  }
  json += "\"windows\":[";
  const std::vector<Window*> windows = desktop_->Windows();
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (i > 0) json += ",";
    json += WindowJson(*windows[i]);
  }
  json += "],\"dialog\":" + DialogJson(desktop_->OpenDialog());
  // Copying an empty text gives `""`, while null means that nothing has been copied yet.
  json += ",\"clipboard\":" + (clipboard_ ? JsonString(*clipboard_) : std::string("null")) + "}";
  return json;
}

}  // namespace lumora
