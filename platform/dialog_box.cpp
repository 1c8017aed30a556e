// Layout and drawing of modal dialogs.
#include "platform/dialog_box.h"

#include <algorithm>
#include <cassert>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/chrome.h"
#include "platform/font.h"
#include "platform/window_frame.h"

namespace lumora {

namespace {

// Turns a dialog description into screen rectangles and wrapped text lines once, in the
// constructor, and then only reads them back: Draw paints from them, ButtonAt tests points against
// them and View lists the texts. After construction only the focused button changes, through
// MoveFocus. Each stored line points to its item by index and to its text by byte offsets, so
// items_ must keep its order and texts once Wrap has run. WrapWords and FitText measure with the
// same default font, which must be installed first.
Rect FromUnits(Rect body, int x, int y, int width, int height) {
  const int left = body.left + x * kDialogUnit;
  const int top = body.top + y * kDialogUnit;
  return {left, top, left + width * kDialogUnit, top + height * kDialogUnit};
}

bool IsText(DialogItemKind kind) {
  return kind == DialogItemKind::Text || kind == DialogItemKind::CentredText ||
         kind == DialogItemKind::VersionText;
}

}  // namespace

// Works greedily on byte offsets, without copying text. For "ab cd ef", where "ab cd" fits and the
// whole does not, the result is (0, 5) and (6, 2). Empty or blank text gives no lines at all.
std::vector<std::pair<std::size_t, std::size_t>> WrapWords(std::string_view text, int width) {
  const Font& font = Font::Default();
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  std::size_t start = text.find_first_not_of(' ');
  while (start != std::string_view::npos) {
    // Extend the line word by word while it still fits.
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    while (end < text.size()) {
      const std::size_t nextWord = text.find_first_not_of(' ', end);
      // Only blanks are left, so end stays behind the last word and the line carries no trailing
      // spaces.
      if (nextWord == std::string_view::npos) break;
      std::size_t nextEnd = text.find(' ', nextWord);
      if (nextEnd == std::string_view::npos) nextEnd = text.size();
      // Measured from the start of the line, so the spaces between words count towards the width
      // as they stand in the text.
      if (font.TextWidth(text.substr(start, nextEnd - start)) > width) break;
      end = nextEnd;
    }
    lines.emplace_back(start, end - start);
    start = text.find_first_not_of(' ', end);
  }
  return lines;
}

// The result is meant to be wrapped again at the same width. Runs of spaces shrink to one even
// when nothing is cut. maxLines must be at least 1, because the last permitted line is looked up
// by index.
std::string FitText(std::string_view text, int width, int maxLines) {
  assert(maxLines >= 1);
  const Font& font = Font::Default();
  // Characters whose bytes start a UTF-8 sequence, so that a break never splits one.
  const auto charEnd = [&](std::string_view s, std::size_t at) {
    ++at;
    while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
    return at;
  };
  // The longest start of `word` that fits in `room` pixels, at least one character.
  const auto fitting = [&](std::string_view word, int room) {
    // One character is taken even if it is wider than the room; otherwise the loop that cuts up a
    // word would never end.
    std::size_t end = charEnd(word, 0);
    while (end < word.size()) {
      const std::size_t next = charEnd(word, end);
      if (font.TextWidth(word.substr(0, next)) > room) break;
      end = next;
    }
    return end;
  };

  // Breaks over-wide words into pieces that each fit a line.
  std::string broken;
  std::size_t start = text.find_first_not_of(' ');
  while (start != std::string_view::npos) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(start, end - start);
    while (!word.empty()) {
      // If three letters fit a line, "abcdefgh" becomes "abc def gh": the added spaces are what
      // lets WrapWords break there.
      const std::size_t piece = font.TextWidth(word) <= width ? word.size() : fitting(word, width);
      if (!broken.empty()) broken += ' ';
      broken += word.substr(0, piece);
      word.remove_prefix(piece);
    }
    start = text.find_first_not_of(' ', end);
  }

  const auto lines = WrapWords(broken, width);
  if (static_cast<int>(lines.size()) <= maxLines) return broken;
  constexpr std::string_view kCut = "...";
  // There are more than maxLines lines here, so the index is valid. The offsets refer to the
  // broken text, not to the one passed in.
  const auto [begin, length] = lines[maxLines - 1];
  std::string_view last = std::string_view(broken).substr(begin, length);
  // Shortened a character at a time until the mark fits after it.
  while (!last.empty() && font.TextWidth(std::string(last) + std::string(kCut)) > width) {
    // Steps back over continuation bytes to the lead byte, so a two-byte character goes in one
    // step.
    std::size_t end = last.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(last[end]) & 0xC0) == 0x80) --end;
    last = last.substr(0, end);
  }
  while (!last.empty() && last.back() == ' ') last.remove_suffix(1);
  // The mark follows the last word without a space, so a later wrap cannot part them. If even the
  // mark alone is too wide, the line is just the mark.
  return broken.substr(0, begin) + std::string(last) + std::string(kCut);
}

DialogBox::DialogBox(Window& owner, const DialogResource& resource)
    : owner_(&owner), caption_(resource.caption) {
  const Rect client = owner.ClientOnScreen();
  // The description gives the size of the body; the borders add 4 pixels on each side, and the
  // height also takes in the caption.
  const int width = resource.width * kDialogUnit + 2 * dialog::kBorder;
  const int height = resource.height * kDialogUnit + 2 * dialog::kBorder + frame::kCaptionHeight;
  // The given place, moved only as far as needed to keep the whole dialog on the screen.
  const int left =
      std::clamp(client.left + resource.x * kDialogUnit, 0, std::max(0, kScreenWidth - width));
  // On a screen 480 high, a dialog 100 high gets a top of at most 380. The inner max keeps the
  // upper bound from going below zero, which clamp does not allow; a dialog taller than the screen
  // starts at 0 and runs off the bottom.
  const int top =
      std::clamp(client.top + resource.y * kDialogUnit, 0, std::max(0, kScreenHeight - height));
  outer_ = {left, top, left + width, top + height};
  body_ = {left + dialog::kBorder, top + dialog::kBorder + frame::kCaptionHeight,
           outer_.right - dialog::kBorder, outer_.bottom - dialog::kBorder};
  ok_ = FromUnits(body_, resource.okX, resource.okY, kDialogOkWidth, kDialogOkHeight);
  if (resource.buttons == DialogButtons::OkCancel) {
    hasCancel_ = true;
    cancel_ = FromUnits(body_, resource.cancelX, resource.cancelY, kDialogOkWidth, kDialogOkHeight);
  }
  for (const DialogItem& item : resource.items) {
    // The text is copied, so the description need not outlive the dialog. The item has to be
    // stored before Wrap, which reads it back by index.
    items_.push_back({item.kind, FromUnits(body_, item.x, item.y, item.width, item.height),
                      std::string(item.text)});
    if (IsText(item.kind)) Wrap(static_cast<int>(items_.size()) - 1);
  }
}

// Lines are stacked kLineHeight apart from the top of the rectangle. Those that fall below its
// bottom are stored too, and Draw clips them.
void DialogBox::Wrap(int itemIndex) {
  const Item& item = items_[itemIndex];
  const Font& font = Font::Default();
  int y = item.rect.top;
  for (const auto& [begin, length] : WrapWords(item.text, item.rect.Width())) {
    int x = item.rect.left;
    if (item.kind != DialogItemKind::Text) {
      const int lineWidth = font.TextWidth(std::string_view(item.text).substr(begin, length));
      x += (item.rect.Width() - lineWidth) / 2;
    }
    lines_.push_back({itemIndex, x, y, begin, length});
    y += kLineHeight;
  }
}

// OK is tested first, so it wins where the two rectangles overlap.
std::optional<DialogButton> DialogBox::ButtonAt(int x, int y) const {
  if (ok_.Contains(x, y)) return DialogButton::Ok;
  if (hasCancel_ && cancel_.Contains(x, y)) return DialogButton::Cancel;
  return std::nullopt;
}

// Without a Cancel button the focus stays on OK, so it never names a button that is not there.
void DialogBox::MoveFocus() {
  if (hasCancel_) focused_ = focused_ == DialogButton::Ok ? DialogButton::Cancel : DialogButton::Ok;
}

// The bottom lies one pixel row above the body. Draw takes the left, top and bottom of the whole
// caption bar from this box, so a change here moves the bar too.
Rect DialogBox::SystemBox() const {
  const Rect caption{outer_.left + dialog::kBorder, outer_.top + dialog::kBorder,
                     outer_.right - dialog::kBorder,
                     outer_.top + dialog::kBorder + frame::kCaptionHeight - 1};
  return {caption.left, caption.top, caption.left + frame::kCaptionBoxWidth - 1, caption.bottom};
}

// Texts come whole, before wrapping, and in item order; frames and icons are left out.
DialogView DialogBox::View() const {
  DialogView view{caption_, {}};
  for (const Item& item : items_) {
    if (IsText(item.kind)) view.texts.push_back(item.text);
  }
  return view;
}

void DialogBox::Draw(Surface& screen, std::optional<DialogButton> pressed) const {
  ChromePainter painter(screen, screen.Bounds());
  painter.Outline(outer_, chrome::kLine);
  // With a border of 4 this is the outer rectangle shrunk by 3, so its line runs just outside the
  // body.
  const Rect inner{outer_.left + dialog::kBorder - 1, outer_.top + dialog::kBorder - 1,
                   outer_.right - dialog::kBorder + 1, outer_.bottom - dialog::kBorder + 1};
  // Has to come before the inner outline, which it would otherwise paint over.
  painter.Fill({outer_.left + 1, outer_.top + 1, outer_.right - 1, outer_.bottom - 1},
               chrome::kFace);
  painter.Outline(inner, chrome::kLine);

  const Rect box = SystemBox();
  const Rect bar{box.left, box.top, body_.right, box.bottom};
  frame::DrawCaptionBar(screen, bar, caption_, frame::Activity::Active, box, {});
  painter.Fill(body_, chrome::kFace);

  ChromePainter inBody = painter.Within(body_);
  for (const Item& item : items_) {
    switch (item.kind) {
      case DialogItemKind::Frame:
        inBody.Outline(item.rect, chrome::kLine);
        break;
      case DialogItemKind::Icon: {
        // Only the item's top left is used to place the picture, and the body is passed as the
        // limit, not the item's rectangle. For an icon, the item's text names the bitmap.
        Canvas canvas(screen, item.rect.left, item.rect.top, body_);
        canvas.DrawBitmap(0, 0, ResourceBitmap(item.text));
        break;
      }
      // Text items are painted from lines_ after this loop, so they lie over frames and icons.
      default:
        break;
    }
  }
  for (const Line& line : lines_) {
    const Item& item = items_[line.item];
    // A text never shows outside its own rectangle, however long its words.
    inBody.Within(item.rect).Text(line.x, line.y,
                                  std::string_view(item.text).substr(line.begin, line.length),
                                  chrome::kLine, chrome::kFace);
  }
  // With no button held, pressed is empty and equals neither button, so both are drawn up.
  const auto draw = [&](DialogButton button, std::string_view caption) {
    DrawPushButton(screen, body_, ButtonRect(button), caption,
                   pressed == button ? ButtonPress::Down : ButtonPress::Up,
                   focused_ == button ? ButtonFocus::Focused : ButtonFocus::None);
  };
  draw(DialogButton::Ok, dialog::kOkCaption);
  if (hasCancel_) draw(DialogButton::Cancel, dialog::kCancelCaption);
}

}  // namespace lumora
