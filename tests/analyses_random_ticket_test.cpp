// The random ticket: sorting in place, the panels' order and colours, and the block digits.
#include <gtest/gtest.h>

#include "analyses/analysis_view.h"
#include "analyses/random_ticket.h"
#include "tests/analyses_fixture.h"
#include "tests/support/allocation_counter.h"

namespace lumora {
namespace {

using fixture::Screen;

// The digits as the font table gives them, kept apart from the code's own copy.
constexpr const char* kDigitPictures[10][7] = {
    {"###", "#.#", "#.#", "#.#", "#.#", "#.#", "###"},
    {".#.", ".#.", ".#.", ".#.", ".#.", ".#.", ".#."},
    {"###", "#.#", "..#", ".#.", "#..", "#..", "###"},
    {"###", "#.#", "..#", ".##", "..#", "#.#", "###"},
    {"#..", "#.#", "#.#", "###", "..#", "..#", "..#"},
    {"###", "#..", "#..", "###", "..#", "#.#", "###"},
    {"###", "#.#", "#..", "#..", "###", "#.#", "###"},
    {"###", "..#", "..#", ".#.", ".#.", "#..", "#.."},
    {"###", "#.#", "###", ".#.", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "..#", "#.#", "###"},
};

constexpr Colour kOrange{255, 127, 0};
constexpr Colour kFrames[5] = {palette::Yellow, palette::Green, palette::Cyan, palette::Magenta,
                               palette::Red};
constexpr Colour kDigits[5] = {palette::Blue, kOrange, palette::Magenta, palette::Yellow,
                               palette::Green};

int Drop(int k) { return k % 2 == 0 ? 0 : 198; }

// What the tens (place 0) or units (place 1) of panel k shows: a digit, or -1 for nothing.
int ShownDigit(const Screen& window, int k, int place) {
  const int left = 120 * k + (place == 0 ? 44 : 87);
  const int drop = Drop(k);
  const Rect area{left, drop + 28, left + 30, drop + 162};
  if (window.CountIn(area, palette::LightGrey) == area.Width() * area.Height()) return -1;
  for (int digit = 0; digit <= 9; ++digit) {
    bool matches = true;
    for (int row = 0; row < 7 && matches; ++row) {
      for (int column = 0; column < 3 && matches; ++column) {
        const Colour centre = window.At(left + 10 * column + 5, 19 * row + drop + 38);
        const bool lit = kDigitPictures[digit][row][column] == '#';
        matches = centre == (lit ? kDigits[k] : palette::LightGrey);
      }
    }
    if (matches) return digit;
  }
  return -2;  // a picture that is no digit
}

void PaintTicket(Screen& window, SharedSelection& selection) {
  DrawHistory history;
  YearTable table{};
  AnalysisContext context{history, table, selection};
  MakeRandomTicketView()->Paint(window.canvas, context);
}

TEST(RandomTicketTest, PaintSortsTheTicketInPlace) {
  SharedSelection selection;
  selection.RandomSet = {35, 7, 10, 20, 3};
  Screen window;
  PaintTicket(window, selection);
  EXPECT_EQ(selection.RandomSet, (RandomTicket{3, 7, 10, 20, 35}));
}

TEST(RandomTicketTest, SmallestOnYellowLargestOnRed) {
  SharedSelection selection;
  selection.RandomSet = {35, 7, 10, 20, 3};
  Screen window;
  PaintTicket(window, selection);
  for (int k = 0; k < 5; ++k) {
    // The middle of each panel's left border, and its grey inside.
    EXPECT_EQ(window.At(120 * k + 18, Drop(k) + 95), kFrames[k]) << k;
    EXPECT_EQ(window.At(120 * k + 30, Drop(k) + 95), palette::LightGrey) << k;
  }
  EXPECT_EQ(ShownDigit(window, 0, 1), 3);
  EXPECT_EQ(ShownDigit(window, 4, 0), 3);
  EXPECT_EQ(ShownDigit(window, 4, 1), 5);
}

// 7 has no tens digit; 10 shows 1 and 0; 35 shows 3 and 5; every digit as the font draws it.
TEST(RandomTicketTest, DigitsAsTheFontSays) {
  struct Ticket {
    RandomTicket numbers;
    int shown[5][2];
  };
  const Ticket tickets[] = {
      {{7, 10, 20, 30, 35}, {{-1, 7}, {1, 0}, {2, 0}, {3, 0}, {3, 5}}},
      {{1, 2, 3, 4, 5}, {{-1, 1}, {-1, 2}, {-1, 3}, {-1, 4}, {-1, 5}}},
      {{16, 17, 18, 19, 26}, {{1, 6}, {1, 7}, {1, 8}, {1, 9}, {2, 6}}},
  };
  for (const Ticket& ticket : tickets) {
    SharedSelection selection;
    selection.RandomSet = ticket.numbers;
    Screen window;
    PaintTicket(window, selection);
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(ShownDigit(window, k, 0), ticket.shown[k][0]) << int{ticket.numbers[k]};
      EXPECT_EQ(ShownDigit(window, k, 1), ticket.shown[k][1]) << int{ticket.numbers[k]};
    }
  }
}

// A block is 10 x 20 pixels and rows overlap by one, so the 1 is one stroke from y = 28 to 161.
TEST(RandomTicketTest, BlocksMakeOneSolidStroke) {
  SharedSelection selection;
  selection.RandomSet = {1, 2, 3, 4, 5};
  Screen window;
  PaintTicket(window, selection);
  const int left = 87 + 10;  // the middle cell of panel 0's units digit
  EXPECT_EQ(window.CountIn({left, 28, left + 10, 162}, palette::Blue), 10 * 134);
  EXPECT_EQ(window.CountIn({left - 1, 28, left, 162}, palette::Blue), 0);
  EXPECT_EQ(window.CountIn({left + 10, 28, left + 11, 162}, palette::Blue), 0);
  EXPECT_EQ(window.At(left, 27), palette::LightGrey);
  EXPECT_EQ(window.At(left, 162), palette::LightGrey);
}

TEST(RandomTicketTest, NewTicketWipesTheOldOne) {
  SharedSelection selection;
  selection.RandomSet = {8, 18, 28, 33, 35};
  Screen window;
  PaintTicket(window, selection);
  selection.RandomSet = {1, 2, 3, 4, 5};
  PaintTicket(window, selection);

  SharedSelection freshSelection;
  freshSelection.RandomSet = {1, 2, 3, 4, 5};
  Screen fresh;
  PaintTicket(fresh, freshSelection);
  EXPECT_TRUE(fixture::DifferenceBox(window.surface, fresh.surface).Empty());
}

TEST(RandomTicketTest, PaintAllocatesNothing) {
  SharedSelection selection;
  selection.RandomSet = {35, 7, 10, 20, 3};
  DrawHistory history;
  YearTable table{};
  AnalysisContext context{history, table, selection};
  auto view = MakeRandomTicketView();
  Screen window;
  EXPECT_EQ(testing::AllocationsDuring([&] { view->Paint(window.canvas, context); }), 0);
}

}  // namespace
}  // namespace lumora
