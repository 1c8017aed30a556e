// A window's own state: buttons, menu graying, client pixels and the area still to paint.
#include "platform/window.h"

#include <algorithm>
#include <cassert>

#include "platform/desktop.h"
#include "platform/window_frame.h"

namespace lumora {

namespace {

// Holds what a window remembers between events: its menu and the disabled ids, its buttons, its
// client pixels and the area still to paint. Nothing is painted here; Invalidate and
// InvalidateErasing only grow invalid_ and erase_, which the desktop can read back. The client
// surface is sized when the window is built and again when it gets its first menu, so that it
// matches ClientOnScreen. Close likewise only sets flags, on the window and on those below it in
// the parent chain.
bool MenuHolds(const std::vector<MenuItem>& items, int id) {
  for (const MenuItem& item : items) {
    if (item.IsPopup() ? MenuHolds(item.items, id) : item.id == id) return true;
  }
  return false;
}

void ReshapeClient(Surface& surface, Rect outer, WindowStyle style, bool hasMenu) {
  // An outer rectangle smaller than its frame gives a negative size: 10 pixels high with a caption
  // runs from 19 to 9, and becomes 0.
  const Rect client = frame::Client(outer, style, hasMenu);
  surface.Reshape(std::max(client.Width(), 0), std::max(client.Height(), 0), palette::LightGrey);
}

}  // namespace

Window::Window(Desktop& desktop, Window* parent, std::string caption, WindowStyle style, Rect outer)
    : desktop_(&desktop),
      parent_(parent),
      caption_(std::move(caption)),
      style_(style),
      outer_(outer),
      client_(desktop.TakeSurface()) {
  ReshapeClient(client_, outer_, style_, false);
}

Window::~Window() = default;

void Window::Paint(Canvas&) {}
void Window::OnCommand(int) {}
void Window::OnLeftDown(int, int) {}
void Window::OnCloseRequest() { Close(); }
void Window::OnDropFile(const std::string&) {}
bool Window::OnKey(const KeyPress&) { return false; }
void Window::OnTimer() {}

void Window::SetTimer(int milliseconds) {
  assert(milliseconds >= 0);
  timerDue_ = desktop_->Now() + milliseconds;
}

std::optional<std::string> Window::CopyText() const { return std::nullopt; }

void Window::AddButton(int id, std::string caption, int x, int y, int width, int height) {
  assert(width >= 0 && height >= 0);
  buttons_.push_back({id, std::move(caption), {x, y, x + width, y + height}});
}

void Window::SetMenu(const MenuResource& menu) {
  const bool hadMenu = menu_ != nullptr;
  // Only the address is kept, so the menu must outlive the window.
  menu_ = &menu;
  disabled_.clear();
  if (!hadMenu) {
    // The menu bar takes its room from the client area, which is painted again in full.
    ReshapeClient(client_, outer_, style_, true);
    // The old areas were measured in the taller client: 460 rows before the menu, 441 after it in
    // a 640 x 480 window with a caption.
    invalid_ = {};
    erase_ = {};
    InvalidateErasing(client_.Bounds());
  }
}

void Window::EnableMenuItem(int id, bool enabled) {
  if (!MenuHasItem(id)) return;
  // An id stands in disabled_ at most once, so one enable undoes repeated disables.
  const auto found = std::find(disabled_.begin(), disabled_.end(), id);
  if (enabled && found != disabled_.end()) disabled_.erase(found);
  if (!enabled && found == disabled_.end()) disabled_.push_back(id);
}

bool Window::MenuItemEnabled(int id) const {
  // An id the menu lacks counts as not enabled.
  return MenuHasItem(id) && std::find(disabled_.begin(), disabled_.end(), id) == disabled_.end();
}

bool Window::MenuHasItem(int id) const { return menu_ != nullptr && MenuHolds(menu_->popups, id); }

std::vector<int> Window::DisabledMenuItems() const {
  std::vector<int> ids = disabled_;
  std::sort(ids.begin(), ids.end());
  return ids;
}

void Window::Invalidate(Rect clientArea) {
  invalid_ = invalid_.Union(clientArea.Intersect(client_.Bounds()));
}

void Window::InvalidateErasing(Rect clientArea) {
  const Rect area = clientArea.Intersect(client_.Bounds());
  // Both areas grow by the same clipped rectangle, so what is erased is also painted.
  erase_ = erase_.Union(area);
  invalid_ = invalid_.Union(area);
}

Canvas Window::GetCanvas() {
  desktop_->MarkChanged();
  return Canvas(client_, 0, 0, client_.Bounds());
}

void Window::Close() {
  closing_ = true;
  // Children lie above their parents, so one pass upwards reaches grandchildren too.
  for (Window* window : desktop_->Windows()) {
    if (window->parent_ != nullptr && window->parent_->closing_) window->closing_ = true;
  }
}

Rect Window::ClientOnScreen() const { return frame::Client(outer_, style_, menu_ != nullptr); }

}  // namespace lumora
