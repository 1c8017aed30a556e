// Our desktop: owns the windows in z-order, draws their frames, menus, buttons and dialogs
// into the 640 x 480 screen, and routes input to them. Backends feed it input and show Screen().
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/resource_types.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace lumora {

// Copy is the Ctrl+C chord: the active window's copy text goes to the clipboard.
enum class Key {
  Tab,
  Enter,
  Space,
  Escape,
  F10,
  Alt,
  Left,
  Right,
  Up,
  Down,
  Letter,
  Copy,
  Digit,
  Backspace
};

struct KeyPress {
  Key key = Key::Enter;
  char letter = 0;  // for Key::Letter, lower case; for Key::Digit, '0'..'9'
  bool shift = false;
};

// What a test or lumora-shot sees of an open dialog.
struct DialogView {
  std::string caption;
  std::vector<std::string> texts;
};

// How a dialog ended: OK (its button or Enter on it), or Cancel (its button, Escape, the
// system-menu Close or the desktop's close request).
enum class DialogResult { Ok, Cancel };
using DialogDone = std::function<void(DialogResult)>;

class Desktop {
 public:
  Desktop();
  ~Desktop();

  // Shows a constructed window on top of all others and makes it active. Its client area is
  // filled with light grey and painted before the next frame.
  Window& Open(std::unique_ptr<Window> window);

  // Runs a dialog modally over its owner: the owner's windows take no input until OK, Enter,
  // Escape or the system-menu Close ends it; the caller's handler returns at once. `done`
  // runs when the dialog has ended, as a handler; not when its owner closes first.
  void RunDialog(Window& owner, const DialogResource& dialog, DialogDone done = {});
  std::optional<DialogView> OpenDialog() const;

  // A menu or internal command for the window that holds the focus, handled before this returns.
  void SendCommand(int id);

  // Input from a backend, in screen pixels.
  void MouseDown(int x, int y);
  void MouseUp(int x, int y);
  void MouseMove(int x, int y);
  // The active window's OnKey sees a key first, unless a menu or dialog is open.
  void KeyDown(const KeyPress& key);
  // Time passed, in milliseconds: fires the timers that are due, in order.
  void AdvanceTime(int milliseconds);
  // Milliseconds until the next timer is due, or -1 when no timer is set.
  int MillisecondsToNextTimer() const;
  // The window manager's close button: closes an open dialog, otherwise closes the bottom
  // (main) window, which ends the program.
  void CloseRequest();
  // A file dropped on the screen from the file manager: goes to the top window, unless a
  // dialog is open, which keeps input from its owner.
  void DropFile(const std::string& path);

  // Chooses the item `id` from the active window's menu bar as a user would (opens its popup,
  // and the nested popup holding it, then picks it); a grayed item does nothing. False when
  // the active menu does not hold the id.
  bool ChooseMenuItem(int id);
  // Screen rectangle of the push button `id` of the topmost dialog or window that has one.
  std::optional<Rect> ButtonOnScreen(int id) const;
  // The caption of the window or dialog over the centre of that button, which a click there
  // reaches instead; nullopt when the button itself is on top there.
  std::optional<std::string> ButtonCoveredBy(int id) const;

  // True where a press moves the real window on the user's desktop: the caption bar of the
  // active window outside its boxes, while no menu or dialog is open.
  bool DragsWindow(int x, int y) const;

  // Destroys closed windows, runs pending paints and composes the screen when anything may
  // have changed it since the last time; true when it composed.
  bool Update();
  // The screen as the last Update or Screen composed it.
  const Surface& ComposedScreen() const;
  // True after the last window was destroyed.
  bool Finished() const;

  // Composes the screen afresh on every call: take it once for many pixel reads.
  const Surface& Screen();
  std::vector<Window*> Windows() const;  // bottom to top
  Window* Active() const;
  bool MenuOpen() const;
  // Screen rectangles of the open popups, the bar's popup first, nested ones after it.
  std::vector<Rect> OpenPopups() const;

  // Called when a window is minimised through its minimise box.
  std::function<void()> onMinimise;
  // Called with the text the active window copies on Ctrl+C; the backend puts it on the
  // clipboard. The screen does not change.
  std::function<void(const std::string&)> onCopyText;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  void MarkChanged();  // a window drew outside a paint
  // The pixels of a destroyed window for a new one, so that opening a window takes no fresh
  // memory from the system; an empty surface when none is kept.
  Surface TakeSurface();
  long long Now() const;  // for Window::SetTimer
  friend class Window;
};

}  // namespace lumora
