// Scaling with precomputed taps per window column and row; a window pixel reads at most four
// screen pixels, and only where a screen pixel's edge falls inside it.
#include "platform/picture_scaler.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace lumora {

namespace {
constexpr int kWeightBits = 8;
constexpr int kWeightOne = 1 << kWeightBits;
constexpr std::uint32_t kBar = 0x000000;

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int weight) {
  if (weight == 0 || a == b) return a;
  const std::uint32_t w = static_cast<std::uint32_t>(weight);
  const std::uint32_t rb =
      (((a & 0xFF00FF) * (kWeightOne - w) + (b & 0xFF00FF) * w) >> kWeightBits) & 0xFF00FF;
  const std::uint32_t g =
      (((a & 0x00FF00) * (kWeightOne - w) + (b & 0x00FF00) * w) >> kWeightBits) & 0x00FF00;
  return rb | g;
}

void FillRect(PixelTarget target, Rect area, std::uint32_t pixel) {
  area = area.Intersect({0, 0, target.width, target.height});
  for (int y = area.top; y < area.bottom; ++y) {
    std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
    std::fill(row + area.left, row + area.right, pixel);
  }
}
}  // namespace

std::vector<PictureScaler::Tap> PictureScaler::Taps(int length, int count) {
  // The screen grown by the next whole scale, then sampled at each window pixel's centre.
  const int grow = std::max(1, static_cast<int>(std::ceil(static_cast<double>(length) / count)));
  const int grown = count * grow;
  std::vector<Tap> taps(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) {
    const double u = (i + 0.5) * grown / length - 0.5;
    const int at = std::clamp(static_cast<int>(std::floor(u)), 0, grown - 1);
    const int next = std::min(at + 1, grown - 1);
    Tap& tap = taps[static_cast<std::size_t>(i)];
    tap.first = at / grow;
    tap.second = next / grow;
    tap.weight =
        tap.first == tap.second
            ? 0
            : std::clamp(static_cast<int>(std::lround((u - at) * kWeightOne)), 0, kWeightOne);
  }
  return taps;
}

void PictureScaler::Resize(screen_scale::Size window) {
  window_ = window;
  picture_ = screen_scale::PictureIn(window);
  const int w = picture_.Width();
  const int h = picture_.Height();
  wholeScale_ = (w > 0 && w % kScreenWidth == 0 && h == w / kScreenWidth * kScreenHeight)
                    ? w / kScreenWidth
                    : 0;
  columns_ = Taps(w, kScreenWidth);
  rows_ = Taps(h, kScreenHeight);
  columnFirst_.clear();
  blendColumns_.clear();
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    columnFirst_.push_back(columns_[i].first);
    if (columns_[i].weight != 0) blendColumns_.push_back(static_cast<int>(i));
  }
  lowerRow_.assign(columns_.size(), 0);
}

Rect PictureScaler::Draw(const Surface& screen, Rect area, PixelTarget target) const {
  assert(target.width == window_.width && target.height == window_.height);
  assert(screen.Width() == kScreenWidth && screen.Height() == kScreenHeight);
  if (picture_.Empty()) return {};
  // A smoothed pixel next to the changed area reads it as well.
  if (wholeScale_ == 0) area = {area.left - 1, area.top - 1, area.right + 1, area.bottom + 1};
  const Rect window = screen_scale::WindowRectOf(picture_, area);
  if (window.Empty()) return {};
  if (wholeScale_ > 0) {
    DrawWhole(screen, window, target);
  } else {
    DrawSharp(screen, window, target);
  }
  return window;
}

void PictureScaler::DrawAll(const Surface& screen, PixelTarget target) const {
  const Rect all{0, 0, target.width, target.height};
  FillRect(target, {all.left, all.top, all.right, picture_.top}, kBar);
  FillRect(target, {all.left, picture_.bottom, all.right, all.bottom}, kBar);
  FillRect(target, {all.left, picture_.top, picture_.left, picture_.bottom}, kBar);
  FillRect(target, {picture_.right, picture_.top, all.right, picture_.bottom}, kBar);
  Draw(screen, screen.Bounds(), target);
}

namespace {
// One screen row grown `Scale` times into a window row; the window rectangle of a whole scale
// starts and ends on screen pixel edges.
template <int Scale>
void GrowRow(const std::uint32_t* source, int count, std::uint32_t* out) {
  for (int i = 0; i < count; ++i) {
    const std::uint32_t pixel = source[i];
    for (int k = 0; k < Scale; ++k) *out++ = pixel;
  }
}

void GrowRow(const std::uint32_t* source, int count, int scale, std::uint32_t* out) {
  switch (scale) {
    case 1:
      std::memcpy(out, source, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
      break;
    case 2:
      GrowRow<2>(source, count, out);
      break;
    case 3:
      GrowRow<3>(source, count, out);
      break;
    default:
      for (int i = 0; i < count; ++i) out = std::fill_n(out, scale, source[i]);
      break;
  }
}
}  // namespace

void PictureScaler::DrawWhole(const Surface& screen, Rect window, PixelTarget target) const {
  const int s = wholeScale_;
  assert((window.left - picture_.left) % s == 0 && (window.right - picture_.left) % s == 0);
  const int first = (window.left - picture_.left) / s;
  const int count = window.Width() / s;
  const std::size_t bytes = static_cast<std::size_t>(window.Width()) * sizeof(std::uint32_t);
  // Window rows of one screen row are the same: draw the first, copy it to the others.
  int y = window.top;
  while (y < window.bottom) {
    const int sy = (y - picture_.top) / s;
    const int rowEnd = std::min(window.bottom, picture_.top + (sy + 1) * s);
    std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
    GrowRow(screen.Row(sy) + first, count, s, row + window.left);
    for (int copy = y + 1; copy < rowEnd; ++copy) {
      std::memcpy(target.pixels + static_cast<std::ptrdiff_t>(copy) * target.pitch + window.left,
                  row + window.left, bytes);
    }
    y = rowEnd;
  }
}

void PictureScaler::DrawSharp(const Surface& screen, Rect window, PixelTarget target) const {
  // Most taps read one screen pixel: each row is first filled with those, then the few blended
  // columns are mixed, then the row is mixed with the next screen row where a row tap blends.
  const int left = window.left - picture_.left;
  const int right = window.right - picture_.left;
  const auto firstBlend = std::lower_bound(blendColumns_.begin(), blendColumns_.end(), left);
  const auto endBlend = std::lower_bound(firstBlend, blendColumns_.end(), right);
  const auto scaleRow = [&](const std::uint32_t* source, std::uint32_t* out) {
    for (int i = left; i < right; ++i) out[i] = source[columnFirst_[static_cast<std::size_t>(i)]];
    for (auto i = firstBlend; i != endBlend; ++i) {
      const Tap& tx = columns_[static_cast<std::size_t>(*i)];
      out[*i] = Mix(source[tx.first], source[tx.second], tx.weight);
    }
  };
  for (int y = window.top; y < window.bottom; ++y) {
    const Tap& ty = rows_[static_cast<std::size_t>(y - picture_.top)];
    std::uint32_t* row =
        target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + picture_.left;
    scaleRow(screen.Row(ty.first), row);
    if (ty.weight == 0) continue;
    scaleRow(screen.Row(ty.second), lowerRow_.data());
    for (int i = left; i < right; ++i) {
      row[i] = Mix(row[i], lowerRow_[static_cast<std::size_t>(i)], ty.weight);
    }
  }
}

}  // namespace lumora
