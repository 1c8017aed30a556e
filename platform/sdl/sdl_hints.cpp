// Why each hint is set.
#include "platform/sdl/sdl_hints.h"

#include <SDL.h>
#include <stdlib.h>

namespace lumora {

void SetSdlHints(const std::string& appName) {
  SDL_SetHint(SDL_HINT_APP_NAME, appName.c_str());
  // Ctrl+C in a terminal should end the program, not arrive as a close button.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // An analyser left open must not keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The click that brings the window to the front is a click on what lies under it, as on the
  // desktop the program was made for; SDL would otherwise drop it.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The window surface itself, never a GPU renderer behind it: we scale the pixels ourselves.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The program takes keys, never composed text: Xlib need not read its table of thousands of
  // compose sequences when SDL opens the input method (about 9 ms of a 40 ms start).
  ::setenv("XCOMPOSEFILE", "/dev/null", 1);
}

}  // namespace lumora
