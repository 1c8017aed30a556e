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

// Goes down through nested popups and hands only the leaves to visit, in menu order. A popup is
// never visited itself, so its own id takes no part in the checks built on this walk. In a number
// popup, whose five rows are popups in turn, visit gets the thirty-five numbers and not the rows.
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
  // Both sides are sorted sets, so the order in which AllMenus lists the menus does not matter,
  // while a missing name and an extra one both fail.
  EXPECT_EQ(names, expected);
}

TEST(ResourcesTest, IdsAreUniqueWithinAMenuAndHelpIsLastAndOpensADialog) {
  for (const MenuResource& menu : AllMenus()) {
    SCOPED_TRACE(std::string(menu.name));
    // The set starts anew for each menu, because the same id may stand in different menus: 109 is
    // in both menum and menu1.
    std::set<int> ids;
    ForEachCommandItem(menu.popups, [&](const MenuItem& item) {
      EXPECT_GT(item.id, 0) << item.text;
      // insert returns false in second when the id is already in the set, so one call both records
      // the id and detects a duplicate.
      EXPECT_TRUE(ids.insert(item.id).second) << "id " << item.id << " twice";
    });
    // back() on an empty vector is undefined, so the test has to stop here instead of going on
    // after a failure.
    ASSERT_FALSE(menu.popups.empty());
    const MenuItem& help = menu.popups.back();
    EXPECT_EQ(help.text, "Help");
    ASSERT_TRUE(help.IsPopup());
    for (const MenuItem& item : help.items) {
      EXPECT_NE(DialogForCommand(item.id), nullptr) << "help item " << item.id;
    }
    // Outside "Help" only the About item opens a dialog.
    for (std::size_t i = 0; i + 1 < menu.popups.size(); ++i) {
      // The bound i + 1 < size() leaves out the last popup, Help, which was checked above. The
      // walk also goes down into the number rows, so the ids 601 to 635 must not open a dialog
      // either.
      ForEachCommandItem(menu.popups[i].items, [&](const MenuItem& item) {
        // This return leaves only the lambda for this one item; the walk goes on with the next.
        if (item.id == 12) return;
        EXPECT_EQ(DialogForCommand(item.id), nullptr) << item.id << " outside Help";
      });
    }
  }
}

// A menu bar written out: popups in order, each with its items as "id text"; the number popup,
// walked item by item below, stands as its title alone.
std::string Outline(const MenuResource& menu) {
  // For menu1 the result is "<Help>[109 Frequency Analyzer Help]". With the whole bar in one
  // string, a single comparison catches an item that is missing, moved or reworded.
  std::string text;
  for (const MenuItem& popup : menu.popups) {
    text += "<" + std::string(popup.text) + ">";
    if (popup.text == "Number to Test") continue;
    for (const MenuItem& item : popup.items) {
      text += "[" + std::to_string(item.id) + " " + std::string(item.text) + "]";
    }
  }
  return text;
}

TEST(ResourcesTest, EveryMenuHoldsItsItemsInOrderWithTheirExactTexts) {
  // Shared by menu5 and menu8. Of the three spaces before 100, one is the separator Outline puts
  // after the id and two belong to the item's text; 1000 has the separator alone.
  const std::string goBackForward =
      "<Go Back>[301   100 Draws][302   200 Draws][303   500 Draws][304 1000 Draws]"
      "<Go Forward>[401   100 Draws][402   200 Draws][403   500 Draws][404 1000 Draws]";
  const std::pair<std::string_view, std::string> cases[] = {
      {"menum",
       "<About>[12 About Lumora 'Vantle 5' Lottery Analyzer]<Help>[109 Frequency Analyzer Help]"
       "[110 Regression Analyzer Help][111 Conjunction Analyzer Help][112 'OVERDUE' Chart Help]"
       "[113 Frequency Chart Help][114 'Patterns' Help][117 Skipping Habit Table Help]"
       "[116 Archives and Trend Graph Help][115 Enter New or Change Old Data Help]"
       "[118 Random Generator Help]"},
      {"menu1", "<Help>[109 Frequency Analyzer Help]"},
      {"menu2", "<Number to Test><Help>[110 Regression Analyzer Help]"},
      {"menu3", "<Help>[111 Conjunction Analyzer Help]"},
      {"menu4", "<Help>[112 'OVERDUE' Chart Help]"},
      {"menu5", goBackForward + "<Help>[1131 Frequency Chart - Select Date Help]"},
      {"menu6", "<Help>[114 Patterns Help]"},
      {"menu7", "<Help>[1151 Entering New or Changing Old Data Help]"},
      {"menu8", goBackForward + "<Help>[1161 Archives and Trend Graph - Select Date Help]"},
      {"menu9",
       "<Number to Test><Time-Period>[101 Past Year - 260 Draws][102 Past 6 Months - 130 Draws]"
       "[103 Past 3 Months - 65 Draws][104 Past 6 Weeks - 30 Draws]"
       "[105 Past 3 Weeks - 15 Draws][106 Since October 11, 1991]"
       "<Help>[117 Skipping Habit Table Help]"},
      {"menu0", "<Help>[118 Random Number Generator Help]"},
      {"menu_1", "<Help>[1132 Frequency Chart Help]"},
      {"menu_2", "<Number to Test><Help>[1162 Trend Graph Help]"},
      {"menu_3", "<Help>[1152 Enter New or Change Old Data Help]"},
  };
  for (const auto& [name, outline] : cases) {
    EXPECT_EQ(Outline(MenuNamed(name)), outline) << name;
  }
}

TEST(ResourcesTest, NumberToTestPopupsHoldThirtyFiveNumbersInRowsOfSeven) {
  for (std::string_view name : {"menu2", "menu9", "menu_2"}) {
    SCOPED_TRACE(std::string(name));
    const MenuItem& popup = MenuNamed(name).popups.front();
    EXPECT_EQ(popup.text, "Number to Test");
    // Five rows of seven make the thirty-five numbers. Both sizes are asserted because the index
    // into rowTitles below relies on them.
    ASSERT_EQ(popup.items.size(), 5u);
    const std::string_view rowTitles[] = {
        "   1    2    3    4    5    6    7", "   8    9  10  11  12  13  14",
        " 15  16  17  18  19  20  21", " 22  23  24  25  26  27  28",
        " 29  30  31  32  33  34  35"};
    // Counts on across the rows and is not reset, so it is the number the next item must stand
    // for.
    int n = 1;
    for (const MenuItem& row : popup.items) {
      // At the start of a row n is 1, 8, 15, 22 or 29, which gives the title indexes 0 to 4.
      EXPECT_EQ(row.text, rowTitles[(n - 1) / 7]);
      ASSERT_EQ(row.items.size(), 7u);
      for (const MenuItem& item : row.items) {
        // Number items are numbered from 601 to 635, so command 617 means number 17.
        EXPECT_EQ(item.id, 600 + n);
        // Only 8 and 9 carry two leading spaces, since they share their row with two-digit
        // numbers; 1 to 7 stand without padding.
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
    // A null dialog has to end the test here, as the next lines read through the pointer.
    ASSERT_NE(dialog, nullptr) << c.command;
    EXPECT_EQ(dialog->name, c.dialog) << c.command;
    EXPECT_EQ(dialog->caption, c.caption) << c.command;
    opened.insert(dialog->name);
  }
  // opened holds each name once, so two commands leading to the same dialog would leave the count
  // short, as would a dialog missing from the table.
  EXPECT_EQ(opened.size(), AllDialogs().size()) << "a dialog no command opens";
  // Two ids that must find nothing: 119 is one past the last id of the main menu's help items, and
  // 617 is a number item.
  EXPECT_EQ(DialogForCommand(119), nullptr);
  EXPECT_EQ(DialogForCommand(617), nullptr);
}

// Some rectangles reach a few units past the dialog's right edge; what counts is that every
// wrapped line ends inside both the rectangle and the dialog.
TEST(ResourcesTest, EveryTextFitsItsRectangleWhenWrapped) {
  const Font& font = Font::Default();
  for (const DialogResource& dialog : AllDialogs()) {
    for (const DialogItem& item : dialog.items) {
      // Frames and icons have no text to wrap, so only the text kinds are measured.
      if (item.kind == DialogItemKind::Frame || item.kind == DialogItemKind::Icon) continue;
      SCOPED_TRACE(std::string(dialog.name) + ": " + std::string(item.text));
      // Wrapping uses the full width of the rectangle, even where it reaches past the dialog; the
      // clipped width below serves only to judge the result.
      const int width = item.width * kDialogUnit;
      // In a dialog 164 units wide, an item at x 10 with width 160 has only 154 units to show its
      // lines in.
      const int visibleWidth = std::min(item.width, dialog.width - item.x) * kDialogUnit;
      const int height = std::min(item.height, dialog.height - item.y) * kDialogUnit;
      const auto lines = WrapWords(item.text, width);
      // Without this, a text that wrapped to no lines at all would pass, because the loop below
      // would check nothing.
      ASSERT_FALSE(lines.empty());
      for (const auto& [begin, length] : lines) {
        // Each line is a start and a length within item.text, so it is measured as a slice of the
        // original text.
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

// Place, size and OK in dialog units, and how many items each dialog holds.
TEST(ResourcesTest, DialogsStandWhereTheirOwnersExpectThem) {
  struct Case {
    std::string_view name;
    // There is no y here because OkLiesInsideItsDialog requires the same y, 14, of every dialog.
    int x, width, height, okX, okY;
    std::size_t items;
  };
  const Case cases[] = {
      {"DIALOG_1", 74, 164, 43, 62, 22, 1},     {"DIALOG_2", 22, 274, 151, 117, 132, 7},
      {"DIALOG_3", 68, 182, 69, 71, 47, 2},     {"DIALOG_4", 67, 186, 86, 73, 67, 2},
      {"DIALOG_5", 67, 187, 52, 73, 34, 2},     {"DIALOG_5a", 65, 191, 149, 75, 131, 6},
      {"DIALOG_5b", 67, 181, 42, 70, 23, 1},    {"DIALOG_6", 63, 197, 86, 78, 67, 3},
      {"DIALOG_7", 95, 132, 74, 46, 54, 2},     {"DIALOG_7a", 57, 207, 112, 83, 92, 5},
      {"DIALOG_7b", 19, 280, 121, 120, 103, 5}, {"DIALOG_8", 86, 149, 63, 54, 42, 2},
      {"DIALOG_8a", 65, 190, 151, 75, 130, 6},  {"DIALOG_8b", 76, 169, 102, 64, 83, 3},
      {"DIALOG_9", 54, 217, 117, 88, 96, 10},   {"DIALOG_0", 79, 163, 61, 61, 38, 2},
      {"About", 89, 141, 145, 50, 121, 5},  // frame, title, version, icon, platform line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    const DialogResource& dialog = DialogNamed(c.name);
    EXPECT_EQ(dialog.x, c.x);
    EXPECT_EQ(dialog.width, c.width);
    EXPECT_EQ(dialog.height, c.height);
    EXPECT_EQ(dialog.okX, c.okX);
    EXPECT_EQ(dialog.okY, c.okY);
    EXPECT_EQ(dialog.items.size(), c.items);
  }
  // The table is looked up by name, so only this count shows that a newly added dialog still needs
  // its row here.
  EXPECT_EQ(std::size(cases), AllDialogs().size());
}

TEST(ResourcesTest, OkLiesInsideItsDialog) {
  for (const DialogResource& dialog : AllDialogs()) {
    SCOPED_TRACE(std::string(dialog.name));
    EXPECT_EQ(dialog.y, 14);
    // The far edge of the button may touch the edge of the dialog but not pass it; the same holds
    // for the height.
    EXPECT_LE(dialog.okX + kDialogOkWidth, dialog.width);
    EXPECT_LE(dialog.okY + kDialogOkHeight, dialog.height);
  }
}

TEST(ResourcesTest, AboutBoxShowsTheIconAndTheBuildsVersion) {
  const DialogResource& about = DialogNamed("About");
  bool icon = false, frame = false, version = false;
  for (const DialogItem& item : about.items) {
    // Each flag is joined with its earlier value, so a later item cannot clear it and the order of
    // the items does not matter.
    icon = icon || (item.kind == DialogItemKind::Icon && item.text == "LU");
    frame = frame || item.kind == DialogItemKind::Frame;
    if (item.kind == DialogItemKind::VersionText) {
      version = true;
      // Searches within the text, because the version stands after other words in the same item.
      EXPECT_NE(item.text.find(ProgramVersion()), std::string_view::npos) << item.text;
    }
  }
  EXPECT_TRUE(icon);
  EXPECT_TRUE(frame);
  EXPECT_TRUE(version);
}

}  // namespace
}  // namespace lumora
