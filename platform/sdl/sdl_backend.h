// The desktop backend: shows the Desktop's 640 x 480 screen in a real SDL2 window, scaled by a
// whole number, and feeds it the mouse, the keyboard and the window manager's close button.
#pragma once

#include <iosfwd>
#include <string>

#include "platform/desktop.h"

namespace lumora {

inline constexpr int kSdlExitOk = 0;
inline constexpr int kSdlExitNoDisplay = 1;

// Runs until the desktop has finished (its last window is destroyed) and returns kSdlExitOk.
// Without a display it says so on `err` and returns kSdlExitNoDisplay at once. `appName` is
// SDL's application name and the title until a window is open. Ctrl+Plus and Ctrl+Minus (or
// keypad + and -) change the scale; the loop sleeps while no event comes.
int RunSdl(Desktop& desktop, const std::string& appName, std::ostream& err);
int RunSdl(Desktop& desktop, const std::string& appName);  // errors to std::cerr

}  // namespace lumora
