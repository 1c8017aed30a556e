// The browser backend: shows the Desktop's 640 x 480 screen on the page's canvas and feeds it
// the page's mouse, touch and keys. The browser's own event loop drives it: RunWeb returns at
// once, and from then on a frame is asked for only when pixels changed.
#pragma once

#include <functional>

#include "platform/desktop.h"

namespace lumora {

// Hands the page's input to `desktop` and shows its screen from now on. `afterInput` runs after
// every input the desktop handled (the program keeps the history's storage up to date there).
void RunWeb(Desktop& desktop, std::function<void()> afterInput = {});  // may call StopWeb

// Asks for a frame after the desktop was driven from elsewhere than the page's input (a script).
void RequestWebFrame();

// Stops delivering input and showing frames (before the desktop goes away).
void StopWeb();

// The picture shown on the canvas since the last frame: the screen as it was last put there.
const Surface* ShownScreen();

}  // namespace lumora
