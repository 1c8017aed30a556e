// The SDL2 window: the Desktop's screen as a streaming texture, whole-number scaling, input
// mapped back to framebuffer pixels, and a loop that sleeps in SDL_WaitEvent.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

namespace lumora {

namespace {

constexpr int kMinScale = 1;
constexpr const char* kProductName = "Lumora";  // how the messages name the program
constexpr int kBytesPerPixel = 4;

enum class ScaleStep { None, Up, Down };

// Everything SDL hands out, released in the right order whatever path leaves RunSdl.
class SdlSession {
 public:
  SdlSession() = default;
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
  ~SdlSession() {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    if (videoStarted) SDL_Quit();
  }

  bool videoStarted = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
};

// The largest whole-number scale at which the screen fits the usable area of a display.
int LargestScale(int displayIndex) {
  SDL_Rect usable{};
  if (displayIndex < 0 || SDL_GetDisplayUsableBounds(displayIndex, &usable) != 0) {
    return kMinScale;
  }
  return std::max(kMinScale, std::min(usable.w / kScreenWidth, usable.h / kScreenHeight));
}

// A window pixel to the framebuffer pixel shown there, from the window's present size so that
// it holds at every scale.
Point ToFramebuffer(SDL_Window* window, int x, int y) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  if (width <= 0 || height <= 0) return {0, 0};
  const int fx = static_cast<int>(static_cast<long long>(x) * kScreenWidth / width);
  const int fy = static_cast<int>(static_cast<long long>(y) * kScreenHeight / height);
  return {std::clamp(fx, 0, kScreenWidth - 1), std::clamp(fy, 0, kScreenHeight - 1)};
}

ScaleStep ScaleStepOf(const SDL_Keysym& key) {
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  switch (key.sym) {
    case SDLK_KP_PLUS:
      return ScaleStep::Up;
    case SDLK_KP_MINUS:
      return ScaleStep::Down;
    // '+' is Shift+'=' on many layouts, so Ctrl+'=' counts as Ctrl+Plus.
    case SDLK_PLUS:
    case SDLK_EQUALS:
      return ctrl ? ScaleStep::Up : ScaleStep::None;
    case SDLK_MINUS:
      return ctrl ? ScaleStep::Down : ScaleStep::None;
    default:
      return ScaleStep::None;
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
  return std::nullopt;
}

bool IsAlt(SDL_Keycode sym) { return sym == SDLK_LALT || sym == SDLK_RALT; }

class SdlLoop {
 public:
  SdlLoop(Desktop& desktop, SdlSession& sdl, int scale)
      : desktop_(desktop), sdl_(sdl), scale_(scale) {}

  // True when the desktop finished; false when SDL could no longer deliver events.
  bool Run() {
    while (true) {
      desktop_.Update();
      if (desktop_.Finished()) return true;
      Present();
      SDL_Event event;
      // Sleeps until the next event: an idle analyser costs no CPU.
      if (SDL_WaitEvent(&event) == 0) return false;
      closeSeen_ = false;
      Handle(event);
      while (SDL_PollEvent(&event) != 0) Handle(event);
    }
  }

 private:
  void Present() {
    const Surface& screen = desktop_.Screen();
    assert(screen.Width() == kScreenWidth && screen.Height() == kScreenHeight);
    SDL_UpdateTexture(sdl_.texture, nullptr, screen.Pixels().data(),
                      screen.Stride() * kBytesPerPixel);
    SDL_RenderClear(sdl_.renderer);
    SDL_RenderCopy(sdl_.renderer, sdl_.texture, nullptr, nullptr);
    SDL_RenderPresent(sdl_.renderer);
    if (const Window* active = desktop_.Active();
        active != nullptr && active->Caption() != title_) {
      title_ = active->Caption();
      SDL_SetWindowTitle(sdl_.window, title_.c_str());
    }
  }

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_MOUSEMOTION: {
        const Point p = ToFramebuffer(sdl_.window, event.motion.x, event.motion.y);
        desktop_.MouseMove(p.x, p.y);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (event.button.button != SDL_BUTTON_LEFT) break;
        altAlone_ = false;
        const Point p = ToFramebuffer(sdl_.window, event.button.x, event.button.y);
        if (event.type == SDL_MOUSEBUTTONDOWN) {
          desktop_.MouseDown(p.x, p.y);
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
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) OnClose();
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

  void OnKeyDown(const SDL_KeyboardEvent& key) {
    if (IsAlt(key.keysym.sym)) {
      if (key.repeat == 0) altAlone_ = true;
      return;
    }
    altAlone_ = false;
    if (const ScaleStep step = ScaleStepOf(key.keysym); step != ScaleStep::None) {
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

  void ChangeScale(ScaleStep step) {
    const int largest = LargestScale(SDL_GetWindowDisplayIndex(sdl_.window));
    const int wanted = step == ScaleStep::Up ? scale_ + 1 : scale_ - 1;
    if (wanted < kMinScale || wanted > std::max(largest, scale_)) return;
    scale_ = wanted;
    SDL_SetWindowSize(sdl_.window, kScreenWidth * scale_, kScreenHeight * scale_);
  }

  Desktop& desktop_;
  SdlSession& sdl_;
  int scale_;
  std::string title_;
  bool altAlone_ = false;
  bool closeSeen_ = false;
};

std::string WindowTitle(const Desktop& desktop, const std::string& appName) {
  const Window* active = desktop.Active();
  return active != nullptr ? active->Caption() : appName;
}

}  // namespace

int RunSdl(Desktop& desktop, const std::string& appName, std::ostream& err) {
  SDL_SetHint(SDL_HINT_APP_NAME, appName.c_str());
  // Ctrl+C in a terminal should end the program, not arrive as a close button.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // An analyser left open must not keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The click that brings the window to the front is a click on what lies under it, as on the
  // desktop the program was made for; SDL would otherwise drop it.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Whole-number scaling with hard pixel edges, as the 640 x 480 screen was drawn.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");

  SdlSession sdl;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    err << kProductName << " needs a graphical display, and none could be opened ("
        << SDL_GetError()
        << "). Start it inside a desktop session, or set DISPLAY or WAYLAND_DISPLAY.\n";
    return kSdlExitNoDisplay;
  }
  sdl.videoStarted = true;

  const int scale = LargestScale(0);
  sdl.window = SDL_CreateWindow(WindowTitle(desktop, appName).c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, kScreenWidth * scale, kScreenHeight * scale,
                                SDL_WINDOW_SHOWN);
  if (sdl.window != nullptr) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, 0);
  if (sdl.renderer != nullptr) {
    sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGB888,
                                    SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  }
  if (sdl.texture == nullptr) {
    err << kProductName << " needs a graphical display, but could not open its window there ("
        << SDL_GetError() << ").\n";
    return kSdlExitNoDisplay;
  }
  SDL_StopTextInput();

  // The desktop's minimise box minimises the real window; the previous handler comes back
  // when the loop ends, since the SDL window is gone then.
  std::function<void()> previousMinimise =
      std::exchange(desktop.onMinimise, [window = sdl.window] { SDL_MinimizeWindow(window); });
  std::function<void(const std::string&)> previousCopy = std::exchange(
      desktop.onCopyText, [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
  const bool finished = SdlLoop(desktop, sdl, scale).Run();
  desktop.onMinimise = std::move(previousMinimise);
  desktop.onCopyText = std::move(previousCopy);
  if (!finished) {
    err << kProductName << " lost its display (" << SDL_GetError() << ").\n";
    return kSdlExitNoDisplay;
  }
  return kSdlExitOk;
}

int RunSdl(Desktop& desktop, const std::string& appName) {
  return RunSdl(desktop, appName, std::cerr);
}

}  // namespace lumora
