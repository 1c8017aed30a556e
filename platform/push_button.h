// How a push button looks: raised, pressed while the mouse holds it, and with a dotted focus
// mark around its caption when it has the keyboard focus.
#pragma once

#include <string_view>

#include "platform/geometry.h"
#include "platform/surface.h"

namespace lumora {

enum class ButtonPress { Up, Down };
enum class ButtonFocus { None, Focused };

// Draws the button `rect` (screen pixels) into `screen`, touching nothing outside `clip`.
void DrawPushButton(Surface& screen, Rect clip, Rect rect, std::string_view caption,
                    ButtonPress press, ButtonFocus focus);

}  // namespace lumora
