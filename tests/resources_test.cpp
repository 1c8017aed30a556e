// Walks every menu and every dialog resource: ids, the help items and their dialogs, captions,
// and whether each text fits its rectangle when wrapped with the program's font.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "platform/dialog_box.h"
#include "platform/font.h"
#include "resources/dialogs.h"
#include "resources/embedded_files.h"
#include "resources/menus.h"

namespace lumora {
namespace {

void ForEachCommandItem(const std::vector<MenuItem>& items,
                        const std::function<void(const MenuItem&)>& visit) {
  for (const MenuItem& item : items) {
    if (item.IsPopup()) {
      ForEachCommandItem(item.items, visit);
    } else {
      visit(item);
    }
  }
}

TEST(ResourcesTest, EveryMenuOfTheProgramExists) {
  std::set<std::string> names;
  for (const MenuResource& menu : AllMenus()) names.insert(std::string(menu.name));
  const std::set<std::string> expected = {"menum", "menu0",  "menu1",  "menu2", "menu3",
                                          "menu4", "menu5",  "menu6",  "menu7", "menu8",
                                          "menu9", "menu_1", "menu_2", "menu_3"};
  EXPECT_EQ(names, expected);
}

TEST(ResourcesTest, IdsAreUniqueWithinAMenuAndHelpIsLastAndOpensADialog) {
  for (const MenuResource& menu : AllMenus()) {
    SCOPED_TRACE(std::string(menu.name));
    std::set<int> ids;
    ForEachCommandItem(menu.popups, [&](const MenuItem& item) {
      EXPECT_GT(item.id, 0) << item.text;
      EXPECT_TRUE(ids.insert(item.id).second) << "id " << item.id << " twice";
    });
    ASSERT_FALSE(menu.popups.empty());
    const MenuItem& help = menu.popups.back();
    EXPECT_EQ(help.text, "Help");
    ASSERT_TRUE(help.IsPopup());
    for (const MenuItem& item : help.items) {
      EXPECT_NE(DialogForCommand(item.id), nullptr) << "help item " << item.id;
    }
    // Outside "Help" only the About item opens a dialog.
    for (std::size_t i = 0; i + 1 < menu.popups.size(); ++i) {
      ForEachCommandItem(menu.popups[i].items, [&](const MenuItem& item) {
        if (item.id == 12) return;
        EXPECT_EQ(DialogForCommand(item.id), nullptr) << item.id << " outside Help";
      });
    }
  }
}

TEST(ResourcesTest, NumberToTestPopupsHoldThirtyFiveNumbersInRowsOfSeven) {
  for (std::string_view name : {"menu2", "menu9", "menu_2"}) {
    SCOPED_TRACE(std::string(name));
    const MenuItem& popup = MenuNamed(name).popups.front();
    EXPECT_EQ(popup.text, "Number to Test");
    ASSERT_EQ(popup.items.size(), 5u);
    int n = 1;
    for (const MenuItem& row : popup.items) {
      ASSERT_EQ(row.items.size(), 7u);
      for (const MenuItem& item : row.items) {
        EXPECT_EQ(item.id, 600 + n);
        const std::string text = (n == 8 || n == 9) ? "  " + std::to_string(n) : std::to_string(n);
        EXPECT_EQ(item.text, text);
        ++n;
      }
    }
  }
}

TEST(ResourcesTest, CommandsOpenTheDialogsWithTheirCaptions) {
  struct Case {
    int command;
    std::string_view dialog;
    std::string_view caption;
  };
  const Case cases[] = {
      {109, "DIALOG_1", "Frequency Analyses Help"},
      {110, "DIALOG_2", "Regression Analyses Help"},
      {111, "DIALOG_3", "Conjunction Analyses Help"},
      {112, "DIALOG_4", "'OVERDUE' Chart Analyses Help"},
      {113, "DIALOG_5", "Frequency Chart Help"},
      {1131, "DIALOG_5a", "Frequency Chart - Select Date Help"},
      {1132, "DIALOG_5b", "Frequency Chart Help"},
      {114, "DIALOG_6", "'PATTERNS' Analyses Help"},
      {115, "DIALOG_7", "Enter New or Change Old Data Help"},
      {1151, "DIALOG_7a", "Enter New or Change Old Data - Select Date Help"},
      {1152, "DIALOG_7b", "Enter New or Change Old Data Help"},
      {116, "DIALOG_8", "Archives and Trend Graph Help"},
      {1161, "DIALOG_8a", "Archives and Trend Graph - Select Date Help"},
      {1162, "DIALOG_8b", "Trend Graph Help"},
      {117, "DIALOG_9", "Skipping Habit Table Help"},
      {118, "DIALOG_0", "Random Number Generator Help"},
      {12, "About", "About "},
  };
  std::set<std::string_view> opened;
  for (const Case& c : cases) {
    const DialogResource* dialog = DialogForCommand(c.command);
    ASSERT_NE(dialog, nullptr) << c.command;
    EXPECT_EQ(dialog->name, c.dialog) << c.command;
    EXPECT_EQ(dialog->caption, c.caption) << c.command;
    opened.insert(dialog->name);
  }
  EXPECT_EQ(opened.size(), AllDialogs().size()) << "a dialog no command opens";
  EXPECT_EQ(DialogForCommand(119), nullptr);
  EXPECT_EQ(DialogForCommand(617), nullptr);
}

// Some rectangles reach a few units past the dialog's right edge; what counts is that every
// wrapped line ends inside both the rectangle and the dialog.
TEST(ResourcesTest, EveryTextFitsItsRectangleWhenWrapped) {
  const Font& font = Font::Default();
  for (const DialogResource& dialog : AllDialogs()) {
    for (const DialogItem& item : dialog.items) {
      if (item.kind == DialogItemKind::Frame || item.kind == DialogItemKind::Icon) continue;
      SCOPED_TRACE(std::string(dialog.name) + ": " + std::string(item.text));
      const int width = item.width * kDialogUnit;
      const int visibleWidth = std::min(item.width, dialog.width - item.x) * kDialogUnit;
      const int height = std::min(item.height, dialog.height - item.y) * kDialogUnit;
      const auto lines = WrapWords(item.text, width);
      ASSERT_FALSE(lines.empty());
      for (const auto& [begin, length] : lines) {
        const int lineWidth = font.TextWidth(item.text.substr(begin, length));
        // A centred line starts half its spare room in.
        const int end = item.kind == DialogItemKind::Text ? lineWidth : (width + lineWidth) / 2;
        EXPECT_LE(end, visibleWidth) << "line '" << item.text.substr(begin, length) << "'";
      }
      EXPECT_LE(static_cast<int>(lines.size()) * font.LineHeight(), height)
          << lines.size() << " lines in " << height << " pixels";
    }
  }
}

TEST(ResourcesTest, OkLiesInsideItsDialog) {
  for (const DialogResource& dialog : AllDialogs()) {
    SCOPED_TRACE(std::string(dialog.name));
    EXPECT_EQ(dialog.y, 14);
    EXPECT_LE(dialog.okX + kDialogOkWidth, dialog.width);
    EXPECT_LE(dialog.okY + kDialogOkHeight, dialog.height);
  }
}

TEST(ResourcesTest, AboutBoxShowsTheIconAndTheBuildsVersion) {
  const DialogResource& about = DialogNamed("About");
  bool icon = false, frame = false, version = false;
  for (const DialogItem& item : about.items) {
    icon = icon || (item.kind == DialogItemKind::Icon && item.text == "LU");
    frame = frame || item.kind == DialogItemKind::Frame;
    if (item.kind == DialogItemKind::VersionText) {
      version = true;
      EXPECT_NE(item.text.find(ProgramVersion()), std::string_view::npos) << item.text;
    }
  }
  EXPECT_TRUE(icon);
  EXPECT_TRUE(frame);
  EXPECT_TRUE(version);
}

}  // namespace
}  // namespace lumora
