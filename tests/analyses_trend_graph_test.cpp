// The trend graph: span, end draw, texts and levels as numbers, and the window's picture.
#include <gtest/gtest.h>

#include <string>

#include "analyses/analysis_view.h"
#include "analyses/trend_graph.h"
#include "history/calendar.h"
#include "tests/analyses_fixture.h"
#include "tests/support/allocation_counter.h"

namespace lumora {
namespace {

using fixture::Screen;

// One start draw and what the graph makes of it; draws are counted from 0, so the newest of 1053
// is 1052.
struct SpanCase {
  int selectedDraw;
  // Draws from the start to the newest, both included, even when the graph shows fewer: 1052 - 452
  // + 1 = 601.
  int span;
  // Last draw the graph reaches, at most 599 after the start: 452 + 599 = 1051.
  int endDraw;
  // Counts the draws shown, not the span, so it stops at 600. The plural has two blanks before
  // "Draws", the singular one.
  const char* range;
};

class TrendSpanTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(TrendSpanTest, SpanEndDrawAndRangeText) {
  const SpanCase& c = GetParam();
  fixture::Fixture world = fixture::HistoryWith(fixture::BuiltInCycled(1053));
  const TrendGraph graph = ComputeTrendGraph(world.history, c.selectedDraw, 1);
  EXPECT_EQ(graph.Span, c.span);
  EXPECT_EQ(graph.EndDraw, c.endDraw);
  EXPECT_EQ(graph.Range(), c.range);
  // Both ends count, so a start at the newest draw still gives one point, and 452 to 1051 gives
  // 600.
  EXPECT_EQ(graph.PointCount, c.endDraw - c.selectedDraw + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Spans, TrendSpanTest,
    ::testing::Values(SpanCase{1052, 1, 1052, "1 Draw"},  // start at the newest draw
                      SpanCase{1051, 2, 1052, "2  Draws"}, SpanCase{923, 130, 1052, "130  Draws"},
                      SpanCase{453, 600, 1052, "600  Draws"},  // exactly 600: up to the newest
                      SpanCase{452, 601, 1051, "600  Draws"},  // the newest draw is left out
                      SpanCase{0, 1053, 599, "600  Draws"}));

TEST(TrendGraphTest, EndDateHasTwoBlanksAfterTheWeekday) {
  fixture::Fixture world = fixture::HistoryWith(fixture::BuiltInCycled(1053));
  EXPECT_EQ(ComputeTrendGraph(world.history, 1052, 1).EndDate(), "Wednesday  February 26, 1997");
  // The same date text as the calendar's, with one blank more after the weekday.
  for (int start : {0, 100, 452}) {
    // These starts end at draws 599, 699 and 1051, so the date must follow the cut end draw and
    // not the newest one.
    const TrendGraph graph = ComputeTrendGraph(world.history, start, 1);
    std::string expected = DateText(world.history, graph.EndDraw);
    // The first blank is the one after the weekday; the blanks later in the date stay single.
    expected.insert(expected.find(' '), " ");
    EXPECT_EQ(graph.EndDate(), expected) << start;
  }
}

// Levels are y values, so larger is lower: a draw without the number adds 1 and a hit takes off 6.
// Six misses and one hit cancel out wherever the hit falls.
TEST(TrendGraphTest, SevenDrawsWithOneHitReturnToTheStartLevel) {
  for (int hit = 0; hit < 7; ++hit) {
    fixture::Fixture world = fixture::HistoryWith(fixture::DrawsWithNumberAt(300, 12, {100 + hit}));
    const TrendGraph graph = ComputeTrendGraph(world.history, 100, 12);
    EXPECT_EQ(graph.Levels[6], kTrendStartLevel) << hit;
    // Levels[i] already includes draw i. With hit = 2, two misses and the hit give 1 + 1 - 6 = -4
    // from the start level.
    EXPECT_EQ(graph.Levels[hit], kTrendStartLevel + hit - 6) << hit;
  }
}

TEST(TrendGraphTest, PlaceholderGoesOnePixelDown) {
  std::vector<Draw> draws = fixture::DrawsWithNumberAt(300, 12, {11});
  draws[10] = Draw{};
  fixture::Fixture world = fixture::HistoryWith(draws);
  const TrendGraph graph = ComputeTrendGraph(world.history, 10, 12);
  // The placeholder counts as a miss, 220 + 1 = 221; the hit in draw 11 then gives 221 - 6 = 215.
  EXPECT_EQ(graph.Levels[0], 221);
  EXPECT_EQ(graph.Levels[1], 215);
}

// The window of number 12 painted from the newest of 300 draws; 12 is drawn in `hits`.
struct NewestDrawGraph {
  explicit NewestDrawGraph(std::vector<int> hits)
      : world(fixture::HistoryWith(fixture::DrawsWithNumberAt(300, 12, std::move(hits)))) {
    world.selection.SelectedDraw = 299;
    world.selection.TestedNumber = 12;
    // The view shows this stored text after "From:", so it has to be set before the paint and
    // match SelectedDraw.
    world.selection.SelectedDateText = SelectedDateText(world.history, 299);
    AnalysisContext context = world.Context();
    MakeTrendGraphView()->Paint(window.canvas, context);
  }
  fixture::Fixture world;
  Screen window;
};

// Start at the newest draw: one segment from (7, 220) to (8, 221), or to (8, 214) with a hit.
TEST(TrendGraphTest, SingleDrawIsOneShortSegment) {
  for (bool hit : {false, true}) {
    // The braces make a list holding the one draw 299, not 299 elements.
    const NewestDrawGraph graph(hit ? std::vector{299} : std::vector<int>{});
    const Screen& window = graph.window;

    const int endY = hit ? 214 : 221;
    EXPECT_EQ(window.At(7, 220), palette::Red) << hit;
    EXPECT_EQ(window.At(8, hit ? 216 : 220), palette::Red) << hit;
    // Nothing red in the graph area right of the pen's reach around the segment.
    EXPECT_EQ(window.CountIn({11, 30, 634, 436}, palette::Red), 0) << hit;
    // Right and bottom edges are exclusive, so this covers the rows down to 217 for a miss and 210
    // for a hit, leaving three rows above the end point for the pen's width.
    EXPECT_EQ(window.CountIn({4, 30, 11, endY - 3}, palette::Red), 0) << hit;
  }
}

TEST(TrendGraphTest, PictureOfZeroLineScaleAndTexts) {
  // No hits, so number 12 is never drawn and the range text is "1 Draw".
  const NewestDrawGraph graph({});
  const Screen& window = graph.window;
  const fixture::Fixture& world = graph.world;

  EXPECT_EQ(window.CountIn({10, 220, 610, 221}, palette::Blue), 600);
  // Nine scale lines on each side of the zero line, 18 pixels apart, from y 58 to 382.
  for (int j = 1; j <= 9; ++j) {
    for (int y : {220 + 18 * j, 220 - 18 * j}) {
      // The line is dotted: half of the 602 pixels from x 8 to 609 are yellow.
      EXPECT_EQ(window.CountIn({8, y, 610, y + 1}, palette::Yellow), 301) << y;
      EXPECT_EQ(window.CountIn({610, y, 612, y + 1}, palette::Yellow), 0) << y;
    }
  }

  // The texts as the Canvas draws them at their places, in their colours.
  Screen expected;
  Canvas& canvas = expected.canvas;
  // The background is compared too, so it must be the window's grey.
  canvas.SetBackColour(palette::LightGrey);
  canvas.SetTextColour(palette::DarkBlue);
  canvas.DrawText(500, 5, "Tested Number:");
  canvas.DrawText(94, 5, "From:");
  canvas.DrawText(111, 20, "To:");
  canvas.SetTextColour(palette::Purple);
  canvas.DrawText(10, 5, "1 Draw");
  canvas.DrawText(140, 5, world.selection.SelectedDateText);
  canvas.DrawText(140, 20, ComputeTrendGraph(world.history, 299, 12).EndDate());
  canvas.SetTextColour(palette::Blue);
  canvas.DrawText(610, 5, "12");
  // Comparing the whole strip, gaps included, also catches stray ink between the texts.
  for (int y = 5; y < 20 + kLineHeight; ++y) {
    for (int x = 4; x < 634; ++x) ASSERT_EQ(window.At(x, y), expected.At(x, y)) << x << "," << y;
  }
}

TEST(TrendGraphTest, RepaintAllocatesNothing) {
  fixture::Fixture world = fixture::HistoryWith(BuiltInDraws());
  // Starting at draw 0 gives the longest graph, 600 points.
  world.selection.SelectedDraw = 0;
  world.selection.TestedNumber = 17;
  world.selection.SelectedDateText = SelectedDateText(world.history, 0);
  AnalysisContext context = world.Context();
  auto view = MakeTrendGraphView();
  Screen window;
  view->Paint(window.canvas, context);
  // A copy, because the next paint draws on the same surface.
  const std::vector<std::uint32_t> first = window.surface.Pixels();

  // Only the repaint is counted; the first paint and the pixel copy stay outside.
  EXPECT_EQ(testing::AllocationsDuring([&] { view->Paint(window.canvas, context); }), 0);
  EXPECT_EQ(window.surface.Pixels(), first);
}

}  // namespace
}  // namespace lumora
