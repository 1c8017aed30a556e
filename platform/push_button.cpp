// Drawing of push buttons in the raised style of the desktops of the early nineties.
#include "platform/push_button.h"

#include "platform/chrome.h"
#include "platform/font.h"

namespace lumora {

namespace {
constexpr int kBevelDepth = 2;  // lit and shaded edges of a raised button
constexpr int kPressShift = 1;  // a pressed caption moves right and down by this much
constexpr int kFocusGap = 1;    // between the caption and its focus mark
}  // namespace

void DrawPushButton(Surface& screen, Rect clip, Rect rect, std::string_view caption,
                    ButtonPress press, ButtonFocus focus) {
  if (rect.Width() < 2 || rect.Height() < 2) return;
  ChromePainter painter = ChromePainter(screen, clip).Within(rect);

  // A black outline whose corner pixels are left out gives the rounded corners of the time.
  const Rect face{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  painter.HorizontalLine(rect.left + 1, rect.right - 1, rect.top, chrome::kLine);
  painter.HorizontalLine(rect.left + 1, rect.right - 1, rect.bottom - 1, chrome::kLine);
  painter.VerticalLine(rect.left, rect.top + 1, rect.bottom - 1, chrome::kLine);
  painter.VerticalLine(rect.right - 1, rect.top + 1, rect.bottom - 1, chrome::kLine);
  painter.Fill(face, chrome::kFace);

  Rect captionCell = face;
  if (press == ButtonPress::Down) {
    // Pressed: a shadow along the top and left, and the caption pushed in.
    painter.HorizontalLine(face.left, face.right, face.top, chrome::kShadow);
    painter.VerticalLine(face.left, face.top, face.bottom, chrome::kShadow);
    captionCell = captionCell.Offset(kPressShift, kPressShift);
  } else {
    painter.Bevel(face, kBevelDepth, chrome::kHighlight, chrome::kShadow);
  }

  const Rect inside{face.left + kBevelDepth, face.top + kBevelDepth, face.right - kBevelDepth,
                    face.bottom - kBevelDepth};
  const Rect text =
      painter.Within(inside).CentredText(captionCell, caption, chrome::kLine, chrome::kFace);
  if (focus == ButtonFocus::Focused) {
    const Rect mark{text.left - kFocusGap - 1, text.top, text.right + kFocusGap + 1, text.bottom};
    painter.Within(inside).DottedOutline(mark.Intersect(inside), chrome::kLine);
  }
}

}  // namespace lumora
