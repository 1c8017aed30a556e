// The canvas side of the browser backend: input from web_backend.js mapped back to framebuffer
// pixels and keys, and a frame that puts only the canvas pixels showing what changed, scaled to
// the page as the desktop window scales to its size.
#include "platform/web/web_backend.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/picture_scaler.h"
#include "platform/screen_scale.h"

namespace lumora {

extern "C" {
// web_backend.js
void lumora_web_listen();
void lumora_web_request_frame();
// Puts rectangle `area` of the canvas-sized RGBA pixels `rgba` on the canvas.
void lumora_web_put_image(const std::uint8_t* rgba, int width, int height, int left, int top,
                          int right, int bottom);
void lumora_web_size_canvas(int width, int height);
}

namespace {

// A screen pixel (0x00RRGGBB) as the four bytes R, G, B, opaque A that ImageData holds, read
// as one little-endian word (WebAssembly memory is little-endian).
constexpr std::uint32_t RgbaOf(std::uint32_t pixel) {
  return 0xFF000000u | (pixel & 0xFFu) << 16 | (pixel & 0xFF00u) | (pixel >> 16 & 0xFFu);
}
static_assert(RgbaOf(0x00123456u) == 0xFF563412u);

// What each key of the page's keydown means to the desktop; `key` is the DOM's KeyboardEvent.key.
std::optional<KeyPress> KeyPressOf(std::string_view key, bool shift, bool chord) {
  struct Named {
    std::string_view name;
    Key key;
  };
  constexpr Named kNamed[] = {
      {"Tab", Key::Tab},         {"Enter", Key::Enter},       {" ", Key::Space},
      {"Escape", Key::Escape},   {"F10", Key::F10},           {"ArrowLeft", Key::Left},
      {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},       {"ArrowDown", Key::Down},
  };
  for (const Named& named : kNamed) {
    if (key == named.name) return KeyPress{named.key, 0, named.key == Key::Tab && shift};
  }
  // Letters only on their own: with Ctrl, Alt or Meta they belong to the browser.
  if (key.size() == 1 && !chord) {
    const char c = key[0];
    if (c >= 'a' && c <= 'z') return KeyPress{Key::Letter, c, shift};
    if (c >= 'A' && c <= 'Z') return KeyPress{Key::Letter, static_cast<char>(c - 'A' + 'a'), true};
  }
  return std::nullopt;
}

// The smallest rectangle holding every pixel in which the two screens differ; empty if none.
Rect ChangedArea(const Surface& now, const Surface& before) {
  int top = -1, bottom = -1, left = kScreenWidth, right = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint32_t* a = now.Row(y);
    const std::uint32_t* b = before.Row(y);
    if (std::equal(a, a + kScreenWidth, b)) continue;
    if (top < 0) top = y;
    bottom = y;
    int first = 0;
    while (a[first] == b[first]) ++first;
    int last = kScreenWidth - 1;
    while (a[last] == b[last]) --last;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  if (top < 0) return {0, 0, 0, 0};
  return {left, top, right + 1, bottom + 1};
}

class WebSession {
 public:
  explicit WebSession(Desktop& desktop) : desktop_(desktop) {}

  void Changed() {
    desktop_.Update();
    RequestFrame();
  }

  void RequestFrame() {
    // Idle costs nothing: no frame is asked for until an input may have changed the screen.
    lumora_web_request_frame();
  }

  Desktop& desktop() { return desktop_; }
  bool& altAlone() { return altAlone_; }

  // The page's room for the canvas, in device pixels: the canvas becomes the largest 4:3
  // picture that fits it, drawn as the desktop window draws (whole scales pixel for pixel, sharp
  // between them), and is put whole at the next frame.
  void Resize(screen_scale::Size room) {
    const Rect fit = screen_scale::PictureIn(room);
    const screen_scale::Size size{std::max(fit.Width(), 1), std::max(fit.Height(), 1)};
    if (size == canvas_) return;
    canvas_ = size;
    scaler_.Resize(size);
    pixels_.assign(static_cast<std::size_t>(size.width) * size.height, 0);
    lumora_web_size_canvas(size.width, size.height);  // which clears the canvas
    whole_ = true;
    RequestFrame();
  }

  // A canvas pixel (from its top left, in the canvas's own pixels) to the screen pixel it shows.
  Point ToScreen(int x, int y) const { return screen_scale::ToScreen(scaler_.Picture(), x, y); }

  // The frame web_backend.js asked for: only the canvas rectangle that shows what changed since
  // the last one.
  void Present() {
    if (canvas_.width == 0) return;
    const Surface& screen = desktop_.Screen();
    const PixelTarget target{pixels_.data(), canvas_.width, canvas_.height, canvas_.width};
    Rect changed, window;
    if (whole_) {
      changed = screen.Bounds();
      scaler_.DrawAll(screen, target);
      window = {0, 0, canvas_.width, canvas_.height};
      whole_ = false;
    } else {
      changed = ChangedArea(screen, shown_);
      if (changed.Width() <= 0) return;
      window = scaler_.Draw(screen, changed, target);
    }
    shown_.Blit(screen, changed, changed.left, changed.top);
    if (window.Empty()) return;
    // The scaler never reads the canvas's pixels, so the drawn rectangle becomes ImageData's
    // bytes in place, and only that rectangle of the whole buffer is put.
    for (int y = window.top; y < window.bottom; ++y) {
      std::uint32_t* row = pixels_.data() + static_cast<std::ptrdiff_t>(y) * canvas_.width;
      for (int x = window.left; x < window.right; ++x) row[x] = RgbaOf(row[x]);
    }
    lumora_web_put_image(reinterpret_cast<const std::uint8_t*>(pixels_.data()), canvas_.width,
                         canvas_.height, window.left, window.top, window.right, window.bottom);
  }

 private:
  Desktop& desktop_;
  // The screen as the canvas shows it, to find what changed.
  Surface shown_{kScreenWidth, kScreenHeight, Colour{0, 0, 0}};
  screen_scale::Size canvas_{};  // none until the page gave its room
  PictureScaler scaler_;
  // The canvas's pixels: as the scaler draws them, then as ImageData's bytes once put.
  std::vector<std::uint32_t> pixels_;
  bool whole_ = true;  // the canvas was cleared: put all of it
  bool altAlone_ = false;
};

WebSession* session = nullptr;
// Outside the session: it may end the session (StopWeb) when the program has finished.
std::function<void()> afterInput;

// The end of every input: the session is not touched after the hook, which may have ended it.
void AfterInput() {
  const std::function<void()> hook = afterInput;
  if (hook) hook();
}

}  // namespace

void RunWeb(Desktop& desktop, std::function<void()> afterEachInput) {
  assert(session == nullptr);
  session = new WebSession(desktop);
  afterInput = std::move(afterEachInput);
  lumora_web_listen();
  session->Changed();
}

void RequestWebFrame() {
  if (session != nullptr) session->RequestFrame();
}

void StopWeb() {
  delete session;
  session = nullptr;
  afterInput = nullptr;
}


}  // namespace lumora

// Called by web_backend.js, never while the program waits for the storage. Kinds of mouse
// input: 0 move, 1 press, 2 release.
extern "C" {

// (x, y) is in the canvas's own pixels from its top left.
EMSCRIPTEN_KEEPALIVE void lumora_web_mouse(int kind, int x, int y) {
  using namespace lumora;
  if (session == nullptr) return;
  const Point p = session->ToScreen(x, y);
  Desktop& desktop = session->desktop();
  if (kind != 0) session->altAlone() = false;
  switch (kind) {
    case 0:
      desktop.MouseMove(p.x, p.y);
      break;
    case 1:
      desktop.MouseMove(p.x, p.y);
      desktop.MouseDown(p.x, p.y);
      break;
    default:
      desktop.MouseUp(p.x, p.y);
      break;
  }
  session->Changed();
  AfterInput();
}

// The page's room for the canvas changed (device pixels).
EMSCRIPTEN_KEEPALIVE void lumora_web_resize(int width, int height) {
  if (lumora::session != nullptr) lumora::session->Resize({width, height});
}

EMSCRIPTEN_KEEPALIVE void lumora_web_present() {
  if (lumora::session != nullptr) lumora::session->Present();
}

// `key` is the DOM's KeyboardEvent.key; `chord` says Ctrl, Meta or Alt was held with it.
EMSCRIPTEN_KEEPALIVE void lumora_web_key(const char* key, int down, int shift, int chord) {
  using namespace lumora;
  if (session == nullptr) return;
  const std::string_view name = key;
  // Alt opens the menu bar when it is let go without another key in between, as on the desktop.
  if (name == "Alt") {
    if (down != 0) {
      session->altAlone() = true;
    } else if (session->altAlone()) {
      session->altAlone() = false;
      session->desktop().KeyDown({Key::Alt, 0, false});
      session->Changed();
      AfterInput();
    }
    return;
  }
  if (down == 0) return;
  session->altAlone() = false;
  const std::optional<KeyPress> press = KeyPressOf(name, shift != 0, chord != 0);
  if (!press) return;
  session->desktop().KeyDown(*press);
  session->Changed();
  AfterInput();
}

}  // extern "C"
