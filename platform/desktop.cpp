// The desktop: windows in z-order, dialogs over them, the open menu, input routing, paint
// scheduling and the composition of everything into the screen.
#include "platform/desktop.h"

#include <algorithm>
#include <cassert>

#include "platform/dialog_box.h"
#include "platform/menu_bar.h"
#include "platform/push_button.h"
#include "platform/window_frame.h"

namespace lumora {

namespace {
// Client surfaces of destroyed windows kept for the next ones: at most two windows open at a
// time over the main window.
constexpr std::size_t kSpareSurfaces = 2;

// Seen only where no window covers the screen.
constexpr Colour kDesktopColour{0, 128, 128};

bool Covers(Rect outer, Rect inner) { return outer.Intersect(inner) == inner; }

// Indices leading from a bar title through nested popups to the item `id`.
bool FindItem(const std::vector<MenuItem>& items, int id, std::vector<int>& path) {
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    path.push_back(i);
    const MenuItem& item = items[i];
    if (item.IsPopup() ? FindItem(item.items, id, path) : item.id == id) return true;
    path.pop_back();
  }
  return false;
}
}  // namespace

struct Desktop::Impl {
  // The button held down by the mouse: one of a window's buttons (its index) or a dialog's.
  struct Press {
    Window* window = nullptr;
    DialogBox* dialog = nullptr;
    int button = -1;
    DialogButton dialogButton = DialogButton::Ok;
    bool inside = false;
    bool Active() const { return window != nullptr || dialog != nullptr; }
  };

  std::vector<std::unique_ptr<Window>> windows;  // bottom to top
  std::vector<std::unique_ptr<DialogBox>> dialogs;
  std::vector<DialogDone> dialogDone;  // one for each dialog, possibly empty
  MenuTracker menu;
  Press press;
  std::vector<Surface> spareSurfaces;
  long long now = 0;  // milliseconds of AdvanceTime since the desktop began
  Surface screen{kScreenWidth, kScreenHeight, kDesktopColour};
  int handlerDepth = 0;
  // Something may have changed the picture since it was last composed; a pointer move over
  // nothing leaves it clear, so it costs no composition.
  bool changed = true;

  Window* Top() const {
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
      if (!(*it)->Closing()) return it->get();
    }
    return nullptr;
  }

  Rect PressedRect() const {
    if (press.dialog != nullptr) return press.dialog->ButtonRect(press.dialogButton);
    const Rect client = press.window->ClientOnScreen();
    return press.window->Buttons()[press.button].rect.Offset(client.left, client.top);
  }

  // The windows below `area` (screen pixels) fill it with light grey and paint it again.
  void Uncover(Rect area) {
    for (auto& window : windows) {
      if (window->Closing()) continue;
      const Rect client = window->ClientOnScreen();
      const Rect part = area.Intersect(client);
      if (!part.Empty()) window->InvalidateErasing(part.Offset(-client.left, -client.top));
    }
  }

  // Removes the dialog, then runs what its owner asked to run when it ends (which may open
  // another dialog). A dialog that goes with its owner (`end` empty) runs nothing.
  void EndDialog(DialogBox& dialog, std::optional<DialogResult> end) {
    const auto found = std::find_if(dialogs.begin(), dialogs.end(),
                                    [&](const auto& d) { return d.get() == &dialog; });
    assert(found != dialogs.end());
    const auto index = found - dialogs.begin();
    const Rect area = dialog.Outer();
    if (press.dialog == &dialog) press = {};
    if (menu.Active() && menu.Source() == MenuSource::DialogSystemMenu) menu.Cancel();
    DialogDone done = std::move(dialogDone[index]);
    dialogs.erase(found);
    dialogDone.erase(dialogDone.begin() + index);
    Uncover(area);
    if (done && end) done(*end);
  }

  // Destroys closed windows, children (above) before parents, then uncovers what they hid.
  void DestroyClosed() {
    // A child opened by a window that had already closed goes with it; children lie above.
    for (auto& window : windows) {
      if (window->parent_ != nullptr && window->parent_->closing_) window->closing_ = true;
    }
    std::vector<std::pair<std::size_t, Rect>> gone;
    for (std::size_t i = windows.size(); i-- > 0;) {
      Window* window = windows[i].get();
      if (!window->Closing()) continue;
      for (std::size_t d = dialogs.size(); d-- > 0;) {
        if (&dialogs[d]->Owner() == window) EndDialog(*dialogs[d], std::nullopt);
      }
      if (menu.Active() && menu.Owner() == window) menu.Cancel();
      if (press.window == window) press = {};
      gone.emplace_back(i, window->Outer());
      if (spareSurfaces.size() < kSpareSurfaces) {
        spareSurfaces.push_back(std::move(window->client_));
      }
      windows[i].reset();
    }
    if (gone.empty()) return;
    changed = true;
    for (std::size_t i = 0; i < windows.size(); ++i) {
      if (!windows[i]) continue;
      for (const auto& [index, outer] : gone) {
        if (index > i && !outer.Intersect(windows[i]->Outer()).Empty()) {
          windows[i]->InvalidateErasing(windows[i]->ClientSurface().Bounds());
          break;
        }
      }
    }
    std::erase_if(windows, [](const auto& w) { return !w; });
  }

  bool Hidden(std::size_t index) const {
    for (std::size_t above = index + 1; above < windows.size(); ++above) {
      if (!windows[above]->Closing() && Covers(windows[above]->Outer(), windows[index]->Outer())) {
        return true;
      }
    }
    return false;
  }

  // A covered window keeps its invalid area until it is uncovered, as it cannot be seen.
  void PaintPending() {
    for (std::size_t i = 0; i < windows.size(); ++i) {
      Window* window = windows[i].get();
      if (window->Closing() || window->invalid_.Empty() || Hidden(i)) continue;
      Surface& client = window->client_;
      if (!window->erase_.Empty()) client.Fill(window->erase_, palette::LightGrey);
      const Rect area = window->invalid_;
      window->invalid_ = {};
      window->erase_ = {};
      Canvas canvas(client, 0, 0, area);
      window->Paint(canvas);
      changed = true;
    }
  }

  void Compose() {
    std::size_t first = 0;
    bool covered = false;
    for (std::size_t i = 0; i < windows.size(); ++i) {
      if (!windows[i]->Closing() && Covers(windows[i]->Outer(), screen.Bounds())) {
        first = i;
        covered = true;
      }
    }
    // The desktop shows only where no window covers the whole screen.
    if (!covered) screen.Fill(screen.Bounds(), kDesktopColour);
    const Window* active = dialogs.empty() ? Top() : nullptr;
    for (std::size_t i = first; i < windows.size(); ++i) {
      const Window& window = *windows[i];
      if (window.Closing()) continue;
      frame::DrawFrame(screen, window,
                       &window == active ? frame::Activity::Active : frame::Activity::Inactive);
      menu::DrawMenuBar(screen, window, menu.SelectedTitle(window));
      const Rect client = window.ClientOnScreen();
      screen.Blit(window.client_, window.client_.Bounds(), client.left, client.top);
      const auto& buttons = window.Buttons();
      for (int b = 0; b < static_cast<int>(buttons.size()); ++b) {
        const bool held = press.window == &window && press.button == b && press.inside;
        DrawPushButton(screen, client, buttons[b].rect.Offset(client.left, client.top),
                       buttons[b].caption, held ? ButtonPress::Down : ButtonPress::Up,
                       window.focusedButton_ == b ? ButtonFocus::Focused : ButtonFocus::None);
      }
    }
    for (const auto& dialog : dialogs) {
      const bool held = press.dialog == dialog.get() && press.inside;
      dialog->Draw(screen, held ? std::optional(press.dialogButton) : std::nullopt);
    }
    menu.Draw(screen);
  }

  // What a choice in an open menu does: a bar item goes as a command to the window with the
  // focus, a system menu's Close closes its window or dialog.
  void Deliver(Desktop& desktop, MenuSource source, Window* owner, MenuOutcome outcome) {
    if (outcome.kind != MenuOutcome::Kind::Chosen) return;
    switch (source) {
      case MenuSource::Bar:
        desktop.SendCommand(outcome.id);
        break;
      case MenuSource::WindowSystemMenu:
        assert(outcome.id == menu::kSystemClose);
        if (owner != nullptr && !owner->Closing()) owner->OnCloseRequest();
        break;
      case MenuSource::DialogSystemMenu:
        if (!dialogs.empty()) EndDialog(*dialogs.back(), DialogResult::Cancel);
        break;
    }
  }

  // Input to the open menu; its source and owner are taken first, as a choice closes it.
  template <typename Input>
  void Track(Desktop& desktop, Input input) {
    const MenuSource source = menu.Source();
    Window* owner = menu.Owner();
    Deliver(desktop, source, owner, input(menu));
  }

  // Marks a handler running; closed windows go when the outermost one returns.
  class HandlerScope {
   public:
    explicit HandlerScope(Impl& impl) : impl_(impl) {
      ++impl_.handlerDepth;
      impl_.changed = true;  // any handler may draw
    }
    ~HandlerScope() {
      if (--impl_.handlerDepth == 0) impl_.DestroyClosed();
    }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

   private:
    Impl& impl_;
  };
};

Desktop::Desktop() : impl_(std::make_unique<Impl>()) {}

Desktop::~Desktop() {
  // Children lie above their parents and go first.
  impl_->dialogs.clear();
  impl_->dialogDone.clear();
  impl_->menu.Cancel();
  while (!impl_->windows.empty()) impl_->windows.pop_back();
}

Window& Desktop::Open(std::unique_ptr<Window> window) {
  assert(window != nullptr && &window->desktop() == this);
  impl_->menu.Cancel();
  impl_->press = {};  // the new window on top takes the mouse from a button held below
  window->focusedButton_ = -1;
  window->InvalidateErasing(window->ClientSurface().Bounds());
  impl_->windows.push_back(std::move(window));
  impl_->changed = true;
  return *impl_->windows.back();
}

void Desktop::RunDialog(Window& owner, const DialogResource& dialog, DialogDone done) {
  impl_->menu.Cancel();
  impl_->press = {};
  impl_->dialogs.push_back(std::make_unique<DialogBox>(owner, dialog));
  impl_->changed = true;
  impl_->dialogDone.push_back(std::move(done));
}

std::optional<DialogView> Desktop::OpenDialog() const {
  if (impl_->dialogs.empty()) return std::nullopt;
  return impl_->dialogs.back()->View();
}

void Desktop::SendCommand(int id) {
  Impl::HandlerScope scope(*impl_);
  if (Window* focus = impl_->Top()) focus->OnCommand(id);
}

void Desktop::MouseDown(int x, int y) {
  Impl& impl = *impl_;
  Impl::HandlerScope scope(impl);
  if (impl.menu.Active()) {
    impl.Track(*this, [&](MenuTracker& menu) { return menu.MouseDown(x, y); });
    return;
  }
  if (!impl.dialogs.empty()) {
    // Modal: only the topmost dialog answers the mouse.
    DialogBox& dialog = *impl.dialogs.back();
    if (dialog.SystemBox().Contains(x, y)) {
      impl.menu.OpenSystemMenu(nullptr, MenuSource::DialogSystemMenu, dialog.SystemBox());
    } else if (const std::optional<DialogButton> button = dialog.ButtonAt(x, y)) {
      impl.press = {nullptr, &dialog, 0, *button, true};
    }
    return;
  }
  Window* window = impl.Top();
  if (window == nullptr) return;
  switch (frame::HitTest(*window, x, y)) {
    case frame::Part::SystemBox:
      impl.menu.OpenSystemMenu(window, MenuSource::WindowSystemMenu,
                               frame::SystemBox(window->Outer(), window->Style()));
      break;
    case frame::Part::MinimiseBox:
      if (onMinimise) onMinimise();
      break;
    case frame::Part::MenuBar: {
      const Rect bar = frame::MenuBar(window->Outer(), window->Style(), true);
      const int title = menu::TitleAt(*window->Menu(), bar, x, y);
      if (title >= 0) impl.menu.SelectTitle(*window, title, NestedPopup::Open);
      break;
    }
    case frame::Part::Client: {
      const Rect client = window->ClientOnScreen();
      const int cx = x - client.left;
      const int cy = y - client.top;
      const auto& buttons = window->Buttons();
      for (int b = static_cast<int>(buttons.size()); b-- > 0;) {
        if (buttons[b].rect.Contains(cx, cy)) {
          impl.press = {window, nullptr, b, DialogButton::Ok, true};
          window->focusedButton_ = b;
          return;
        }
      }
      window->OnLeftDown(cx, cy);
      break;
    }
    default:
      break;
  }
}

void Desktop::MouseUp(int x, int y) {
  Impl& impl = *impl_;
  Impl::HandlerScope scope(impl);
  if (impl.menu.Active()) {
    impl.Track(*this, [&](MenuTracker& menu) { return menu.MouseUp(x, y); });
    return;
  }
  if (!impl.press.Active()) return;
  const Impl::Press press = impl.press;
  const bool inside = impl.PressedRect().Contains(x, y);
  impl.press = {};
  if (!inside) return;
  if (press.dialog != nullptr) {
    impl.EndDialog(*press.dialog, press.dialogButton == DialogButton::Ok ? DialogResult::Ok
                                                                         : DialogResult::Cancel);
  } else if (!press.window->Closing()) {
    press.window->OnCommand(press.window->Buttons()[press.button].id);
  }
}

void Desktop::MouseMove(int x, int y) {
  Impl& impl = *impl_;
  if (impl.menu.Active()) {
    impl.menu.MouseMove(x, y);
    impl.changed = true;
  }
  if (impl.press.Active()) {
    const bool inside = impl.PressedRect().Contains(x, y);
    if (inside != impl.press.inside) impl.changed = true;
    impl.press.inside = inside;
  }
}

void Desktop::KeyDown(const KeyPress& key) {
  Impl& impl = *impl_;
  Impl::HandlerScope scope(impl);
  if (impl.menu.Active()) {
    impl.Track(*this, [&](MenuTracker& menu) { return menu.Key(key); });
    return;
  }
  if (!impl.dialogs.empty()) {
    // Enter and Space press the button with the focus, Escape is Cancel; Tab and the arrows
    // move the focus between OK and Cancel.
    DialogBox& dialog = *impl.dialogs.back();
    const DialogResult focused =
        dialog.Focused() == DialogButton::Ok ? DialogResult::Ok : DialogResult::Cancel;
    switch (key.key) {
      case Key::Enter:
      case Key::Space:
        impl.EndDialog(dialog, focused);
        break;
      case Key::Escape:
        impl.EndDialog(dialog, DialogResult::Cancel);
        break;
      case Key::Tab:
      case Key::Left:
      case Key::Right:
        dialog.MoveFocus();
        break;
      default:
        break;
    }
    return;
  }
  Window* window = impl.Top();
  if (window == nullptr) return;
  if (window->OnKey(key)) return;
  const int count = static_cast<int>(window->Buttons().size());
  int& focus = window->focusedButton_;
  switch (key.key) {
    case Key::Tab:
      if (count == 0) break;
      if (key.shift) {
        focus = focus < 0 ? count - 1 : (focus - 1 + count) % count;
      } else {
        focus = focus < 0 ? 0 : (focus + 1) % count;
      }
      break;
    case Key::Space:
    case Key::Enter:
      if (focus >= 0 && focus < count) window->OnCommand(window->Buttons()[focus].id);
      break;
    case Key::F10:
    case Key::Alt:
      if (window->Menu() != nullptr && !window->Menu()->popups.empty()) {
        impl.menu.SelectTitle(*window, 0, NestedPopup::Keep);
      }
      break;
    case Key::Copy:
      if (onCopyText) {
        if (const std::optional<std::string> text = window->CopyText()) onCopyText(*text);
      }
      break;
    default:
      break;
  }
}

void Desktop::AdvanceTime(int milliseconds) {
  assert(milliseconds >= 0);
  Impl& impl = *impl_;
  const long long until = impl.now + milliseconds;
  // A timer due before `until` fires at its own time, so one set by a handler here is seen too.
  while (true) {
    Window* due = nullptr;
    for (auto& window : impl.windows) {
      if (window->Closing() || window->timerDue_ < 0 || window->timerDue_ > until) continue;
      if (due == nullptr || window->timerDue_ < due->timerDue_) due = window.get();
    }
    if (due == nullptr) break;
    impl.now = std::max(impl.now, due->timerDue_);
    due->timerDue_ = -1;
    Impl::HandlerScope scope(impl);
    due->OnTimer();
  }
  impl.now = until;
}

int Desktop::MillisecondsToNextTimer() const {
  long long next = -1;
  for (const auto& window : impl_->windows) {
    if (window->Closing() || window->timerDue_ < 0) continue;
    if (next < 0 || window->timerDue_ < next) next = window->timerDue_;
  }
  return next < 0 ? -1 : static_cast<int>(std::max(0LL, next - impl_->now));
}

long long Desktop::Now() const { return impl_->now; }

void Desktop::CloseRequest() {
  Impl& impl = *impl_;
  Impl::HandlerScope scope(impl);
  impl.menu.Cancel();
  impl.press = {};
  if (!impl.dialogs.empty()) {
    impl.EndDialog(*impl.dialogs.back(), DialogResult::Cancel);
    return;
  }
  for (auto& window : impl.windows) {
    if (!window->Closing()) {
      window->OnCloseRequest();
      return;
    }
  }
}

void Desktop::DropFile(const std::string& path) {
  Impl& impl = *impl_;
  Impl::HandlerScope scope(impl);
  if (!impl.dialogs.empty()) return;
  // The menu closes as it would for a click elsewhere.
  impl.menu.Cancel();
  impl.press = {};
  if (Window* window = impl.Top()) window->OnDropFile(path);
}

bool Desktop::ChooseMenuItem(int id) {
  Impl& impl = *impl_;
  Window* window = impl.Top();
  if (window == nullptr || window->Menu() == nullptr) return false;
  std::vector<int> path;
  if (!FindItem(window->Menu()->popups, id, path)) return false;
  if (!impl.dialogs.empty()) return true;  // a modal dialog keeps the menu bar from input

  Impl::HandlerScope scope(impl);
  impl.menu.SelectTitle(*window, path.front(), NestedPopup::Open);
  for (std::size_t level = 1; level < path.size(); ++level) {
    impl.menu.HighlightItem(static_cast<int>(level - 1), path[level], NestedPopup::Open);
  }
  const MenuOutcome outcome = impl.menu.ChooseHighlighted();
  // A grayed item is not chosen; the user then closes the menu again.
  impl.menu.Cancel();
  impl.Deliver(*this, MenuSource::Bar, window, outcome);
  return true;
}

std::optional<Rect> Desktop::ButtonOnScreen(int id) const {
  if (!impl_->dialogs.empty()) {
    const DialogBox& dialog = *impl_->dialogs.back();
    if (id == kDialogOkId) return dialog.OkButton();
    if (id == kDialogCancelId && dialog.HasCancel()) return dialog.CancelButton();
  }
  for (auto it = impl_->windows.rbegin(); it != impl_->windows.rend(); ++it) {
    const Window& window = **it;
    if (window.Closing()) continue;
    const Rect client = window.ClientOnScreen();
    for (const Window::Button& button : window.Buttons()) {
      if (button.id == id) return button.rect.Offset(client.left, client.top);
    }
  }
  return std::nullopt;
}

std::optional<std::string> Desktop::ButtonCoveredBy(int id) const {
  const Impl& impl = *impl_;
  if (!impl.dialogs.empty() &&
      (id == kDialogOkId || (id == kDialogCancelId && impl.dialogs.back()->HasCancel()))) {
    return std::nullopt;
  }
  const std::optional<Rect> button = ButtonOnScreen(id);
  if (!button) return std::nullopt;
  const int x = button->left + button->Width() / 2;
  const int y = button->top + button->Height() / 2;
  for (auto it = impl.dialogs.rbegin(); it != impl.dialogs.rend(); ++it) {
    if ((*it)->Outer().Contains(x, y)) return (*it)->View().caption;
  }
  for (auto it = impl.windows.rbegin(); it != impl.windows.rend(); ++it) {
    const Window& window = **it;
    if (window.Closing()) continue;
    for (const Window::Button& b : window.Buttons()) {
      if (b.id == id) return std::nullopt;
    }
    if (window.Outer().Contains(x, y)) return window.Caption();
  }
  return std::nullopt;
}

bool Desktop::DragsWindow(int x, int y) const {
  const Impl& impl = *impl_;
  if (impl.menu.Active() || !impl.dialogs.empty()) return false;
  const Window* window = impl.Top();
  return window != nullptr && frame::HitTest(*window, x, y) == frame::Part::Caption;
}

bool Desktop::Update() {
  Impl& impl = *impl_;
  impl.DestroyClosed();
  {
    ++impl.handlerDepth;
    impl.PaintPending();
    --impl.handlerDepth;
  }
  impl.DestroyClosed();
  if (!impl.changed) return false;
  impl.Compose();
  impl.changed = false;
  return true;
}

const Surface& Desktop::ComposedScreen() const { return impl_->screen; }

void Desktop::MarkChanged() { impl_->changed = true; }

Surface Desktop::TakeSurface() {
  if (impl_->spareSurfaces.empty()) return Surface();
  Surface surface = std::move(impl_->spareSurfaces.back());
  impl_->spareSurfaces.pop_back();
  return surface;
}

bool Desktop::Finished() const { return impl_->Top() == nullptr; }

const Surface& Desktop::Screen() {
  impl_->Compose();
  return impl_->screen;
}

std::vector<Window*> Desktop::Windows() const {
  std::vector<Window*> open;
  for (const auto& window : impl_->windows) {
    if (!window->Closing()) open.push_back(window.get());
  }
  return open;
}

Window* Desktop::Active() const { return impl_->Top(); }

bool Desktop::MenuOpen() const { return impl_->menu.Active(); }

std::vector<Rect> Desktop::OpenPopups() const {
  std::vector<Rect> popups;
  for (int level = 0; level < impl_->menu.Depth(); ++level) {
    popups.push_back(impl_->menu.PopupRect(level));
  }
  return popups;
}

}  // namespace lumora
