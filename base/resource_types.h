// Menus, dialogs and pictures described as data; the program's own descriptions live in resources/.
#pragma once

#include <string_view>
#include <vector>

namespace lumora {

// An item with a command id, or (id 0 and items) a popup holding further items.
struct MenuItem {
  std::string_view text;
  int id = 0;
  std::vector<MenuItem> items;
  bool IsPopup() const { return !items.empty(); }
};

// A menu bar of popups. The last popup ("Help") stands right-aligned on the bar.
struct MenuResource {
  std::string_view name;
  std::vector<MenuItem> popups;
};

enum class DialogItemKind { Text, CentredText, Frame, Icon, VersionText };

// Position and size in dialog units (1 unit = 2 pixels each way), relative to the dialog's
// client area. Texts wrap inside their rectangles.
struct DialogItem {
  DialogItemKind kind = DialogItemKind::Text;
  int x = 0, y = 0, width = 0, height = 0;
  std::string_view text;  // Text and CentredText; Icon names its bitmap
};

enum class DialogButtons { Ok, OkCancel };

// A modal dialog with a caption, a system menu, its items and an "OK" button (id 1, 40 x 18
// units), and for a question a "Cancel" button (id 2) of the same size. Its position is
// relative to the owner's client area.
struct DialogResource {
  std::string_view name;
  std::string_view caption;
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<DialogItem> items;
  int okX = 0, okY = 0;
  DialogButtons buttons = DialogButtons::Ok;
  int cancelX = 0, cancelY = 0;
};

// A 16-colour picture in its text form (resources/bitmaps/README.md) with its resource name
// ("BITMAP_1", "LU"), as the program hands it to the platform at start.
struct BitmapText {
  std::string_view name;
  std::string_view text;
};

inline constexpr int kDialogUnit = 2;  // pixels per dialog unit, each way
inline constexpr int kDialogOkId = 1;
inline constexpr int kDialogCancelId = 2;
inline constexpr int kDialogOkWidth = 40;
inline constexpr int kDialogOkHeight = 18;

}  // namespace lumora
