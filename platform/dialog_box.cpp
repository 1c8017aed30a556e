// Layout and drawing of modal dialogs.
#include "platform/dialog_box.h"

#include <algorithm>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/chrome.h"
#include "platform/font.h"
#include "platform/window_frame.h"

namespace lumora {

namespace {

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
      if (nextWord == std::string_view::npos) break;
      std::size_t nextEnd = text.find(' ', nextWord);
      if (nextEnd == std::string_view::npos) nextEnd = text.size();
      if (font.TextWidth(text.substr(start, nextEnd - start)) > width) break;
      end = nextEnd;
    }
    lines.emplace_back(start, end - start);
    start = text.find_first_not_of(' ', end);
  }
  return lines;
}

DialogBox::DialogBox(Window& owner, const DialogResource& resource)
    : owner_(&owner), caption_(resource.caption) {
  const Rect client = owner.ClientOnScreen();
  const int width = resource.width * kDialogUnit + 2 * dialog::kBorder;
  const int height = resource.height * kDialogUnit + 2 * dialog::kBorder + frame::kCaptionHeight;
  // The given place, moved only as far as needed to keep the whole dialog on the screen.
  const int left =
      std::clamp(client.left + resource.x * kDialogUnit, 0, std::max(0, kScreenWidth - width));
  const int top =
      std::clamp(client.top + resource.y * kDialogUnit, 0, std::max(0, kScreenHeight - height));
  outer_ = {left, top, left + width, top + height};
  body_ = {left + dialog::kBorder, top + dialog::kBorder + frame::kCaptionHeight,
           outer_.right - dialog::kBorder, outer_.bottom - dialog::kBorder};
  ok_ = FromUnits(body_, resource.okX, resource.okY, kDialogOkWidth, kDialogOkHeight);
  for (const DialogItem& item : resource.items) {
    items_.push_back({item.kind, FromUnits(body_, item.x, item.y, item.width, item.height),
                      std::string(item.text)});
    if (IsText(item.kind)) Wrap(static_cast<int>(items_.size()) - 1);
  }
}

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

Rect DialogBox::SystemBox() const {
  const Rect caption{outer_.left + dialog::kBorder, outer_.top + dialog::kBorder,
                     outer_.right - dialog::kBorder,
                     outer_.top + dialog::kBorder + frame::kCaptionHeight - 1};
  return {caption.left, caption.top, caption.left + frame::kCaptionBoxWidth - 1, caption.bottom};
}

DialogView DialogBox::View() const {
  DialogView view{caption_, {}};
  for (const Item& item : items_) {
    if (IsText(item.kind)) view.texts.push_back(item.text);
  }
  return view;
}

void DialogBox::Draw(Surface& screen, ButtonPress okPress) const {
  ChromePainter painter(screen, screen.Bounds());
  painter.Outline(outer_, chrome::kLine);
  const Rect inner{outer_.left + dialog::kBorder - 1, outer_.top + dialog::kBorder - 1,
                   outer_.right - dialog::kBorder + 1, outer_.bottom - dialog::kBorder + 1};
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
        Canvas canvas(screen, item.rect.left, item.rect.top, body_);
        canvas.DrawBitmap(0, 0, ResourceBitmap(item.text));
        break;
      }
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
  // The OK button holds the dialog's focus.
  DrawPushButton(screen, body_, ok_, dialog::kOkCaption, okPress, ButtonFocus::Focused);
}

}  // namespace lumora
