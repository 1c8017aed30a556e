// Menu bar layout and drawing, popup layout and drawing, and menu tracking.
#include "platform/menu_bar.h"

#include <algorithm>
#include <cassert>

#include "platform/chrome.h"
#include "platform/font.h"
#include "platform/window_frame.h"

namespace lumora {

namespace menu {

namespace {

int TitleWidth(const MenuItem& popup) {
  return Font::Default().TextWidth(popup.text) + 2 * kTitlePadding;
}

// Static because MenuTracker keeps a pointer to the list for as long as the popup is open; a local
// list would be gone by then.
const std::vector<MenuItem>& SystemMenuItems() {
  static const std::vector<MenuItem> items{{"Close", kSystemClose, {}}};
  return items;
}

}  // namespace

Rect TitleCell(const MenuResource& menu, Rect bar, int index) {
  const int count = static_cast<int>(menu.popups.size());
  assert(index >= 0 && index < count);
  int left = bar.left + kBarIndent;
  for (int i = 0; i < index; ++i) left += TitleWidth(menu.popups[i]);
  const int width = TitleWidth(menu.popups[index]);
  // The last title is pushed to the right end of the bar: with a bar from 0 to 300, an indent of 5
  // and a title 40 wide it starts at 255. On a bar too narrow for that, std::max keeps it after
  // the title before it instead of on top of it. A sole title counts as the last one and moves
  // right too.
  if (index == count - 1) left = std::max(left, bar.right - kBarIndent - width);
  return {left, bar.top, left + width, bar.bottom};
}

// Tests the same cells that DrawMenuBar() paints, so the mouse and the picture agree. The gap
// before the last title belongs to no title and gives -1.
int TitleAt(const MenuResource& menu, Rect bar, int x, int y) {
  if (!bar.Contains(x, y)) return -1;
  for (int i = 0; i < static_cast<int>(menu.popups.size()); ++i) {
    if (TitleCell(menu, bar, i).Contains(x, y)) return i;
  }
  return -1;
}

void DrawMenuBar(Surface& screen, const Window& window, int selectedTitle) {
  const MenuResource* menu = window.Menu();
  if (menu == nullptr) return;
  const Rect bar = frame::MenuBar(window.Outer(), window.Style(), true);
  // The clip is one row taller than the bar, because the line under it is drawn at bar.bottom,
  // which is just outside the exclusive rectangle.
  ChromePainter painter =
      ChromePainter(screen, window.Outer()).Within({bar.left, bar.top, bar.right, bar.bottom + 1});
  painter.Fill(bar, kBarColour);
  painter.HorizontalLine(bar.left, bar.right, bar.bottom, chrome::kLine);
  for (int i = 0; i < static_cast<int>(menu->popups.size()); ++i) {
    const Rect cell = TitleCell(*menu, bar, i);
    const bool selected = i == selectedTitle;
    const Colour back = selected ? chrome::kSelection : kBarColour;
    const Colour text = selected ? chrome::kSelectionText : chrome::kLine;
    painter.Fill(cell, back);
    // Clipped to the cell, so a title cannot paint over its neighbour.
    painter.Within(cell).Text(cell.left + kTitlePadding,
                              cell.top + (cell.Height() - kLineHeight) / 2, menu->popups[i].text,
                              text, back);
  }
}

}  // namespace menu

using namespace menu;

namespace {

Rect LayOutPopup(const std::vector<MenuItem>& items, int x, int y) {
  int textWidth = 0;
  bool nested = false;
  for (const MenuItem& item : items) {
    textWidth = std::max(textWidth, Font::Default().TextWidth(item.text));
    // One item with a nested popup is enough to widen the whole popup, so that the arrow has room
    // beside the longest text.
    nested = nested || item.IsPopup();
  }
  const int width =
      2 * kPopupBorder + kItemTextLeft + textWidth + kItemTextRight + (nested ? kArrowRoom : 0);
  const int height = 2 * kPopupBorder + static_cast<int>(items.size()) * kItemHeight;
  // Kept on the screen: moved left or up where it would run off.
  x = std::max(0, std::min(x, kScreenWidth - width));
  // On a screen 480 high, a popup 100 high asked for at y = 450 moves up to 380. If the popup is
  // taller than the screen, the outer std::max wins: it starts at 0 and its lower end runs off.
  y = std::max(0, std::min(y, kScreenHeight - height));
  return {x, y, x + width, y + height};
}

// Drawing and hit testing both use these rows. They leave out the popup's border, so a point on
// the border is in the popup but on no item.
Rect ItemRect(Rect popup, int index) {
  const int top = popup.top + kPopupBorder + index * kItemHeight;
  return {popup.left + kPopupBorder, top, popup.right - kPopupBorder, top + kItemHeight};
}

void DrawArrow(ChromePainter& painter, Rect item, Colour colour) {
  const int left = item.right - kArrowRoom / 2 - 3;
  const int middle = item.top + kItemHeight / 2;
  // Each column is shorter by a pixel at both ends, with spans of 7, 5, 3 and 1, which makes a
  // triangle pointing right.
  for (int column = 0; column < 4; ++column) {
    painter.VerticalLine(left + column, middle - 3 + column, middle + 4 - column, colour);
  }
}

}  // namespace

int MenuTracker::SelectedTitle(const Window& window) const {
  return source_ == MenuSource::Bar && owner_ == &window ? title_ : -1;
}

Rect MenuTracker::Bar() const {
  assert(owner_ != nullptr);
  return frame::MenuBar(owner_->Outer(), owner_->Style(), true);
}

// Just the bar's items ask the owner whether they are grayed. Items of a system menu skip it, so
// `owner_` is not read for them. An item that opens a popup counts as enabled, whatever its nested
// items are.
bool MenuTracker::Enabled(const MenuItem& item) const {
  if (item.IsPopup()) return true;
  if (source_ != MenuSource::Bar) return true;
  return owner_->MenuItemEnabled(item.id);
}

// Drops any open popups, then opens the title's own popup or, with NestedPopup::Keep, leaves just
// the title selected.
void MenuTracker::SelectTitle(Window& window, int title, NestedPopup popup) {
  const MenuResource* bar = window.Menu();
  assert(bar != nullptr && title >= 0 && title < static_cast<int>(bar->popups.size()));
  source_ = MenuSource::Bar;
  // Must be set before Bar() is called below, which reads the window's frame through it.
  owner_ = &window;
  title_ = title;
  levels_.clear();
  if (popup == NestedPopup::Open) {
    const Rect cell = TitleCell(*bar, Bar(), title);
    OpenPopup(bar->popups[title].items, cell.left, cell.bottom, -1);
  }
}

void MenuTracker::OpenSystemMenu(Window* owner, MenuSource source, Rect box) {
  assert(source != MenuSource::Bar);
  source_ = source;
  owner_ = owner;
  title_ = -1;
  levels_.clear();
  OpenPopup(SystemMenuItems(), box.left, box.bottom + 1, -1);
}

void MenuTracker::Cancel() {
  source_.reset();
  owner_ = nullptr;
  title_ = -1;
  levels_.clear();
}

// The level keeps a pointer to `items`, not a copy, so the list must stay alive and unchanged
// while the popup is open. A highlight of -1 means that no item is highlighted.
void MenuTracker::OpenPopup(const std::vector<MenuItem>& items, int x, int y, int highlight) {
  levels_.push_back({&items, LayOutPopup(items, x, y), highlight});
}

// Replaces whatever is open below `level` with the popup of its highlighted item, so the caller
// must make sure that there is a highlight and that it is a popup.
void MenuTracker::OpenNested(int level, int highlight) {
  const Level& parent = levels_[level];
  const MenuItem& item = (*parent.items)[parent.highlight];
  assert(item.IsPopup());
  const Rect anchor = ItemRect(parent.rect, parent.highlight);
  // Raised by the border so that the first nested item lines up with the row it came from.
  const Rect wanted = LayOutPopup(item.items, parent.rect.right, anchor.top - kPopupBorder);
  levels_.resize(level + 1);
  // LayOutPopup() moves a popup left when it would run off the screen, so a smaller left than
  // asked for means it did not fit. On a screen 640 wide, a popup 100 wide beside a parent ending
  // at 600 is moved to 540 and would cover the parent.
  if (wanted.left < parent.rect.right) {
    // No room on the right of the screen: the nested popup opens to the left instead.
    const Rect left = LayOutPopup(item.items, parent.rect.left - wanted.Width(), wanted.top);
    levels_.push_back({&item.items, left, highlight});
  } else {
    levels_.push_back({&item.items, wanted, highlight});
  }
}

void MenuTracker::HighlightItem(int level, int index, NestedPopup nested) {
  assert(level >= 0 && level < Depth());
  assert(index >= 0 && index < static_cast<int>(levels_[level].items->size()));
  // Moving the mouse within an item whose popup is already open must change nothing; otherwise
  // each small move would close the deeper popups and lose their highlights.
  const bool alreadyOpen = levels_[level].highlight == index && Depth() > level + 1;
  if (alreadyOpen) return;
  levels_.resize(level + 1);
  levels_[level].highlight = index;
  if (nested == NestedPopup::Open && (*levels_[level].items)[index].IsPopup()) {
    OpenNested(level, -1);
  }
}

MenuOutcome MenuTracker::Choose(const MenuItem& item) {
  // Enabled() depends on the source and owner that Cancel() clears, so it has to be asked first.
  // Choosing a grayed item or one with a nested popup does nothing and leaves the menu open.
  if (item.IsPopup() || !Enabled(item)) return {};
  const int id = item.id;
  Cancel();
  return {MenuOutcome::Kind::Chosen, id};
}

MenuOutcome MenuTracker::ChooseHighlighted() {
  if (levels_.empty()) return {};
  Level& deepest = levels_.back();
  if (deepest.highlight < 0) return {};
  const MenuItem& item = (*deepest.items)[deepest.highlight];
  if (item.IsPopup()) {
    // Opened from the keyboard, a nested popup starts with its first item highlighted, so the
    // arrows have a place to start from; the mouse opens it with none.
    OpenNested(Depth() - 1, 0);
    return {};
  }
  return Choose(item);
}

int MenuTracker::ItemAt(const Level& level, int x, int y) const {
  for (int i = 0; i < static_cast<int>(level.items->size()); ++i) {
    if (ItemRect(level.rect, i).Contains(x, y)) return i;
  }
  return -1;
}

void MenuTracker::MoveTitle(int step) {
  const int count = static_cast<int>(owner_->Menu()->popups.size());
  // Adding `count` keeps the remainder from going negative: with four titles, one step left of
  // title 0 is (0 - 1 + 4) % 4 = 3.
  const int title = (title_ + step + count) % count;
  // Read before SelectTitle(), which clears the levels. An open popup is thus followed by the next
  // title's popup, and a bare title by a bare title.
  const bool popupOpen = !levels_.empty();
  SelectTitle(*owner_, title, popupOpen ? NestedPopup::Open : NestedPopup::Keep);
  if (popupOpen && !levels_.front().items->empty()) levels_.front().highlight = 0;
}

void MenuTracker::MoveHighlight(int step) {
  Level& deepest = levels_.back();
  const int count = static_cast<int>(deepest.items->size());
  // An empty popup has nothing to highlight, and the remainder below would divide by zero.
  if (count == 0) return;
  // Grayed items are highlighted too, as the desktops of the time did; they cannot be chosen.
  if (deepest.highlight < 0) {
    // With nothing highlighted yet, Down starts at the first item and Up at the last.
    deepest.highlight = step > 0 ? 0 : count - 1;
  } else {
    deepest.highlight = (deepest.highlight + step + count) % count;
  }
}

MenuOutcome MenuTracker::MouseDown(int x, int y) {
  if (!Active()) return {};
  if (source_ == MenuSource::Bar) {
    const int title = TitleAt(*owner_->Menu(), Bar(), x, y);
    if (title >= 0) {
      // A second click on the open title closes the menu, as a first click opened it.
      if (title == title_ && !levels_.empty()) {
        Cancel();
        return {MenuOutcome::Kind::Cancelled, 0};
      }
      SelectTitle(*owner_, title, NestedPopup::Open);
      return {};
    }
  }
  // Searched from the deepest popup outwards, because a nested popup is drawn over its parents and
  // may overlap them.
  for (int level = Depth() - 1; level >= 0; --level) {
    if (!levels_[level].rect.Contains(x, y)) continue;
    const int item = ItemAt(levels_[level], x, y);
    // A press just highlights the item and opens its nested popup; the choice is made by
    // MouseUp().
    if (item >= 0) HighlightItem(level, item, NestedPopup::Open);
    return {};
  }
  Cancel();
  return {MenuOutcome::Kind::Cancelled, 0};
}

void MenuTracker::MouseMove(int x, int y) {
  if (!Active()) return;
  // Passing over another title switches to it just when a popup is open. With a bare title
  // selected, the mouse moves over the bar without changing the selection.
  if (source_ == MenuSource::Bar && !levels_.empty()) {
    const int title = TitleAt(*owner_->Menu(), Bar(), x, y);
    if (title >= 0 && title != title_) {
      SelectTitle(*owner_, title, NestedPopup::Open);
      return;
    }
  }
  for (int level = Depth() - 1; level >= 0; --level) {
    if (!levels_[level].rect.Contains(x, y)) continue;
    const int item = ItemAt(levels_[level], x, y);
    if (item >= 0) HighlightItem(level, item, NestedPopup::Open);
    return;
  }
}

// A release outside the popups does nothing, so the popup opened by pressing a title stays open
// when the button is let go there.
MenuOutcome MenuTracker::MouseUp(int x, int y) {
  if (!Active()) return {};
  for (int level = Depth() - 1; level >= 0; --level) {
    if (!levels_[level].rect.Contains(x, y)) continue;
    const int item = ItemAt(levels_[level], x, y);
    if (item >= 0) return Choose((*levels_[level].items)[item]);
    return {};
  }
  return {};
}

MenuOutcome MenuTracker::Key(const KeyPress& key) {
  if (!Active()) return {};
  const bool onBar = source_ == MenuSource::Bar;
  // These keys end the whole menu at any depth, unlike Escape, which goes back one step at a time.
  if (key.key == Key::F10 || key.key == Key::Alt) {
    Cancel();
    return {MenuOutcome::Kind::Cancelled, 0};
  }
  if (levels_.empty()) {
    // Only the bar is selected: arrows move along it, Down or Enter opens the popup.
    switch (key.key) {
      case Key::Left:
        MoveTitle(-1);
        break;
      case Key::Right:
        MoveTitle(+1);
        break;
      case Key::Down:
      case Key::Up:
      case Key::Enter:
        SelectTitle(*owner_, title_, NestedPopup::Open);
        // The popup has just opened with no highlight, so a step of -1 lands on the last item for
        // Up, and +1 on the first for Down and Enter.
        MoveHighlight(key.key == Key::Up ? -1 : +1);
        break;
      case Key::Escape:
        Cancel();
        return {MenuOutcome::Kind::Cancelled, 0};
      default:
        break;
    }
    return {};
  }
  Level& deepest = levels_.back();
  switch (key.key) {
    case Key::Up:
      MoveHighlight(-1);
      break;
    case Key::Down:
      MoveHighlight(+1);
      break;
    case Key::Enter:
      return ChooseHighlighted();
    case Key::Right:
      if (deepest.highlight >= 0 && (*deepest.items)[deepest.highlight].IsPopup()) {
        // Right goes into a nested popup if the highlighted item has one; otherwise it moves on to
        // the next title. A system menu has no neighbours, so there it does nothing.
        OpenNested(Depth() - 1, 0);
      } else if (onBar) {
        MoveTitle(+1);
      }
      break;
    case Key::Left:
      if (Depth() > 1) {
        // Closes just the deepest popup. Its parent keeps its highlight, so the selection returns
        // to the item that opened it.
        levels_.pop_back();
      } else if (onBar) {
        MoveTitle(-1);
      }
      break;
    case Key::Escape:
      levels_.pop_back();
      // After its last popup closes, a bar menu still has its title selected, and a second Escape
      // ends it. A system menu has nothing left to show, so it ends at once.
      if (levels_.empty() && !onBar) {
        Cancel();
        return {MenuOutcome::Kind::Cancelled, 0};
      }
      break;
    default:
      break;
  }
  return {};
}

void MenuTracker::Draw(Surface& screen) const {
  ChromePainter painter(screen, screen.Bounds());
  // Levels run from the outermost popup to the deepest, so a nested popup is painted over its
  // parent where they overlap.
  for (const Level& level : levels_) {
    painter.Fill(level.rect, kPopupColour);
    painter.Outline(level.rect, chrome::kLine);
    for (int i = 0; i < static_cast<int>(level.items->size()); ++i) {
      const MenuItem& item = (*level.items)[i];
      const Rect cell = ItemRect(level.rect, i);
      const bool selected = i == level.highlight;
      const Colour back = selected ? chrome::kSelection : kPopupColour;
      Colour text = selected ? chrome::kSelectionText : chrome::kLine;
      // Set after the selection colours, so a grayed item still looks grayed while it is
      // highlighted.
      if (!Enabled(item)) text = chrome::kGrayedText;
      painter.Fill(cell, back);
      ChromePainter inCell = painter.Within(cell);
      inCell.Text(cell.left + kItemTextLeft, cell.top + (kItemHeight - kLineHeight) / 2, item.text,
                  text, back);
      if (item.IsPopup()) DrawArrow(inCell, cell, text);
    }
  }
}

}  // namespace lumora
