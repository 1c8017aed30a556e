// A window of our own desktop: caption, style, parent, menu bar, push buttons, paint and
// input handlers. The Desktop owns every window, stacks them and routes input to them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/geometry.h"
#include "base/resource_types.h"
#include "platform/surface.h"

namespace lumora {

class Desktop;
struct KeyPress;

enum class WindowStyle : unsigned {
  Caption = 1,
  SystemMenu = 2,  // the system-menu box at the left of the caption; its Close closes
  MinimiseBox = 4,
};
constexpr WindowStyle operator|(WindowStyle a, WindowStyle b) {
  return static_cast<WindowStyle>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasStyle(WindowStyle style, WindowStyle flag) {
  return (static_cast<unsigned>(style) & static_cast<unsigned>(flag)) != 0;
}

class Window {
 public:
  // Outer rectangle in screen pixels; the program's windows are all (0,0)-(640,480).
  Window(Desktop& desktop, Window* parent, std::string caption, WindowStyle style,
         Rect outer = {0, 0, kScreenWidth, kScreenHeight});
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The canvas is clipped to the area being repainted. That area was filled with light grey
  // first only when the window was shown or uncovered; a plain Invalidate does not erase.
  virtual void Paint(Canvas& canvas);
  // Button notifications, menu commands and internal commands; an unknown id is ignored.
  virtual void OnCommand(int id);
  // Left button down inside the client area, in client coordinates.
  virtual void OnLeftDown(int x, int y);
  // The system-menu Close or the desktop's close request aimed at this window. Closes it.
  virtual void OnCloseRequest();
  // A file dropped on the window (its path as the file manager gave it); ignored by default.
  virtual void OnDropFile(const std::string& path);
  // A key for the active window, before the desktop's own use of it (Tab, Space and Enter on
  // the buttons, F10 and Alt for the menu); true when it was taken.
  virtual bool OnKey(const KeyPress& key);
  // The timer set with SetTimer is due.
  virtual void OnTimer();

  // One timer a window: OnTimer runs once, `milliseconds` from now; setting it again moves it.
  void SetTimer(int milliseconds);
  void KillTimer() { timerDue_ = -1; }
  // What Ctrl+C copies from this window; none copies nothing. Draws nothing.
  virtual std::optional<std::string> CopyText() const;

  void AddButton(int id, std::string caption, int x, int y, int width, int height);
  void SetMenu(const MenuResource& menu);
  const MenuResource* Menu() const { return menu_; }
  void EnableMenuItem(int id, bool enabled);  // an id the menu lacks is ignored
  bool MenuItemEnabled(int id) const;
  bool MenuHasItem(int id) const;
  std::vector<int> DisabledMenuItems() const;

  // Marks a client rectangle for repaint without erasing; the paint runs when input is idle.
  void Invalidate(Rect clientArea);
  // A canvas outside a paint: what it draws is on the screen at once.
  Canvas GetCanvas();
  // Destroys this window and its children once the running handler returns.
  void Close();
  bool Closing() const { return closing_; }

  Desktop& desktop() const { return *desktop_; }
  Window* Parent() const { return parent_; }
  const std::string& Caption() const { return caption_; }
  WindowStyle Style() const { return style_; }
  Rect Outer() const { return outer_; }
  Rect ClientOnScreen() const;  // depends on caption and menu bar
  struct Button {
    int id;
    std::string caption;
    Rect rect;  // client coordinates
  };
  const std::vector<Button>& Buttons() const { return buttons_; }

  // For the desktop: the client pixels of this window, kept between paints.
  Surface& ClientSurface() { return client_; }
  const Surface& ClientSurface() const { return client_; }
  // Client rectangles still to paint, and the part of it to fill with light grey first.
  Rect InvalidArea() const { return invalid_; }
  Rect EraseArea() const { return erase_; }
  // Index into Buttons() of the button with the keyboard focus, or -1.
  int FocusedButton() const { return focusedButton_; }

 private:
  friend class Desktop;
  Desktop* desktop_;
  Window* parent_;
  std::string caption_;
  WindowStyle style_;
  Rect outer_;
  const MenuResource* menu_ = nullptr;
  std::vector<int> disabled_;
  std::vector<Button> buttons_;
  Surface client_;
  bool closing_ = false;
  Rect invalid_{};
  Rect erase_{};
  int focusedButton_ = -1;
  long long timerDue_ = -1;  // desktop time of the timer, or -1

  // Shown or uncovered: `clientArea` is filled with light grey, then painted.
  void InvalidateErasing(Rect clientArea);
};

}  // namespace lumora
