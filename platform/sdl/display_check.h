// Whether the desktop backend has a display to show its window on, asked before the program
// touches anything: without one SDL falls back on a video driver that shows nothing, and the
// program would run invisibly, holding its data folder.
#pragma once

#include "base/result.h"

namespace lumora {

// Ok when one of SDL's video drivers that shows a window (X11, Wayland, the console's KMS/DRM)
// starts, or when SDL_VIDEODRIVER names a driver: that choice is the user's, and the window's
// start reports its failure. Otherwise one line that says what is missing, for example
// "Lumora needs a graphical desktop: no display found (DISPLAY and WAYLAND_DISPLAY are not
// set)". Starts and stops SDL's video; leaves nothing of SDL running.
Status CheckDisplay();

}  // namespace lumora
