// Only this file sees the X headers.
#include "platform/sdl/x11_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace lumora {

// Asks SDL which window system the window runs on and gives out the X socket's descriptor only
// when that is X11 with an open display.
int X11ConnectionFd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL reads the caller's version from the struct, so it must be set before the call.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 &&
      info.info.x11.display != nullptr) {
    return ConnectionNumber(info.info.x11.display);
  }
#endif
  (void)window;
  return -1;
}

}  // namespace lumora
