// The display check: SDL's video drivers tried in SDL's own order, those that show nothing left
// out, so the driver found is the one the window will get.
#include "platform/sdl/display_check.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"
#include "platform/sdl/sdl_hints.h"

namespace lumora {

namespace {

constexpr std::string_view kNoDesktop = "Lumora needs a graphical desktop: ";
constexpr const char* kAppName = "lumora";

// SDL's drivers that run without showing anything; SDL falls back on them when nothing else
// starts.
constexpr std::array<std::string_view, 3> kDriversWithoutDisplay{"offscreen", "dummy", "evdev"};
constexpr std::string_view kWaylandDriver = "wayland";

// A variable that is set and not empty.
std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] == '\0') return std::nullopt;
  return std::string(value);
}

// libwayland prints a complaint of its own when it has nowhere to look for a compositor; it
// could not connect then either.
bool WaylandHasNowhereToLook() {
  const std::optional<std::string> display = Variable("WAYLAND_DISPLAY");
  return !Variable("XDG_RUNTIME_DIR") && !(display && display->front() == '/');
}

bool DriverStarts(std::string_view name) {
  if (std::find(kDriversWithoutDisplay.begin(), kDriversWithoutDisplay.end(), name) !=
      kDriversWithoutDisplay.end()) {
    return false;
  }
  if (name == kWaylandDriver && WaylandHasNowhereToLook()) return false;
  const std::string driver(name);
  if (SDL_VideoInit(driver.c_str()) != 0) return false;
  SDL_VideoQuit();
  return true;
}

std::string WhatIsMissing() {
  const std::optional<std::string> x11 = Variable("DISPLAY");
  const std::optional<std::string> wayland = Variable("WAYLAND_DISPLAY");
  const auto shown = [](const std::optional<std::string>& value) { return ShownText(*value); };
  if (x11 && wayland) {
    return "neither the X server at DISPLAY=" + shown(x11) +
           " nor the Wayland compositor at WAYLAND_DISPLAY=" + shown(wayland) + " answers";
  }
  if (x11) return "no X server answers at DISPLAY=" + shown(x11);
  if (wayland) return "no Wayland compositor answers at WAYLAND_DISPLAY=" + shown(wayland);
  return "no display found (DISPLAY and WAYLAND_DISPLAY are not set)";
}

}  // namespace

Status CheckDisplay() {
  if (Variable("SDL_VIDEODRIVER")) return Status::Ok();
  SetSdlHints(kAppName);  // some are read only when a driver starts
  bool found = false;
  for (int i = 0; !found && i < SDL_GetNumVideoDrivers(); ++i) {
    if (const char* name = SDL_GetVideoDriver(i)) found = DriverStarts(name);
  }
  SDL_Quit();
  if (found) return Status::Ok();
  return Error{std::string(kNoDesktop) + WhatIsMissing()};
}

}  // namespace lumora
