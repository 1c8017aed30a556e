// Layout, hit-testing and drawing of window borders and caption bars.
#include "platform/window_frame.h"

#include "platform/chrome.h"

namespace lumora::frame {

namespace {

// Derives the parts of a window's frame from its outer rectangle, its style and whether it has a
// menu. Inner strips the border, then caption, menu bar and client area are stacked from the top
// down. No layout is stored: HitTest and DrawFrame call the same rectangle functions, so a click
// is matched against the places where the parts are drawn. A part the window lacks is an empty
// rectangle, which DrawCaptionBar takes as a box not to draw.
Rect Inner(Rect outer) {
  return {outer.left + kBorder, outer.top + kBorder, outer.right - kBorder, outer.bottom - kBorder};
}

int CaptionRoom(WindowStyle style) {
  return HasStyle(style, WindowStyle::Caption) ? kCaptionHeight : 0;
}

// The bar of the system-menu box: a white bar with a shadow, as on the desktops of the time.
void DrawSystemBox(ChromePainter& painter, Rect box) {
  painter.Fill(box, chrome::kFace);
  // Right edges are exclusive, so this line lies just outside the box, in the column that
  // kCaptionBoxWidth includes.
  painter.VerticalLine(box.right, box.top, box.bottom, kBorderColour);
  const int barWidth = 11;
  const int left = box.left + (box.Width() - barWidth) / 2;
  // In a box 17 pixels square the bar starts 3 columns in and 7 rows down, which leaves 3 columns
  // and 7 rows on its far sides too.
  const int top = box.top + box.Height() / 2 - 1;
  // The shadow goes first, one pixel right and down; the bar then covers all of it but the right
  // and bottom edges.
  painter.Fill({left + 1, top + 1, left + barWidth + 1, top + 4}, chrome::kShadow);
  painter.Fill({left, top, left + barWidth, top + 3}, chrome::kHighlight);
  painter.Outline({left, top, left + barWidth, top + 3}, kBorderColour);
}

// A raised box with a small triangle pointing down.
void DrawMinimiseBox(ChromePainter& painter, Rect box) {
  painter.VerticalLine(box.left - 1, box.top, box.bottom, kBorderColour);
  painter.Fill(box, chrome::kFace);
  painter.Bevel(box, 2, chrome::kHighlight, chrome::kShadow);
  const int centreX = box.left + box.Width() / 2;
  const int top = box.top + box.Height() / 2 - 2;
  // The rows are 7, 5, 3 and 1 pixels wide, each losing one at both ends.
  for (int row = 0; row < 4; ++row) {
    painter.HorizontalLine(centreX - 3 + row, centreX + 4 - row, top + row, kBorderColour);
  }
}

}  // namespace

Rect CaptionBar(Rect outer, WindowStyle style) {
  if (!HasStyle(style, WindowStyle::Caption)) return {};
  const Rect inner = Inner(outer);
  // The last row of kCaptionHeight is left for the line: from an outer top of 0 the bar covers
  // rows 1 to 17, the line is row 18 and the next part starts at 19.
  return {inner.left, inner.top, inner.right, inner.top + kCaptionHeight - 1};
}

Rect SystemBox(Rect outer, WindowStyle style) {
  if (!HasStyle(style, WindowStyle::Caption) || !HasStyle(style, WindowStyle::SystemMenu)) {
    return {};
  }
  const Rect bar = CaptionBar(outer, style);
  return {bar.left, bar.top, bar.left + kCaptionBoxWidth - 1, bar.bottom};
}

Rect MinimiseBox(Rect outer, WindowStyle style) {
  if (!HasStyle(style, WindowStyle::Caption) || !HasStyle(style, WindowStyle::MinimiseBox)) {
    return {};
  }
  const Rect bar = CaptionBar(outer, style);
  // With an outer right edge of 640 the box covers columns 622 to 638, and its dividing line is
  // column 621.
  return {bar.right - kCaptionBoxWidth + 1, bar.top, bar.right, bar.bottom};
}

Rect MenuBar(Rect outer, WindowStyle style, bool hasMenu) {
  if (!hasMenu) return {};
  const Rect inner = Inner(outer);
  const int top = inner.top + CaptionRoom(style);
  return {inner.left, top, inner.right, top + kMenuBarHeight - 1};
}

Rect Client(Rect outer, WindowStyle style, bool hasMenu) {
  const Rect inner = Inner(outer);
  const int top = inner.top + CaptionRoom(style) + (hasMenu ? kMenuBarHeight : 0);
  return {inner.left, top, inner.right, inner.bottom};
}

Part HitTest(const Window& window, int x, int y) {
  const Rect outer = window.Outer();
  if (!outer.Contains(x, y)) return Part::Outside;
  const WindowStyle style = window.Style();
  const bool hasMenu = window.Menu() != nullptr;
  // The two boxes lie inside the caption bar, so they must be tested before it or they would be
  // reported as Caption.
  if (SystemBox(outer, style).Contains(x, y)) return Part::SystemBox;
  if (MinimiseBox(outer, style).Contains(x, y)) return Part::MinimiseBox;
  if (CaptionBar(outer, style).Contains(x, y)) return Part::Caption;
  if (MenuBar(outer, style, hasMenu).Contains(x, y)) return Part::MenuBar;
  if (Client(outer, style, hasMenu).Contains(x, y)) return Part::Client;
  // Besides the outer border, the lines around the boxes' bar and under the menu bar end here or
  // in the part that contains them.
  return Part::Border;
}

void DrawCaptionBar(Surface& screen, Rect bar, std::string_view caption, Activity activity,
                    Rect systemBox, Rect minimiseBox) {
  ChromePainter painter(screen, screen.Bounds());
  const bool active = activity == Activity::Active;
  const Colour back = active ? kActiveCaption : kInactiveCaption;
  const Colour text = active ? kActiveCaptionText : kInactiveCaptionText;
  painter.Fill(bar, back);
  painter.HorizontalLine(bar.left, bar.right, bar.bottom, kBorderColour);
  Rect textRoom = bar;
  if (!systemBox.Empty()) {
    DrawSystemBox(painter, systemBox);
    // One more pixel skips the dividing line, so the text cannot overwrite it.
    textRoom.left = systemBox.right + 1;
  }
  if (!minimiseBox.Empty()) {
    DrawMinimiseBox(painter, minimiseBox);
    textRoom.right = minimiseBox.left - 1;
  }
  // Centred on the whole bar, as the desktop centres captions, but never over the boxes.
  painter.Within(textRoom).CentredText(bar, caption, text, back);
}

void DrawFrame(Surface& screen, const Window& window, Activity activity) {
  const Rect outer = window.Outer();
  const WindowStyle style = window.Style();
  ChromePainter painter(screen, screen.Bounds());
  painter.Outline(outer, kBorderColour);
  if (HasStyle(style, WindowStyle::Caption)) {
    DrawCaptionBar(screen, CaptionBar(outer, style), window.Caption(), activity,
                   SystemBox(outer, style), MinimiseBox(outer, style));
  }
}

}  // namespace lumora::frame
