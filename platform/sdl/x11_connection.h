// The X server connection under an SDL window, kept apart because the X headers define names
// (Status, None, Bool) that the rest of the program uses for its own.
#pragma once

struct SDL_Window;

namespace lumora {

// The descriptor SDL reads X events from, or -1 when the window is not on X11.
int X11ConnectionFd(SDL_Window* window);

}  // namespace lumora
