// Scale arithmetic in whole pixels, so that a picture and its mapping never disagree.
#include "platform/screen_scale.h"

#include <algorithm>
#include <cmath>

#include "platform/surface.h"

namespace lumora::screen_scale {

namespace {
// First window offset (from the picture's left or top) that shows screen pixel p of `count`
// pixels spread over `length`: ceil(p * length / count).
int FirstOffset(int p, int length, int count) {
  // Adding count - 1 before the whole division rounds up: pixel 1 of 640 over a length of 960
  // gives (960 + 639) / 640 = 2. The product is taken in long long so that it cannot overflow int.
  return static_cast<int>((static_cast<long long>(p) * length + count - 1) / count);
}

// Rounds down where FirstOffset rounds up, which makes the two exact inverses: with 640 pixels
// over 960, offset 1 still gives pixel 0 and offset 2 gives pixel 1.
int ScreenOffset(int offset, int length, int count) {
  if (offset < 0 || length <= 0) return 0;
  return std::min(count - 1, static_cast<int>(static_cast<long long>(offset) * count / length));
}

// Steps are multiples of kStep; the tolerance keeps 1.4999999 from counting as below 1.5.
constexpr double kTolerance = 1e-6;
}  // namespace

Rect PictureIn(Size window) {
  if (window.width <= 0 || window.height <= 0) return {};
  int width = window.width;
  // Full width is tried first: a 1000 x 600 window would need height 750, so the height becomes
  // 600, the width 800, and each side bar 100.
  int height = static_cast<int>(static_cast<long long>(width) * kScreenHeight / kScreenWidth);
  if (height > window.height) {
    height = window.height;
    width = static_cast<int>(static_cast<long long>(height) * kScreenWidth / kScreenHeight);
  }
  const int left = (window.width - width) / 2;
  const int top = (window.height - height) / 2;
  return {left, top, left + width, top + height};
}

Point ToScreen(Rect picture, int x, int y) {
  return {ScreenOffset(x - picture.left, picture.Width(), kScreenWidth),
          ScreenOffset(y - picture.top, picture.Height(), kScreenHeight)};
}

Rect WindowPixelsOf(Rect picture, Point p) {
  return WindowRectOf(picture, {p.x, p.y, p.x + 1, p.y + 1});
}

Rect WindowRectOf(Rect picture, Rect area) {
  area = area.Intersect({0, 0, kScreenWidth, kScreenHeight});
  if (area.Empty() || picture.Empty()) return {};
  const int w = picture.Width();
  const int h = picture.Height();
  // Right and bottom are the first offsets of the pixels just past the area, so neighbouring areas
  // meet without gap or overlap.
  return {picture.left + FirstOffset(area.left, w, kScreenWidth),
          picture.top + FirstOffset(area.top, h, kScreenHeight),
          picture.left + FirstOffset(area.right, w, kScreenWidth),
          picture.top + FirstOffset(area.bottom, h, kScreenHeight)};
}

Size WindowSizeAt(double scale) {
  return {static_cast<int>(std::lround(kScreenWidth * scale)),
          static_cast<int>(std::lround(kScreenHeight * scale))};
}

double ScaleOf(Rect picture) { return static_cast<double>(picture.Width()) / kScreenWidth; }

double StepUp(double scale) {
  // Floor plus one moves on even from an exact step: 1.5 and 1.7 both go to 2.
  const double next = (std::floor(scale / kStep + kTolerance) + 1) * kStep;
  return std::clamp(next, kMinScale, kMaxScale);
}

double StepDown(double scale) {
  const double previous = (std::ceil(scale / kStep - kTolerance) - 1) * kStep;
  return std::clamp(previous, kMinScale, kMaxScale);
}

double LargestStepFitting(Size area) {
  // The minimum is never tested against the area, so it is also the answer when nothing fits.
  double scale = kMinScale;
  while (scale < kMaxScale) {
    const Size next = WindowSizeAt(scale + kStep);
    if (next.width > area.width || next.height > area.height) break;
    scale += kStep;
  }
  return scale;
}

int LargestWholeScaleFitting(Size area) {
  // A whole division gives 0 for an area smaller than the screen, which max lifts to 1.
  return std::max(1, std::min(area.width / kScreenWidth, area.height / kScreenHeight));
}

}  // namespace lumora::screen_scale
