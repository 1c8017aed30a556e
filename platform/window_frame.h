// The non-client part of a window: border, caption bar with its system-menu and minimise boxes,
// and the room of the menu bar. Its sizes fix where the client area lies.
#pragma once

#include <string_view>

#include "platform/geometry.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace lumora {

namespace frame {
// A 640 x 480 window with a menu keeps a 638 x 441 client area, room for frames the
// windows draw at (1,1)-(637,439).
inline constexpr int kBorder = 1;
inline constexpr int kCaptionHeight = 18;    // the bar and the line under it
inline constexpr int kMenuBarHeight = 19;    // the bar and the line under it
inline constexpr int kCaptionBoxWidth = 18;  // the system-menu and minimise boxes with their line

inline constexpr Colour kActiveCaption{0, 0, 128};
inline constexpr Colour kActiveCaptionText = palette::White;
inline constexpr Colour kInactiveCaption = palette::DarkGrey;
inline constexpr Colour kInactiveCaptionText = palette::LightGrey;
inline constexpr Colour kBorderColour = palette::Black;

enum class Activity { Active, Inactive };
enum class Part { Outside, Border, Caption, SystemBox, MinimiseBox, MenuBar, Client };

// The caption bar without the line under it; empty without the Caption style.
Rect CaptionBar(Rect outer, WindowStyle style);
Rect SystemBox(Rect outer, WindowStyle style);    // empty without the SystemMenu style
Rect MinimiseBox(Rect outer, WindowStyle style);  // empty without the MinimiseBox style
// The menu bar without the line under it; empty without a menu.
Rect MenuBar(Rect outer, WindowStyle style, bool hasMenu);
Rect Client(Rect outer, WindowStyle style, bool hasMenu);

Part HitTest(const Window& window, int x, int y);

// Border, caption bar and boxes of `window`; the menu bar and client area are left alone.
void DrawFrame(Surface& screen, const Window& window, Activity activity);
// A caption bar at `bar` (also used by dialogs), with the line under it.
void DrawCaptionBar(Surface& screen, Rect bar, std::string_view caption, Activity activity,
                    Rect systemBox, Rect minimiseBox);
}  // namespace frame

}  // namespace lumora
