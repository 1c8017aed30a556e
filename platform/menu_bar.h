// Menus on the screen: the layout and look of a window's menu bar and of open popups, and the
// tracking of an open menu by mouse and keyboard (the bar, nested popups, system menus).
#pragma once

#include <optional>
#include <vector>

#include "platform/desktop.h"
#include "platform/geometry.h"
#include "base/resource_types.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace lumora {

namespace menu {
inline constexpr int kBarIndent = 2;     // before the first title and after the right-aligned one
inline constexpr int kTitlePadding = 7;  // each side of a title's text
inline constexpr int kItemHeight = 16;
inline constexpr int kItemTextLeft = 14;  // room for a check mark, as popups of the time kept
inline constexpr int kItemTextRight = 14;
inline constexpr int kArrowRoom = 10;  // the arrow of an item that opens a nested popup
inline constexpr int kPopupBorder = 1;
inline constexpr Colour kBarColour = palette::White;
inline constexpr Colour kPopupColour = palette::White;
// The id of the Close item of a system menu; program ids are positive.
inline constexpr int kSystemClose = -1;

// The cell of bar title `index` of `menu` on the bar `bar` (screen pixels). The last popup
// stands right-aligned.
Rect TitleCell(const MenuResource& menu, Rect bar, int index);
// The title under (x, y), or -1.
int TitleAt(const MenuResource& menu, Rect bar, int x, int y);
// The bar of `window` with the title `selectedTitle` (or -1) shown selected.
void DrawMenuBar(Surface& screen, const Window& window, int selectedTitle);
}  // namespace menu

enum class MenuSource { Bar, WindowSystemMenu, DialogSystemMenu };
enum class NestedPopup { Keep, Open };

struct MenuOutcome {
  enum class Kind { None, Chosen, Cancelled };
  Kind kind = Kind::None;
  int id = 0;  // for Chosen: the item's command id, or menu::kSystemClose
};

class MenuTracker {
 public:
  bool Active() const { return source_.has_value(); }
  MenuSource Source() const { return *source_; }
  // The window whose bar or system menu is open, or null.
  Window* Owner() const { return owner_; }
  // The selected title of `window`'s bar, or -1.
  int SelectedTitle(const Window& window) const;
  int Depth() const { return static_cast<int>(levels_.size()); }
  Rect PopupRect(int level) const { return levels_[level].rect; }

  // Selects title `title` of `window`'s bar; opens its popup unless `popup` is Keep.
  void SelectTitle(Window& window, int title, NestedPopup popup);
  // Opens the one-item system menu under the system-menu box `box`; `owner` is null for a dialog.
  void OpenSystemMenu(Window* owner, MenuSource source, Rect box);
  void Cancel();
  // Highlights item `index` of open popup `level`, closing any deeper popup, and with Open
  // also opens the nested popup the item holds.
  void HighlightItem(int level, int index, NestedPopup nested);
  // Enter on the deepest popup: opens a nested popup or chooses an enabled item.
  MenuOutcome ChooseHighlighted();

  MenuOutcome MouseDown(int x, int y);
  void MouseMove(int x, int y);
  MenuOutcome MouseUp(int x, int y);
  MenuOutcome Key(const KeyPress& key);

  // The open popups, on top of everything else.
  void Draw(Surface& screen) const;

 private:
  struct Level {
    const std::vector<MenuItem>* items;
    Rect rect;  // screen pixels, border included
    int highlight = -1;
  };

  Rect Bar() const;
  bool Enabled(const MenuItem& item) const;
  void OpenPopup(const std::vector<MenuItem>& items, int x, int y, int highlight);
  void OpenNested(int level, int highlight);
  void MoveTitle(int step);
  void MoveHighlight(int step);
  int ItemAt(const Level& level, int x, int y) const;
  MenuOutcome Choose(const MenuItem& item);

  std::optional<MenuSource> source_;
  Window* owner_ = nullptr;
  int title_ = -1;
  std::vector<Level> levels_;
};

}  // namespace lumora
