// The browser backend: shows the Desktop's 640 x 480 screen on the page's canvas and feeds it
// the page's mouse, touch and keys. The browser's own event loop drives it: RunWeb returns at
// once; from then on a frame is asked for only after an input, and it puts only the pixels that
// changed.
#pragma once

#include <functional>

#include "platform/desktop.h"

namespace lumora {

// Hands the page's input to `desktop` and shows its screen from now on. `afterInput` runs after
// every input the desktop handled; it may call StopWeb (the program does when it has finished).
void RunWeb(Desktop& desktop, std::function<void()> afterInput = {});

// Asks for a frame after the desktop was driven from elsewhere than the page's input (a script).
void RequestWebFrame();

// Stops delivering input and showing frames (before the desktop goes away).
void StopWeb();

}  // namespace lumora
