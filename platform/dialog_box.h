// A modal dialog on the screen, built from a dialog description: its frame and caption bar with
// a system-menu box, texts wrapped by words inside their rectangles, frame, icon, version line
// and the "OK" button.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/geometry.h"
#include "platform/push_button.h"
#include "base/resource_types.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace lumora {

namespace dialog {
inline constexpr int kBorder = 4;  // a black line, two of face colour and a black line
inline constexpr std::string_view kOkCaption = "OK";
inline constexpr std::string_view kCancelCaption = "Cancel";
}  // namespace dialog

// A push button of a dialog: OK, and Cancel in a question.
enum class DialogButton { Ok, Cancel };

class DialogBox {
 public:
  // Placed relative to the client area of `owner`, which must outlive the dialog.
  DialogBox(Window& owner, const DialogResource& resource);

  Window& Owner() const { return *owner_; }
  Rect Outer() const { return outer_; }
  Rect Body() const { return body_; }  // the dialog's client area
  Rect OkButton() const { return ok_; }
  bool HasCancel() const { return hasCancel_; }
  Rect CancelButton() const { return cancel_; }  // empty without one
  Rect ButtonRect(DialogButton button) const { return button == DialogButton::Ok ? ok_ : cancel_; }
  // The button under screen pixel (x, y), if any.
  std::optional<DialogButton> ButtonAt(int x, int y) const;
  // OK holds the focus when the dialog opens; Tab moves it to Cancel and back.
  DialogButton Focused() const { return focused_; }
  void MoveFocus();
  Rect SystemBox() const;
  DialogView View() const;

  // `pressed` is the button held down, if any.
  void Draw(Surface& screen, std::optional<DialogButton> pressed) const;

 private:
  struct Item {
    DialogItemKind kind;
    Rect rect;  // screen pixels
    std::string text;
  };
  // One wrapped line of a text item, drawn with its cell's top left at (x, y).
  struct Line {
    int item;
    int x, y;
    std::size_t begin, length;
  };

  void Wrap(int itemIndex);

  Window* owner_;
  std::string caption_;
  Rect outer_;
  Rect body_;
  Rect ok_;
  bool hasCancel_ = false;
  Rect cancel_{};
  DialogButton focused_ = DialogButton::Ok;
  std::vector<Item> items_;
  std::vector<Line> lines_;
};

// Splits `text` into lines no wider than `width` pixels, breaking between words; a word wider
// than `width` stands alone on its line. Returns (begin, length) pairs.
std::vector<std::pair<std::size_t, std::size_t>> WrapWords(std::string_view text, int width);

// `text` made to wrap into at most `maxLines` lines of `width` pixels: a word wider than a line
// (a long file name) is broken where the line is full, and what does not fit is cut, the last
// line ending in "...".
std::string FitText(std::string_view text, int width, int maxLines);

}  // namespace lumora
