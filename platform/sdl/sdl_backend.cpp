// The SDL2 window: the Desktop's screen scaled into the window surface by PictureScaler,
// presented only where pixels changed, input mapped back to screen pixels, a caption that
// moves the borderless window, and a loop that sleeps in SDL_WaitEvent.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/picture_scaler.h"
#include "platform/prefault.h"
#include "platform/screen_scale.h"
#include "platform/sdl/sdl_hints.h"
#include "platform/sdl/x11_connection.h"
#include "platform/window_settings.h"

namespace lumora {

namespace {

namespace ss = screen_scale;

constexpr const char* kProductName = "Lumora";  // how the messages name the program
// Time passed is handed to the desktop in steps of at most this, so a clock jump cannot
// overflow it.
constexpr Uint64 kLongestStepMs = 60'000;
// Without the X connection to wait on, how often the raise socket is looked at.
constexpr int kRaisePollMs = 250;
// Window pixels along each edge that resize the borderless window instead of reaching it.
constexpr int kResizeEdge = 3;

// Everything SDL hands out, released in the right order whatever path leaves RunSdl.
class SdlSession {
 public:
  SdlSession() = default;
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
  ~SdlSession() {
    if (window != nullptr) SDL_DestroyWindow(window);
    if (videoStarted) SDL_Quit();
  }

  bool videoStarted = false;
  SDL_Window* window = nullptr;
};

ss::Size UsableArea(int displayIndex) {
  SDL_Rect usable{};
  if (displayIndex < 0 || SDL_GetDisplayUsableBounds(displayIndex, &usable) != 0) {
    return ss::WindowSizeAt(ss::kMinScale);
  }
  return {usable.w, usable.h};
}

// True when a window at (x, y) of `size` shows at least a caption's worth on some display.
bool OnSomeDisplay(int x, int y, ss::Size size) {
  const SDL_Rect window{x, y, size.width, std::min(size.height, 20)};
  for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
    SDL_Rect bounds{};
    SDL_Rect overlap{};
    if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_IntersectRect(&window, &bounds, &overlap) &&
        overlap.w >= 20) {
      return true;
    }
  }
  return false;
}

enum class ScaleKey { None, Up, Down, Whole };

ScaleKey ScaleKeyOf(const SDL_Keysym& key) {
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  switch (key.sym) {
    case SDLK_KP_PLUS:
      return ScaleKey::Up;
    case SDLK_KP_MINUS:
      return ScaleKey::Down;
    // '+' is Shift+'=' on many layouts, so Ctrl+'=' counts as Ctrl+Plus.
    case SDLK_PLUS:
    case SDLK_EQUALS:
      return ctrl ? ScaleKey::Up : ScaleKey::None;
    case SDLK_MINUS:
      return ctrl ? ScaleKey::Down : ScaleKey::None;
    case SDLK_0:
    case SDLK_KP_0:
      return ctrl ? ScaleKey::Whole : ScaleKey::None;
    default:
      return ScaleKey::None;
  }
}

std::optional<KeyPress> KeyPressOf(const SDL_Keysym& key) {
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  switch (key.sym) {
    case SDLK_TAB:
      return KeyPress{Key::Tab, 0, shift};
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyPress{Key::Enter, 0, false};
    case SDLK_SPACE:
      return KeyPress{Key::Space, 0, false};
    case SDLK_ESCAPE:
      return KeyPress{Key::Escape, 0, false};
    case SDLK_F10:
      return KeyPress{Key::F10, 0, false};
    case SDLK_LEFT:
      return KeyPress{Key::Left, 0, false};
    case SDLK_RIGHT:
      return KeyPress{Key::Right, 0, false};
    case SDLK_UP:
      return KeyPress{Key::Up, 0, false};
    case SDLK_DOWN:
      return KeyPress{Key::Down, 0, false};
    case SDLK_BACKSPACE:
      return KeyPress{Key::Backspace, 0, false};
    default:
      break;
  }
  // Letters only on their own: Ctrl, Alt or the system key with a letter mean something else.
  const bool chord = (key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0;
  if (key.sym == SDLK_c && (key.mod & KMOD_CTRL) != 0 && (key.mod & KMOD_ALT) == 0) {
    return KeyPress{Key::Copy, 0, false};
  }
  if (key.sym >= SDLK_a && key.sym <= SDLK_z && !chord) {
    return KeyPress{Key::Letter, static_cast<char>('a' + (key.sym - SDLK_a)), shift};
  }
  if (key.sym >= SDLK_0 && key.sym <= SDLK_9 && !chord) {
    return KeyPress{Key::Digit, static_cast<char>('0' + (key.sym - SDLK_0)), false};
  }
  if (key.sym >= SDLK_KP_1 && key.sym <= SDLK_KP_9 && !chord) {
    return KeyPress{Key::Digit, static_cast<char>('1' + (key.sym - SDLK_KP_1)), false};
  }
  if (key.sym == SDLK_KP_0 && !chord) return KeyPress{Key::Digit, '0', false};
  return std::nullopt;
}

bool IsAlt(SDL_Keycode sym) { return sym == SDLK_LALT || sym == SDLK_RALT; }

// The window's pixels as 0x00RRGGBB words, straight in the window surface when it has that
// layout, else in a buffer converted into it.
bool IsXrgb(const SDL_PixelFormat* format) {
  return format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000 && format->Gmask == 0x0000FF00 &&
         format->Bmask == 0x000000FF;
}

// Shows the screen in the window surface, only where it changed since the last present.
class Presenter {
 public:
  explicit Presenter(SDL_Window* window) : window_(window) {}

  void InvalidateAll() { whole_ = true; }
  Rect Picture() const { return scaler_.Picture(); }
  ss::Size WindowSize() const { return size_; }

  // The window rectangle presented; empty when no pixel changed.
  Rect Present(const Surface& screen) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || surface->w <= 0 || surface->h <= 0) return {};
    if (surface->w != size_.width || surface->h != size_.height) {
      size_ = {surface->w, surface->h};
      scaler_.Resize(size_);
      whole_ = true;
      // A new window surface: its first whole present would fault in every page.
      PrefaultForWriting(surface->pixels, static_cast<std::size_t>(surface->pitch) * surface->h);
    }
    const Rect changed = whole_ ? screen.Bounds() : ChangedArea(screen);
    if (changed.Empty()) return {};
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return {};
    const bool direct = IsXrgb(surface->format);
    PixelTarget target{static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h,
                       surface->pitch / 4};
    if (!direct) {
      staging_.resize(static_cast<std::size_t>(surface->w) * surface->h);
      target = {staging_.data(), surface->w, surface->h, surface->w};
    }
    Rect shown;
    if (whole_) {
      scaler_.DrawAll(screen, target);
      shown = {0, 0, surface->w, surface->h};
    } else {
      shown = scaler_.Draw(screen, changed, target);
    }
    if (!direct && !shown.Empty()) {
      const std::uint32_t* from = staging_.data() + shown.top * surface->w + shown.left;
      auto* to = static_cast<std::uint8_t*>(surface->pixels) +
                 static_cast<std::ptrdiff_t>(shown.top) * surface->pitch +
                 shown.left * surface->format->BytesPerPixel;
      SDL_ConvertPixels(shown.Width(), shown.Height(), SDL_PIXELFORMAT_RGB888, from, surface->w * 4,
                        surface->format->format, to, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    const SDL_Rect rect{shown.left, shown.top, shown.Width(), shown.Height()};
    if (SDL_UpdateWindowSurfaceRects(window_, &rect, 1) != 0) {
      whole_ = true;  // try again whole next time
      return {};
    }
    Remember(screen, changed);
    whole_ = false;
    return shown;
  }

  // Shows again what the surface holds, after the window system lost it (an expose).
  void Repeat() { SDL_UpdateWindowSurface(window_); }

 private:
  // The bounding rectangle of the pixels that differ from the last present.
  Rect ChangedArea(const Surface& screen) const {
    const std::size_t rowBytes = static_cast<std::size_t>(kScreenWidth) * sizeof(std::uint32_t);
    Rect area;
    for (int y = 0; y < kScreenHeight; ++y) {
      const std::uint32_t* now = screen.Row(y);
      const std::uint32_t* was = shown_.Row(y);
      if (std::memcmp(now, was, rowBytes) == 0) continue;
      int left = 0;
      while (now[left] == was[left]) ++left;
      int right = kScreenWidth;
      while (now[right - 1] == was[right - 1]) --right;
      area = area.Union({left, y, right, y + 1});
    }
    return area;
  }

  void Remember(const Surface& screen, Rect area) {
    shown_.Blit(screen, area, area.left, area.top);
  }

  SDL_Window* window_;
  PictureScaler scaler_;
  ss::Size size_{};
  bool whole_ = true;
  Surface shown_{kScreenWidth, kScreenHeight};
  std::vector<std::uint32_t> staging_;
};

class SdlLoop {
 public:
  SdlLoop(Desktop& desktop, SdlSession& sdl, const SdlOptions& options, std::ostream& err)
      : desktop_(desktop), sdl_(sdl), options_(options), err_(err), presenter_(sdl.window) {}

  // True when the desktop finished; false when SDL could no longer deliver events.
  bool Run() {
    SDL_SetWindowHitTest(sdl_.window, &SdlLoop::HitTest, this);
    displayFd_ = X11ConnectionFd(sdl_.window);
    Uint64 lastTick = SDL_GetTicks64();
    while (true) {
      const Uint64 tick = SDL_GetTicks64();
      desktop_.AdvanceTime(static_cast<int>(std::min<Uint64>(tick - lastTick, kLongestStepMs)));
      lastTick = tick;
      const bool composed = desktop_.Update();
      if (desktop_.Finished()) return true;
      if (composed || pendingPresent_) Present();
      if (!Wait()) return false;
      closeSeen_ = false;
      if (options_.raise != nullptr && options_.raise->TakeRequests()) Raise();
      SDL_Event event;
      while (SDL_PollEvent(&event) != 0) Handle(event);
    }
  }

  double Scale() const { return ss::ScaleOf(presenter_.Picture()); }

 private:
  // Sleeps until an event, a second start or the next timer: an idle analyser costs no CPU.
  // On X11 one poll waits for the display and the raise socket together, without a thread.
  bool Wait() {
    const int timeout = desktop_.MillisecondsToNextTimer();
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
    const int raiseFd = options_.raise != nullptr ? options_.raise->fd() : -1;
    if (displayFd_ >= 0) {
      pollfd fds[2] = {{displayFd_, POLLIN, 0}, {raiseFd, POLLIN, 0}};
      ::poll(fds, raiseFd >= 0 ? 2 : 1, timeout);
      return true;
    }
    const int wait =
        raiseFd < 0 ? timeout : (timeout < 0 ? kRaisePollMs : std::min(timeout, kRaisePollMs));
    if (SDL_WaitEventTimeout(nullptr, wait) == 0 && wait < 0) return false;
    return true;
  }

  // A second start asked for us: back from the task bar and on top of other windows.
  void Raise() {
    if ((SDL_GetWindowFlags(sdl_.window) & SDL_WINDOW_MINIMIZED) != 0) {
      SDL_RestoreWindow(sdl_.window);
    }
    SDL_RaiseWindow(sdl_.window);
  }

  void Present() {
    pendingPresent_ = false;
    const Rect shown = presenter_.Present(desktop_.ComposedScreen());
    if (!shown.Empty() && options_.onPresent) options_.onPresent(shown);
    if (const Window* active = desktop_.Active();
        active != nullptr && active->Caption() != title_) {
      title_ = active->Caption();
      SDL_SetWindowTitle(sdl_.window, title_.c_str());
    }
  }

  // Where SDL asks what a press at a window point does: our caption and the black bars move
  // the window, the edges resize it, everything else is ours.
  static SDL_HitTestResult HitTest(SDL_Window* window, const SDL_Point* at, void* data) {
    auto* loop = static_cast<SdlLoop*>(data);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const bool left = at->x < kResizeEdge;
    const bool right = at->x >= width - kResizeEdge;
    const bool top = at->y < kResizeEdge;
    const bool bottom = at->y >= height - kResizeEdge;
    if (top && left) return SDL_HITTEST_RESIZE_TOPLEFT;
    if (top && right) return SDL_HITTEST_RESIZE_TOPRIGHT;
    if (bottom && left) return SDL_HITTEST_RESIZE_BOTTOMLEFT;
    if (bottom && right) return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
    if (top) return SDL_HITTEST_RESIZE_TOP;
    if (bottom) return SDL_HITTEST_RESIZE_BOTTOM;
    if (left) return SDL_HITTEST_RESIZE_LEFT;
    if (right) return SDL_HITTEST_RESIZE_RIGHT;
    const Rect picture = loop->presenter_.Picture();
    if (!picture.Contains(at->x, at->y)) return SDL_HITTEST_DRAGGABLE;
    const Point p = ss::ToScreen(picture, at->x, at->y);
    return loop->desktop_.DragsWindow(p.x, p.y) ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
  }

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_MOUSEMOTION: {
        const Point p = ss::ToScreen(presenter_.Picture(), event.motion.x, event.motion.y);
        desktop_.MouseMove(p.x, p.y);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (event.button.button != SDL_BUTTON_LEFT) break;
        altAlone_ = false;
        const Rect picture = presenter_.Picture();
        const Point p = ss::ToScreen(picture, event.button.x, event.button.y);
        if (event.type == SDL_MOUSEBUTTONDOWN) {
          // The black bars show nothing of ours to press.
          if (picture.Contains(event.button.x, event.button.y)) desktop_.MouseDown(p.x, p.y);
        } else {
          desktop_.MouseUp(p.x, p.y);
        }
        break;
      }
      case SDL_KEYDOWN:
        OnKeyDown(event.key);
        break;
      case SDL_KEYUP:
        // Alt opens the menu bar when it is let go without another key in between, so
        // Alt+Tab to another program does not leave our menu open.
        if (IsAlt(event.key.keysym.sym) && altAlone_) desktop_.KeyDown({Key::Alt, 0, false});
        if (IsAlt(event.key.keysym.sym)) altAlone_ = false;
        break;
      case SDL_WINDOWEVENT:
        OnWindowEvent(event.window);
        break;
      case SDL_QUIT:
        OnClose();
        break;
      case SDL_DROPFILE:
        // SDL hands over the path; it is ours to free.
        if (event.drop.file != nullptr) {
          desktop_.DropFile(event.drop.file);
          SDL_free(event.drop.file);
        }
        break;
      default:
        break;
    }
  }

  void OnWindowEvent(const SDL_WindowEvent& window) {
    switch (window.event) {
      case SDL_WINDOWEVENT_CLOSE:
        OnClose();
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        presenter_.InvalidateAll();
        pendingPresent_ = true;
        break;
      case SDL_WINDOWEVENT_EXPOSED:
        presenter_.Repeat();
        break;
      default:
        break;
    }
  }

  void OnKeyDown(const SDL_KeyboardEvent& key) {
    if (IsAlt(key.keysym.sym)) {
      if (key.repeat == 0) altAlone_ = true;
      return;
    }
    altAlone_ = false;
    if (const ScaleKey step = ScaleKeyOf(key.keysym); step != ScaleKey::None) {
      ChangeScale(step);
      return;
    }
    if (const std::optional<KeyPress> press = KeyPressOf(key.keysym)) desktop_.KeyDown(*press);
  }

  // One close a batch: a system that sends both the window's close and a quit for the same
  // click must not close an open dialog and then the main window as well.
  void OnClose() {
    if (closeSeen_) return;
    closeSeen_ = true;
    desktop_.CloseRequest();
  }

  void ChangeScale(ScaleKey key) {
    const ss::Size usable = UsableArea(SDL_GetWindowDisplayIndex(sdl_.window));
    const double now = Scale();
    double wanted = now;
    switch (key) {
      case ScaleKey::Up:
        wanted = ss::StepUp(now);
        break;
      case ScaleKey::Down:
        wanted = ss::StepDown(now);
        break;
      case ScaleKey::Whole:
        wanted = ss::LargestWholeScaleFitting(usable);
        break;
      case ScaleKey::None:
        return;
    }
    const ss::Size size = ss::WindowSizeAt(wanted);
    // A step up that would not fit the screen is not taken.
    if (key == ScaleKey::Up && (size.width > usable.width || size.height > usable.height)) return;
    if (size == presenter_.WindowSize()) return;
    SDL_SetWindowSize(sdl_.window, size.width, size.height);
    Remember();
  }

 public:
  // Keeps the scale and position for the next start.
  void Remember() {
    if (options_.settingsFile.empty()) return;
    WindowSettings settings;
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(sdl_.window, &x, &y);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdl_.window, &width, &height);
    settings.scale = std::max(ss::kMinScale, ss::ScaleOf(ss::PictureIn({width, height})));
    settings.x = x;
    settings.y = y;
    if (const Status saved = SaveWindowSettings(options_.settingsFile, settings); !saved) {
      err_ << kProductName << ": " << saved.message() << '\n';
    }
  }

 private:
  Desktop& desktop_;
  SdlSession& sdl_;
  const SdlOptions& options_;
  std::ostream& err_;
  Presenter presenter_;
  std::string title_;
  bool altAlone_ = false;
  bool closeSeen_ = false;
  bool pendingPresent_ = true;
  int displayFd_ = -1;
};

std::string WindowTitle(const Desktop& desktop, const std::string& appName) {
  const Window* active = desktop.Active();
  return active != nullptr ? active->Caption() : appName;
}

// Where the window opens: as it was left, if that still fits a display, else centred at the
// largest step that fits the usable area.
struct Placement {
  ss::Size size;
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
};

Placement InitialPlacement(const SdlOptions& options, std::ostream& err, bool& rewrite) {
  WindowSettings settings;
  if (!options.settingsFile.empty()) {
    Result<WindowSettings> loaded = LoadWindowSettings(options.settingsFile);
    if (loaded) {
      settings = *loaded;
    } else {
      err << kProductName << ": " << loaded.message() << '\n';
      rewrite = true;
    }
  }
  const ss::Size usable = UsableArea(0);
  Placement placement;
  const double largest = ss::LargestStepFitting(usable);
  placement.size = ss::WindowSizeAt(settings.scale ? std::min(*settings.scale, largest) : largest);
  if (settings.x && settings.y && OnSomeDisplay(*settings.x, *settings.y, placement.size)) {
    placement.x = *settings.x;
    placement.y = *settings.y;
  }
  return placement;
}

SDL_Surface* IconSurface(const Surface& icon) {
  // SDL copies the pixels when the icon is set, so they are only borrowed here.
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.Pixels().data()),
                                            icon.Width(), icon.Height(), 32, icon.Stride() * 4,
                                            SDL_PIXELFORMAT_RGB888);
}

}  // namespace

int RunSdl(Desktop& desktop, const SdlOptions& options, std::ostream& err) {
  SetSdlHints(options.appName);

  SdlSession sdl;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    err << kProductName << " needs a graphical display, and none could be opened ("
        << SDL_GetError()
        << "). Start it inside a desktop session, or set DISPLAY or WAYLAND_DISPLAY.\n";
    return kSdlExitNoDisplay;
  }
  sdl.videoStarted = true;

  bool rewrite = false;
  const Placement placement = InitialPlacement(options, err, rewrite);
  sdl.window = SDL_CreateWindow(WindowTitle(desktop, options.appName).c_str(), placement.x,
                                placement.y, placement.size.width, placement.size.height,
                                SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE);
  if (sdl.window == nullptr || SDL_GetWindowSurface(sdl.window) == nullptr) {
    err << kProductName << " needs a graphical display, but could not open its window there ("
        << SDL_GetError() << ").\n";
    return kSdlExitNoDisplay;
  }
  const ss::Size smallest = ss::WindowSizeAt(ss::kMinScale);
  SDL_SetWindowMinimumSize(sdl.window, smallest.width, smallest.height);
  if (options.icon != nullptr) {
    if (SDL_Surface* icon = IconSurface(*options.icon)) {
      SDL_SetWindowIcon(sdl.window, icon);
      SDL_FreeSurface(icon);
    }
  }
  SDL_ShowWindow(sdl.window);
  SDL_StopTextInput();

  // The desktop's minimise box minimises the real window; the previous handler comes back
  // when the loop ends, since the SDL window is gone then.
  std::function<void()> previousMinimise =
      std::exchange(desktop.onMinimise, [window = sdl.window] { SDL_MinimizeWindow(window); });
  std::function<void(const std::string&)> previousCopy = std::exchange(
      desktop.onCopyText, [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
  SdlLoop loop(desktop, sdl, options, err);
  if (rewrite) loop.Remember();
  const bool finished = loop.Run();
  desktop.onMinimise = std::move(previousMinimise);
  desktop.onCopyText = std::move(previousCopy);
  if (!finished) {
    err << kProductName << " lost its display (" << SDL_GetError() << ").\n";
    return kSdlExitNoDisplay;
  }
  loop.Remember();
  return kSdlExitOk;
}

int RunSdl(Desktop& desktop, const std::string& appName, std::ostream& err) {
  SdlOptions options;
  options.appName = appName;
  return RunSdl(desktop, options, err);
}

int RunSdl(Desktop& desktop, const std::string& appName) {
  return RunSdl(desktop, appName, std::cerr);
}

}  // namespace lumora
