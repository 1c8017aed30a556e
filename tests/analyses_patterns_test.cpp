// Patterns: click rows, the indicated number and the marks, drawn over each other in place.
#include <gtest/gtest.h>

#include <string>

#include "analyses/analysis_view.h"
#include "analyses/patterns.h"
#include "tests/analyses_fixture.h"

namespace lumora {
namespace {

constexpr int ColumnX(int row) { return 2 * row + 57; }

TEST(PatternsClick, RowsAndTheirNumbers) {
  struct Case {
    int x, y;
    ClickEffect effect;
    int number;  // after the redraw and a later paint; 20 = unchanged
  };
  const Case cases[] = {
      {300, 33, ClickEffect::None, 20},    {300, 34, ClickEffect::Redraw, 1},
      {300, 42, ClickEffect::Redraw, 1},   {300, 43, ClickEffect::Redraw, 2},
      {300, 348, ClickEffect::Redraw, 35}, {300, 349, ClickEffect::None, 20},
      {0, 96, ClickEffect::Redraw, 7},     {637, 96, ClickEffect::Redraw, 7},
  };
  for (const Case& c : cases) {
    fixture::Fixture f = fixture::HistoryWith(fixture::TableWithout(35));
    f.selection.TestedNumber = 20;
    auto context = f.Context();
    auto view = MakePatternsView();
    fixture::Screen screen;
    const ClickEffect effect = view->OnLeftDown(c.x, c.y, context);
    EXPECT_EQ(effect, c.effect) << c.x << "," << c.y;
    if (effect == ClickEffect::Redraw) view->Redraw(screen.canvas, context);
    view->Paint(screen.canvas, context);
    EXPECT_EQ(f.selection.TestedNumber, c.number) << c.x << "," << c.y;
  }
}

TEST(PatternsClick, AUsedClickNoLongerChooses) {
  fixture::Fixture f = fixture::HistoryWith(fixture::TableWithout(35));
  auto context = f.Context();
  auto view = MakePatternsView();
  fixture::Screen screen;
  view->OnLeftDown(100, 9 * 12 + 30, context);
  view->Redraw(screen.canvas, context);
  EXPECT_EQ(f.selection.TestedNumber, 12);
  f.selection.TestedNumber = 3;  // another window chose a number meanwhile
  view->Paint(screen.canvas, context);
  EXPECT_EQ(f.selection.TestedNumber, 3);
}

TEST(PatternsText, IndicatedNumberAlwaysThreeCharacters) {
  EXPECT_EQ(std::string(IndicatedNumberText(7).View()), " 7 ");
  EXPECT_EQ(std::string(IndicatedNumberText(12).View()), "12 ");
}

TEST(PatternsPicture, MarksOfTheIndicatedNumberAreYellow) {
  YearTable table = fixture::TableWithout(35);
  table[100] = Draw{};  // a placeholder draws no mark
  fixture::Fixture f = fixture::HistoryWith(table);
  const int number = f.table[101][2];
  f.selection.TestedNumber = static_cast<std::int16_t>(number);
  auto context = f.Context();
  fixture::Screen screen;
  MakePatternsView()->Paint(screen.canvas, context);

  // Row 101's marks: the indicated number yellow from 9v + 28 to 9v + 33, the others purple.
  const int x = ColumnX(101);
  for (std::uint8_t v : f.table[101]) {
    const Colour expected = v == number ? palette::Yellow : palette::Purple;
    EXPECT_EQ(screen.At(x, 9 * v + 28), expected) << int{v};
    EXPECT_EQ(screen.At(x, 9 * v + 33), expected) << int{v};
    EXPECT_EQ(screen.At(x, 9 * v + 34), palette::LightGrey) << int{v};
    EXPECT_EQ(screen.At(x + 1, 9 * v + 30), palette::LightGrey) << int{v};
  }
  // The placeholder's column and the row of a number never drawn stay empty.
  EXPECT_EQ(screen.CountIn({ColumnX(100), 37, ColumnX(100) + 1, 349}, palette::Purple), 0);
  EXPECT_EQ(screen.CountIn({59, 9 * 35 + 28, 578, 9 * 35 + 34}, palette::Purple), 0);
  // The frame in violet, the ruler in dark red.
  EXPECT_EQ(screen.At(1, 200), (Colour{127, 0, 255}));
  EXPECT_EQ(screen.At(ColumnX(1), 351), palette::DarkRed);
  EXPECT_EQ(screen.At(ColumnX(260), 356), palette::DarkRed);
  EXPECT_GT(screen.CountIn({563, 10, 600, 24}, palette::Yellow), 0);
}

TEST(PatternsPicture, IndicatingAnotherNumberAndBackLeavesNoTrace) {
  fixture::Fixture f = fixture::HistoryWith(fixture::TableWithout(35));
  f.selection.TestedNumber = 7;
  auto context = f.Context();
  auto view = MakePatternsView();
  fixture::Screen screen;
  view->Paint(screen.canvas, context);
  const Surface first = screen.surface;

  ASSERT_EQ(view->OnLeftDown(300, 9 * 12 + 30, context), ClickEffect::Redraw);
  view->Redraw(screen.canvas, context);
  EXPECT_EQ(f.selection.TestedNumber, 12);
  EXPECT_NE(screen.surface.Pixels(), first.Pixels());
  // No yellow left in number 7's row.
  EXPECT_EQ(screen.CountIn({59, 9 * 7 + 28, 578, 9 * 7 + 34}, palette::Yellow), 0);

  ASSERT_EQ(view->OnLeftDown(300, 9 * 7 + 30, context), ClickEffect::Redraw);
  view->Redraw(screen.canvas, context);
  EXPECT_EQ(f.selection.TestedNumber, 7);
  EXPECT_EQ(screen.surface.Pixels(), first.Pixels());
}

}  // namespace
}  // namespace lumora
