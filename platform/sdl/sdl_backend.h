// The desktop backend: shows the Desktop's 640 x 480 screen in a real SDL2 window through the
// window surface (no OpenGL), scaled to the window by our own code, and feeds it the mouse, the
// keyboard and the window manager's close button.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

#include "platform/desktop.h"
#include "platform/raise_link.h"
#include "platform/surface.h"

namespace lumora {

inline constexpr int kSdlExitOk = 0;
inline constexpr int kSdlExitNoDisplay = 1;

struct SdlOptions {
  // SDL's application name and the title until a window is open.
  std::string appName = "lumora";
  // The window icon; none when null.
  const Surface* icon = nullptr;
  // Where scale and position are kept between runs; nothing is kept when empty.
  std::filesystem::path settingsFile;
  // Called after each present, with the window rectangle that reached the screen.
  std::function<void(Rect)> onPresent;
  // Second starts that ask for the window to come to the front; none when null.
  RaiseListener* raise = nullptr;
};

// Runs until the desktop has finished (its last window is destroyed) and returns kSdlExitOk.
// Without a display it says so on `err` and returns kSdlExitNoDisplay at once. The window has
// no decoration of the window manager: the active window's caption bar moves it. Ctrl+Plus and
// Ctrl+Minus step the scale, Ctrl+0 picks the largest whole scale; the loop sleeps while no
// event comes, and the screen is presented only when its pixels changed.
int RunSdl(Desktop& desktop, const SdlOptions& options, std::ostream& err);
int RunSdl(Desktop& desktop, const std::string& appName, std::ostream& err);
int RunSdl(Desktop& desktop, const std::string& appName);  // errors to std::cerr

}  // namespace lumora
