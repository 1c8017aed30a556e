// Where the 640 x 480 screen lies in a window of any size, how window pixels map back to screen
// pixels, and the scale steps the keyboard moves through. Pure arithmetic, shared by every
// backend that shows the screen larger than it is.
#pragma once

#include "platform/geometry.h"

namespace lumora::screen_scale {

inline constexpr double kMinScale = 1.0;
inline constexpr double kStep = 0.5;  // Ctrl+Plus and Ctrl+Minus: 1, 1.5, 2, 2.5, 3...
inline constexpr double kMaxScale = 16.0;

struct Size {
  int width = 0, height = 0;
  friend constexpr bool operator==(const Size&, const Size&) = default;
};

// The largest 4:3 rectangle that fits a window of `window` size, centred; the rest of the
// window is black bars. Empty for an empty window.
Rect PictureIn(Size window);

// The screen pixel shown at window pixel (x, y), clamped into the screen. Exact: every window
// pixel of WindowPixelsOf(picture, p) maps back to p.
Point ToScreen(Rect picture, int x, int y);
// The window pixels that show screen pixel p: never empty while the picture is at least as
// large as the screen.
Rect WindowPixelsOf(Rect picture, Point p);
// The window pixels that show any pixel of the screen rectangle `area`.
Rect WindowRectOf(Rect picture, Rect area);

// The window size that shows the screen at `scale` (rounded to whole pixels).
Size WindowSizeAt(double scale);
// The scale at which a picture of this width shows the screen.
double ScaleOf(Rect picture);

// The next step above and below `scale`; a scale between two steps goes to the nearer one
// in that direction. StepDown never goes below kMinScale.
double StepUp(double scale);
double StepDown(double scale);
// The largest step whose window fits `area`, at least kMinScale.
double LargestStepFitting(Size area);
// The largest whole scale whose window fits `area`, at least 1.
int LargestWholeScaleFitting(Size area);

}  // namespace lumora::screen_scale
