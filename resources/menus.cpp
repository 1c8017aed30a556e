// Every menu bar of the program as data. The texts are the program's own, blanks included: the
// number items and the popup titles are padded so that they line up in the default font.
#include "resources/menus.h"

#include <array>
#include <cassert>
#include <cstdlib>
#include <vector>

namespace lumora {
namespace {

// Item n of "Number to Test" is command 600 + n; 8 and 9 carry two blanks to stand like the
// two-digit numbers.
constexpr int kNumberCommandBase = 600;
// Indexed by number minus one, so the entry for n must stay at place n - 1.
constexpr std::array<std::string_view, 35> kNumberTexts = {
    "1",  "2",  "3",  "4",  "5",  "6",  "7",  "  8", "  9", "10", "11", "12",
    "13", "14", "15", "16", "17", "18", "19", "20",  "21",  "22", "23", "24",
    "25", "26", "27", "28", "29", "30", "31", "32",  "33",  "34", "35"};
// The number of titles sets the number of rows: 5 titles of 7 numbers use exactly the 35 texts
// above. A further title would read past the end of kNumberTexts unless that array grew too.
constexpr std::array<std::string_view, 5> kNumberRowTitles = {
    "   1    2    3    4    5    6    7", "   8    9  10  11  12  13  14",
    " 15  16  17  18  19  20  21", " 22  23  24  25  26  27  28", " 29  30  31  32  33  34  35"};
constexpr int kNumbersPerRow = 7;

MenuItem Popup(std::string_view title, std::vector<MenuItem> items) {
  // A popup carries id 0 and its content in the item list; Item does the opposite, with a real id
  // and an empty list.
  return MenuItem{title, 0, std::move(items)};
}

MenuItem Item(int id, std::string_view text) { return MenuItem{text, id, {}}; }

MenuItem Help(int id, std::string_view text) { return Popup("Help", {Item(id, text)}); }

MenuItem NumberToTestPopup() {
  std::vector<MenuItem> rows;
  for (int row = 0; row < static_cast<int>(kNumberRowTitles.size()); ++row) {
    std::vector<MenuItem> items;
    for (int column = 0; column < kNumbersPerRow; ++column) {
      // Numbers run on from row to row: row 1, column 0 gives 8, so command 608 with text 7; row
      // 4, column 6 gives 35, command 635.
      const int n = row * kNumbersPerRow + column + 1;
      items.push_back(Item(kNumberCommandBase + n, kNumberTexts[n - 1]));
    }
    rows.push_back(Popup(kNumberRowTitles[row], std::move(items)));
  }
  return Popup("Number to Test", std::move(rows));
}

// Within each popup the last digit of the id picks the distance, so 302 and 402 both stand for 200
// draws. The menus menu5 and menu8 share these ids.
std::vector<MenuItem> GoBackForwardPopups() {
  return {Popup("Go Back", {Item(301, "  100 Draws"), Item(302, "  200 Draws"),
                            Item(303, "  500 Draws"), Item(304, "1000 Draws")}),
          Popup("Go Forward", {Item(401, "  100 Draws"), Item(402, "  200 Draws"),
                               Item(403, "  500 Draws"), Item(404, "1000 Draws")})};
}

MenuItem TimePeriodPopup() {
  return Popup("Time-Period",
               {Item(101, "Past Year - 260 Draws"), Item(102, "Past 6 Months - 130 Draws"),
                Item(103, "Past 3 Months - 65 Draws"), Item(104, "Past 6 Weeks - 30 Draws"),
                Item(105, "Past 3 Weeks - 15 Draws"), Item(106, "Since October 11, 1991")});
}

// Menus are found by name, not by place, so their order here is free. The names must stay unique,
// because MenuNamed returns the first match.
std::vector<MenuResource> BuildMenus() {
  std::vector<MenuResource> menus;
  // The Help items do not follow their ids: 117, 116 and 115 come in falling order, so an id
  // cannot be worked out from an item's position.
  menus.push_back(
      {"menum",
       {Popup("About", {Item(12, "About Lumora 'Vantle 5' Lottery Analyzer")}),
        Popup("Help",
              {Item(109, "Frequency Analyzer Help"), Item(110, "Regression Analyzer Help"),
               Item(111, "Conjunction Analyzer Help"), Item(112, "'OVERDUE' Chart Help"),
               Item(113, "Frequency Chart Help"), Item(114, "'Patterns' Help"),
               Item(117, "Skipping Habit Table Help"), Item(116, "Archives and Trend Graph Help"),
               Item(115, "Enter New or Change Old Data Help"),
               Item(118, "Random Generator Help")})}});
  menus.push_back({"menu1", {Help(109, "Frequency Analyzer Help")}});
  menus.push_back({"menu2", {NumberToTestPopup(), Help(110, "Regression Analyzer Help")}});
  menus.push_back({"menu3", {Help(111, "Conjunction Analyzer Help")}});
  menus.push_back({"menu4", {Help(112, "'OVERDUE' Chart Help")}});

  // The shared pair is taken as a vector so that Help can be added behind it and stay the last
  // popup.
  std::vector<MenuItem> menu5 = GoBackForwardPopups();
  menu5.push_back(Help(1131, "Frequency Chart - Select Date Help"));
  menus.push_back({"menu5", std::move(menu5)});

  menus.push_back({"menu6", {Help(114, "Patterns Help")}});
  menus.push_back({"menu7", {Help(1151, "Entering New or Changing Old Data Help")}});

  std::vector<MenuItem> menu8 = GoBackForwardPopups();
  menu8.push_back(Help(1161, "Archives and Trend Graph - Select Date Help"));
  menus.push_back({"menu8", std::move(menu8)});

  menus.push_back(
      {"menu9", {NumberToTestPopup(), TimePeriodPopup(), Help(117, "Skipping Habit Table Help")}});
  menus.push_back({"menu0", {Help(118, "Random Number Generator Help")}});
  // Help ids differ by screen: 1132 here, 1131 in the date selection of menu5 and 113 in the main
  // menu.
  menus.push_back({"menu_1", {Help(1132, "Frequency Chart Help")}});
  menus.push_back({"menu_2", {NumberToTestPopup(), Help(1162, "Trend Graph Help")}});
  menus.push_back({"menu_3", {Help(1152, "Enter New or Change Old Data Help")}});
  return menus;
}

}  // namespace

std::span<const MenuResource> AllMenus() {
  // Built once, on the first call, and not changed afterwards. Window::SetMenu keeps the address
  // of a menu, so these objects must stay where they are until the program ends.
  static const std::vector<MenuResource> menus = BuildMenus();
  return menus;
}

const MenuResource& MenuNamed(std::string_view name) {
  for (const MenuResource& menu : AllMenus()) {
    // The match is exact, so "menu1" and "menu_1" are different menus.
    if (menu.name == name) return menu;
  }
  assert(false && "unknown menu resource");
  std::abort();
}

}  // namespace lumora
