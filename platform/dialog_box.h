// A modal dialog on the screen, built from a dialog description: its frame and caption bar with
// a system-menu box, texts wrapped by words inside their rectangles, frame, icon, version line
// and the "OK" button.
#pragma once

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
}  // namespace dialog

class DialogBox {
 public:
  // Placed relative to the client area of `owner`, which must outlive the dialog.
  DialogBox(Window& owner, const DialogResource& resource);

  Window& Owner() const { return *owner_; }
  Rect Outer() const { return outer_; }
  Rect Body() const { return body_; }  // the dialog's client area
  Rect OkButton() const { return ok_; }
  Rect SystemBox() const;
  DialogView View() const;

  void Draw(Surface& screen, ButtonPress okPress) const;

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
  std::vector<Item> items_;
  std::vector<Line> lines_;
};

// Splits `text` into lines no wider than `width` pixels, breaking between words; a word wider
// than `width` stands alone on its line. Returns (begin, length) pairs.
std::vector<std::pair<std::size_t, std::size_t>> WrapWords(std::string_view text, int width);

}  // namespace lumora
