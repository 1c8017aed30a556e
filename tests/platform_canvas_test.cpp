// Pixel rules of the Canvas operations, checked pixel by pixel on a real Surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "tests/support/allocation_counter.h"

namespace lumora {
namespace {

// Draws with a Canvas on small Surfaces and compares the resulting pixels with the rules for
// lines, clipping, boxes, text and bitmaps. Expected results come in three forms: small pictures
// written as text, conditions on x and y, and a second surface filled by a slower calculation or
// by an unclipped drawing. Paper and ink are two colours the checks can tell apart, so a pixel
// that was wrongly touched or wrongly missed stands out. Each test builds its own surfaces, so
// what one draws cannot reach another; only the font, loaded at the first text drawn, outlasts a
// test.
constexpr Colour kPaper = palette::Cyan;  // the untouched surface
constexpr Colour kInk = palette::Red;

// The surface must be declared before the canvas: members are initialised in that order, and the
// canvas is built from the surface and its bounds.
struct Drawing {
  Surface surface{64, 48, kPaper};
  Canvas canvas{surface, 0, 0, surface.Bounds()};
};

// The picture of `area` as rows of '#' (ink), '+' (light grey), '.' (paper), '?' (other).
std::vector<std::string> Picture(const Surface& s, Rect area) {
  std::vector<std::string> rows;
  for (int y = area.top; y < area.bottom; ++y) {
    std::string row;
    for (int x = area.left; x < area.right; ++x) {
      const Colour c = s.At(x, y);
      // Any colour the tests did not plan for becomes '?', so it cannot pass as paper or ink. Rows
      // and columns stop before the area's bottom and right, so {0, 0, 12, 2} gives two strings of
      // 12 characters.
      row += c == kInk ? '#' : c == palette::LightGrey ? '+' : c == kPaper ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

int CountInk(const Surface& s) {
  int n = 0;
  // Pixels are compared in packed form, and each match adds 1. Tests pair this total with checks
  // of single positions to show that no ink landed elsewhere.
  for (std::uint32_t p : s.Pixels()) n += p == PixelOf(kInk);
  return n;
}

TEST(CanvasLine, HorizontalLineStopsBeforeItsEndPoint) {
  Drawing d;
  d.canvas.DrawLine(0, 0, 10, 0, PenStyle::Solid, 1, kInk);
  EXPECT_EQ(Picture(d.surface, {0, 0, 12, 2}),
            (std::vector<std::string>{"##########..", "............"}));
}

TEST(CanvasLine, ZeroLengthLineSetsNothing) {
  Drawing d;
  for (PenStyle style : {PenStyle::Solid, PenStyle::Dashed, PenStyle::Dotted}) {
    // The pen is stamped once per step and a line of length zero has no steps, so even a wide pen
    // leaves no mark.
    for (int width : {0, 1, 3, 5}) d.canvas.DrawLine(20, 20, 20, 20, style, width, kInk);
  }
  EXPECT_EQ(CountInk(d.surface), 0);
}

TEST(CanvasLine, SlopedLineRoundsHalvesAwayFromTheStart) {
  Drawing d;
  // Four steps go down two rows, so step i sits at i * 2 / 4: 0, 0.5, 1 and 1.5. With halves
  // rounded away from the start these become rows 0, 1, 1 and 2.
  d.canvas.DrawLine(0, 0, 4, 2, PenStyle::Solid, 1, kInk);
  EXPECT_EQ(Picture(d.surface, {0, 0, 5, 3}),
            (std::vector<std::string>{"#....", ".##..", "...#."}));
}

// Every direction: one pixel per step along the longer axis, starting on the start point,
// each next to the one before, the last one next to the end point, the end point left out.
TEST(CanvasLine, EveryDirectionStepsToJustBeforeTheEnd) {
  const Point start{30, 24};
  // The list has the four straight directions, two diagonals and slopes with either axis the
  // longer. Each end is far enough from the surface's edge for the 3 x 3 block around it to be
  // read.
  const Point ends[] = {{40, 24}, {20, 24}, {30, 34}, {30, 14}, {40, 34}, {20, 14},
                        {41, 27}, {19, 21}, {33, 35}, {27, 13}, {22, 30}, {38, 16}};
  for (Point end : ends) {
    SCOPED_TRACE(std::to_string(end.x) + "," + std::to_string(end.y));
    Drawing d;
    d.canvas.DrawLine(start.x, start.y, end.x, end.y, PenStyle::Solid, 1, kInk);
    // The longer axis decides the number of pixels: from (30, 24) to (41, 27) the distances are 11
    // and 3, so 11 pixels are set.
    const int steps = std::max(std::abs(end.x - start.x), std::abs(end.y - start.y));
    EXPECT_EQ(CountInk(d.surface), steps);
    EXPECT_EQ(d.surface.At(start.x, start.y), kInk);
    EXPECT_EQ(d.surface.At(end.x, end.y), kPaper);
    int nearEnd = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) nearEnd += d.surface.At(end.x + dx, end.y + dy) == kInk;
    }
    // Exactly one ink pixel may touch the end point. None would mean the line stopped early; two
    // would mean it bent back or doubled a step.
    EXPECT_EQ(nearEnd, 1);
  }
}

TEST(CanvasLine, DottedIsOnePixelWideAndStartsOn) {
  for (int width : {1, 2, 3, 4, 5}) {
    Drawing d;
    // Steps 0, 2, 4, 6 and 8 are set. The width passed in must make no difference to a dotted
    // line, so the same pictures are expected for all five widths.
    d.canvas.DrawLine(0, 5, 10, 5, PenStyle::Dotted, width, kInk);
    d.canvas.DrawLine(20, 0, 20, 7, PenStyle::Dotted, width, kInk);
    EXPECT_EQ(Picture(d.surface, {0, 4, 11, 7}),
              (std::vector<std::string>{"...........", "#.#.#.#.#..", "..........."}))
        << "width " << width;
    EXPECT_EQ(Picture(d.surface, {19, 0, 22, 8}),
              (std::vector<std::string>{".#.", "...", ".#.", "...", ".#.", "...", ".#.", "..."}))
        << "width " << width;
  }
}

TEST(CanvasLine, DashedIsEighteenOnSixOffOnePixelWide) {
  Drawing d;
  d.canvas.DrawLine(0, 1, 50, 1, PenStyle::Dashed, 4, kInk);
  // Fifty steps hold two full periods of 24, which leaves 2 pixels of a third dash; the last '.'
  // is the end point at x = 50. Width 4 is passed to show that dashes stay one pixel wide.
  const std::string dashes = std::string(18, '#') + std::string(6, '.') + std::string(18, '#') +
                             std::string(6, '.') + "##" + ".";
  EXPECT_EQ(Picture(d.surface, {0, 0, 51, 3}),
            (std::vector<std::string>{std::string(51, '.'), dashes, std::string(51, '.')}));
}

TEST(CanvasLine, WidePenSpreadsAcrossStraightLines) {
  struct Case {
    int width;
    int before, after;  // rows (columns) covered around the path
  };
  // A width w covers (w-1)/2 pixels before the path and w/2 after it, so even widths put the extra
  // pixel below or to the right: width 4 covers rows 9 to 12 around row 10. Width 0 draws like
  // width 1.
  const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {3, 1, 1}, {4, 1, 2}, {5, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.width));
    Drawing d;
    d.canvas.DrawLine(5, 10, 15, 10, PenStyle::Solid, c.width, kInk);   // horizontal
    // Drawn upwards to show that the extra pixel of an even width stays on the right whatever the
    // direction. Row 30 is the start and is set; row 20 is the end and is not.
    d.canvas.DrawLine(40, 30, 40, 20, PenStyle::Solid, c.width, kInk);  // vertical, upwards
    for (int y = 0; y < d.surface.Height(); ++y) {
      for (int x = 0; x < d.surface.Width(); ++x) {
        const bool horizontal = x >= 5 && x <= 14 && y >= 10 - c.before && y <= 10 + c.after;
        const bool vertical = y >= 21 && y <= 30 && x >= 40 - c.before && x <= 40 + c.after;
        ASSERT_EQ(d.surface.At(x, y) == kInk, horizontal || vertical) << x << "," << y;
      }
    }
  }
}

TEST(CanvasLine, WidePenStampsASquareAtEachStepOfASlopedLine) {
  Drawing d;
  // Steps fall on (1, 1), (2, 2) and (3, 3), and width 2 reaches one pixel right and down from
  // each. The 2 x 2 squares overlap, which makes the middle rows three pixels wide.
  d.canvas.DrawLine(1, 1, 4, 4, PenStyle::Solid, 2, kInk);
  EXPECT_EQ(Picture(d.surface, {0, 0, 6, 6}),
            (std::vector<std::string>{"......", ".##...", ".###..", "..###.", "...##.", "......"}));
  Drawing e;
  e.canvas.DrawLine(10, 10, 13, 7, PenStyle::Solid, 3, kInk);
  EXPECT_EQ(Picture(e.surface, {8, 6, 15, 13}),
            (std::vector<std::string>{".......", "...###.", "..####.", ".#####.", ".####..",
                                      ".###...", "......."}));
}

// Lines of every style, direction and width, straight and sloped, against the rule as written:
// step i of n sits at major + i and at minor + round(i * minorDelta / n), halves away from the
// start; dashes are 18 on, 6 off, dots every other step, starting on, all one pixel wide; a
// solid pen of width w stamps a w x w square over -(w-1)/2 .. w/2 at each step of a sloped line.
TEST(CanvasLine, EveryStyleAndWidthFollowsTheStepRule) {
  // A fixed seed gives the same lines on each run with the same standard library, so a failure can
  // be repeated.
  std::mt19937 random(11);
  // Coordinates go past the 64 x 48 surface on every side, so lines that enter, leave or miss it
  // are covered too.
  std::uniform_int_distribution<int> coordinate(-10, 70), style(0, 2), straight(0, 3),
      penWidth(1, 6);
  for (int n = 0; n < 1500; ++n) {
    int x1 = coordinate(random), y1 = coordinate(random);
    int x2 = coordinate(random), y2 = coordinate(random);
    // Pure chance would rarely give straight lines, so one in four is made horizontal and one in
    // four vertical. When both happen the line has length zero and nothing may be drawn.
    if (straight(random) == 0) y2 = y1;
    if (straight(random) == 0) x2 = x1;
    // Relies on the three styles having the values 0 to 2; a change to the enumeration must be
    // matched by the range of the distribution.
    const PenStyle pen = static_cast<PenStyle>(style(random));
    const int width = pen == PenStyle::Solid ? penWidth(random) : 1;
    Drawing d;
    d.canvas.DrawLine(x1, y1, x2, y2, pen, width, kInk);
    Surface expected(64, 48, kPaper);
    const int dx = x2 - x1, dy = y2 - y1;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int steps = std::max(std::abs(dx), std::abs(dy));
    const int minorDelta = xMajor ? dy : dx;
    for (int i = 0; i < steps; ++i) {
      const bool on = pen == PenStyle::Solid    ? true
                      : pen == PenStyle::Dashed ? i % 24 < 18
                                                : i % 2 == 0;
      if (!on) continue;
      // Integer form of i * |minorDelta| / steps + 1/2, rounded down. For 4 steps and a delta of
      // 2, step 1 gives (4 + 4) / 8 = 1 and step 3 gives (12 + 4) / 8 = 2. The sign is applied
      // afterwards, so halves move away from the start in both directions.
      const int offset = (2 * i * std::abs(minorDelta) + steps) / (2 * steps);
      const int minor = (xMajor ? y1 : x1) + (minorDelta < 0 ? -offset : offset);
      const int major = (xMajor ? x1 : y1) + (((xMajor ? dx : dy) > 0) ? i : -i);
      const int x = xMajor ? major : minor, y = xMajor ? minor : major;
      // Straight lines spread across only; sloped ones stamp the square.
      const int before = (width - 1) / 2, after = width / 2;
      // Without this, a wide straight line would also grow lengthwise: width 4 would begin one
      // pixel early and end two pixels late.
      const bool acrossOnly = minorDelta == 0;
      for (int u = -before; u <= after; ++u) {
        for (int v = -before; v <= after; ++v) {
          if (acrossOnly && u != 0) continue;  // u runs along the major axis
          const int px = xMajor ? x + u : x + v, py = xMajor ? y + v : y + u;
          // The expected surface has no clip of its own, so pixels outside it are skipped here
          // just as the canvas skips them.
          if (expected.Bounds().Contains(px, py)) expected.Set(px, py, kInk);
        }
      }
    }
    ASSERT_EQ(d.surface.Pixels(), expected.Pixels())
        << "line " << x1 << "," << y1 << " -> " << x2 << "," << y2 << " style "
        << static_cast<int>(pen) << " width " << width;
  }
}

// A Canvas cut down to an area draws what the whole Canvas draws, inside the area only.
TEST(CanvasClip, ClippedCanvasDrawsOnlyInsideItsArea) {
  Surface whole(64, 48, kPaper), cut(64, 48, kPaper);
  Canvas wholeCanvas(whole, 2, 3, {1, 1, 60, 45});
  const Canvas base(cut, 2, 3, {1, 1, 60, 45});
  // The area is moved by the origin (2, 3), which turns {5, 4, 30, 20} into {7, 7, 32, 23} on the
  // surface. It lies within the base clip {1, 1, 60, 45}, so that clip takes nothing more away.
  Canvas clipped = base.Clipped({5, 4, 30, 20});  // client coordinates
  for (Canvas* canvas : {&wholeCanvas, &clipped}) {
    canvas->DrawLine(-5, 10, 70, 30, PenStyle::Solid, 4, kInk);
    canvas->FillBox(0, 0, 40, 40, 3, kInk);
  }
  const Rect area{7, 7, 32, 23};  // the area on the surface
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      ASSERT_EQ(cut.At(x, y), area.Contains(x, y) ? whole.At(x, y) : kPaper) << x << "," << y;
    }
  }
}

// A line looks the same whatever part of it is visible: drawing with a smaller clip shows
// exactly the full drawing's pixels inside that clip, and nothing outside it.
TEST(CanvasClip, ClippedDrawingIsTheFullDrawingCut) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> near(-40, 100), far(-30000, 30000), width(0, 5), style(0, 2);
  const Rect clip{13, 9, 47, 33};
  for (int n = 0; n < 400; ++n) {
    // Every fourth round puts one coordinate of each end up to 30000 away, so nearly all of the
    // line lies off the surface and its slope must still come out exactly.
    const bool farOut = n % 4 == 0;
    const int x1 = farOut ? far(random) : near(random), y1 = near(random);
    const int x2 = near(random), y2 = farOut ? far(random) : near(random);
    const PenStyle pen = static_cast<PenStyle>(style(random));
    const int w = width(random);
    Drawing full;
    full.canvas.DrawLine(x1, y1, x2, y2, pen, w, kInk);
    full.canvas.DrawBox(x1, y1, x2, y2, w, kInk);
    Surface cut(64, 48, kPaper);
    // The clip begins at (13, 9), not at the surface's corner. Dashes, dots and rounding must
    // therefore be counted from the line's own start, or the pattern would shift with the clip.
    Canvas clipped(cut, 0, 0, clip);
    clipped.DrawLine(x1, y1, x2, y2, pen, w, kInk);
    clipped.DrawBox(x1, y1, x2, y2, w, kInk);
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        const Colour expected = clip.Contains(x, y) ? full.surface.At(x, y) : kPaper;
        ASSERT_EQ(cut.At(x, y), expected) << "line " << x1 << "," << y1 << " -> " << x2 << ","
                                          << y2 << " width " << w << " at " << x << "," << y;
      }
    }
  }
}

TEST(CanvasClip, FarCoordinatesDrawTheVisiblePart) {
  Drawing d;
  d.canvas.DrawLine(-30000, -30000, 30000, 30000, PenStyle::Solid, 1, kInk);
  for (int i = 0; i < 48; ++i) EXPECT_EQ(d.surface.At(i, i), kInk) << i;
  // The diagonal passes through (i, i), and the surface's height of 48 limits it before its width
  // does.
  EXPECT_EQ(CountInk(d.surface), 48);

  Drawing e;
  // Step i sits at x = 30000 - i and dots fall on even steps, so the even columns are set: 32 of
  // the 64.
  e.canvas.DrawLine(30000, 20, -30000, 20, PenStyle::Dotted, 1, kInk);
  EXPECT_EQ(CountInk(e.surface), 32);  // every other pixel of a 64-pixel row
}

TEST(CanvasClip, ExtremeCoordinatesTouchNothingOutsideTheClip) {
  Surface s(64, 48, kPaper);
  Canvas canvas(s, 10, 10, {10, 10, 30, 30});
  // All 49 pairs are tried. The distance between INT_MIN and INT_MAX does not fit in an int, so
  // these values reach the limits of the coordinate arithmetic. The loops below look only at
  // pixels outside the clip; what appears inside is left open.
  const int values[] = {INT_MIN, -30000, -1, 0, 5, 30000, INT_MAX};
  for (int a : values) {
    for (int b : values) {
      canvas.DrawLine(a, b, b, a, PenStyle::Solid, 3, kInk);
      canvas.DrawLine(a, 5, b, 6, PenStyle::Dotted, 1, kInk);
      canvas.DrawBox(a, b, 5, 5, 2, kInk);
      canvas.FillBox(a, 5, b, 10, 1, kInk);
      canvas.DrawText(a, b, "Lumora");
      canvas.DrawBitmap(a, b, Bitmap{Surface(8, 8, kInk)});
    }
  }
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      if (!Rect{10, 10, 30, 30}.Contains(x, y)) {
        ASSERT_EQ(s.At(x, y), kPaper) << x << "," << y;
      }
    }
  }
}

TEST(CanvasClip, OriginMovesClientCoordinatesAndClipHoldsTheEdge) {
  Surface s(64, 48, kPaper);
  const Rect client{4, 6, 34, 26};
  // The client area is 30 x 20 and its corner is also the origin, so client (0, 0) is surface (4,
  // 6). The right and bottom limits, 34 and 26, are the first column and row left out.
  Canvas canvas(s, client.left, client.top, client);
  canvas.DrawLine(-5, 0, 40, 0, PenStyle::Solid, 3, kInk);  // its top row lies above the client
  // The box starts at surface (29, 21), so its fill begins at (30, 22). Its right and bottom
  // outline would lie at column 43 and row 35, beyond the clip, which is why the client's last
  // pixel (33, 25) shows fill and not ink.
  canvas.FillBox(25, 15, 40, 30, 1, kInk);                  // runs off the right and bottom
  EXPECT_EQ(Picture(s, {2, 5, 36, 8}),
            (std::vector<std::string>{std::string(34, '.'),
                                      ".." + std::string(30, '#') + "..",
                                      ".." + std::string(30, '#') + ".."}));
  EXPECT_EQ(s.At(4 + 25, 6 + 15), kInk);
  EXPECT_EQ(s.At(4 + 26, 6 + 16), palette::LightGrey);
  EXPECT_EQ(s.At(33, 25), palette::LightGrey);  // the clip cut off the outline
  EXPECT_EQ(s.At(34, 25), kPaper);
  EXPECT_EQ(s.At(33, 26), kPaper);
}

TEST(CanvasBox, DrawBoxSetsTheRightAndBottomEdges) {
  Drawing d;
  d.canvas.DrawBox(10, 10, 20, 20, 1, kInk);
  EXPECT_EQ(d.surface.At(20, 20), kInk);
  EXPECT_EQ(d.surface.At(20, 10), kInk);
  EXPECT_EQ(d.surface.At(10, 20), kInk);
  EXPECT_EQ(d.surface.At(21, 15), kPaper);
  EXPECT_EQ(d.surface.At(15, 21), kPaper);
  EXPECT_EQ(d.surface.At(15, 15), kPaper);  // the inside is not filled
  // Both edges are included, so the box is 11 x 11 and its outline has 4 * 11 - 4 = 40 pixels,
  // each corner counted once.
  EXPECT_EQ(CountInk(d.surface), 40);
}

TEST(CanvasBox, WidePensSpreadAroundEveryEdgeWithFullCorners) {
  for (int w = 1; w <= 5; ++w) {
    SCOPED_TRACE("width " + std::to_string(w));
    const int before = (w - 1) / 2, after = w / 2;
    Drawing forward, backward;
    forward.canvas.DrawBox(10, 12, 30, 25, w, kInk);
    backward.canvas.DrawBox(30, 25, 10, 12, w, kInk);  // corners in the other order
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        const bool outer = x >= 10 - before && x <= 30 + after && y >= 12 - before && y <= 25 + after;
        // The hole is what the inner sides of the four edges leave free. For width 2 the outline
        // reaches from x = 10 to 31 and the hole from 12 to 29. The box drawn from the opposite
        // corner must match, so an even pen's extra pixel may not change sides.
        const bool hole = x > 10 + after && x < 30 - before && y > 12 + after && y < 25 - before;
        ASSERT_EQ(forward.surface.At(x, y) == kInk, outer && !hole) << x << "," << y;
        ASSERT_EQ(backward.surface.At(x, y), forward.surface.At(x, y)) << x << "," << y;
      }
    }
  }
}

TEST(CanvasBox, FillBoxStopsBeforeRightAndBottom) {
  Drawing d;
  // Unlike DrawBox, the right and bottom coordinates are left out: the box covers 10 to 19 both
  // ways, with its one-pixel outline inside that range and an 8 x 8 light grey fill.
  d.canvas.FillBox(10, 10, 20, 20, 1, kInk);
  EXPECT_EQ(Picture(d.surface, {9, 9, 21, 21}),
            (std::vector<std::string>{
                "............", ".##########.", ".#++++++++#.", ".#++++++++#.", ".#++++++++#.",
                ".#++++++++#.", ".#++++++++#.", ".#++++++++#.", ".#++++++++#.", ".#++++++++#.",
                ".##########.", "............"}));
}

TEST(CanvasBox, FillBoxWidthZeroFillsWithoutOutline) {
  Drawing d;
  d.canvas.FillBox(2, 3, 6, 5, 0, kInk);
  EXPECT_EQ(Picture(d.surface, {1, 2, 7, 6}),
            (std::vector<std::string>{"......", ".++++.", ".++++.", "......"}));
}

TEST(CanvasBox, FillBoxWideOutlineIsDrawBoxOfTheExclusiveEdges) {
  for (int w = 1; w <= 5; ++w) {
    SCOPED_TRACE("width " + std::to_string(w));
    Drawing filled, outlined;
    filled.canvas.FillBox(10, 10, 30, 28, w, kInk);
    // FillBox ends before 30 and 28, so the matching DrawBox takes 29 and 27 as its last column
    // and row.
    outlined.canvas.DrawBox(10, 10, 29, 27, w, kInk);
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        const bool inside = x >= 10 && x < 30 && y >= 10 && y < 28;
        // Ink is tested first because the outline lies over the fill, and a wide one also reaches
        // outside the box: width 5 covers columns 8 to 12 around the left edge.
        const Colour expected = outlined.surface.At(x, y) == kInk ? kInk
                                : inside                         ? palette::LightGrey
                                                                 : kPaper;
        ASSERT_EQ(filled.surface.At(x, y), expected) << x << "," << y;
      }
    }
  }
}

TEST(CanvasBox, EmptyFillBoxDrawsNothing) {
  Drawing d;
  // An empty box gets no outline either, even with a pen width of 1; the second call has no height
  // and no outline.
  d.canvas.FillBox(10, 10, 10, 20, 1, kInk);
  d.canvas.FillBox(10, 10, 20, 10, 0, kInk);
  EXPECT_EQ(Picture(d.surface, {0, 0, 64, 48}), Picture(Surface(64, 48, kPaper), {0, 0, 64, 48}));
}

TEST(CanvasText, StartsBlackOnWhite) {
  Surface s(8, 8, kPaper);
  Canvas canvas(s, 0, 0, s.Bounds());
  EXPECT_EQ(canvas.TextColour(), palette::Black);
  EXPECT_EQ(canvas.BackColour(), palette::White);
}

TEST(CanvasText, CellsAreOpaqueAndExactlyAsWideAsMeasured) {
  Surface s(120, 30, kPaper);
  Canvas canvas(s, 0, 0, s.Bounds());
  const std::string text = "Jy_| 17 Wq";
  const int width = canvas.TextWidth(text);
  canvas.DrawText(5, 6, text);
  int textPixels = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 120; ++x) {
      const bool cell = x >= 5 && x < 5 + width && y >= 6 && y < 6 + kLineHeight;
      const Colour c = s.At(x, y);
      if (!cell) {
        ASSERT_EQ(c, kPaper) << x << "," << y;
      } else {
        // The paper is neither black nor white, so a cell pixel that was not painted fails here,
        // and so does any blend between text and background colour.
        ASSERT_TRUE(c == palette::White || c == palette::Black) << x << "," << y;
        textPixels += c == palette::Black;
      }
    }
  }
  // Guards against a cell that is filled with background but shows no letters, which the checks in
  // the loop would accept.
  EXPECT_GT(textPixels, 40);
}

TEST(CanvasText, LightGreyCellOnLightGreyShowsNoCell) {
  Surface s(100, 20, palette::LightGrey);
  Canvas canvas(s, 0, 0, s.Bounds());
  canvas.SetBackColour(palette::LightGrey);
  canvas.SetTextColour(palette::DarkBlue);
  canvas.DrawText(3, 3, "Frequency");
  for (std::uint32_t p : s.Pixels()) {
    ASSERT_TRUE(p == PixelOf(palette::LightGrey) || p == PixelOf(palette::DarkBlue));
  }
}

TEST(CanvasText, UnprintableCharactersDrawAsQuestionMarks) {
  Surface a(40, 20, kPaper), b(40, 20, kPaper);
  // One control character and one byte above 127, which is a negative value where char is signed.
  // Each must give exactly one '?', so the text keeps its width.
  Canvas(a, 0, 0, a.Bounds()).DrawText(2, 2, "a\x01\xe9");
  Canvas(b, 0, 0, b.Bounds()).DrawText(2, 2, "a??");
  EXPECT_EQ(a.Pixels(), b.Pixels());
}

TEST(CanvasText, TextIsCutAtTheClip) {
  Surface whole(100, 20, kPaper), cut(100, 20, kPaper);
  // The text begins above and to the left of the surface, so its first letters are cut through as
  // well. This drawing, limited only by the surface, is the reference for the smaller clip.
  Canvas(whole, 0, 0, whole.Bounds()).DrawText(-3, -4, "Numbers Drawn");
  const Rect clip{0, 0, 30, 6};
  Canvas(cut, 0, 0, clip).DrawText(-3, -4, "Numbers Drawn");
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 100; ++x) {
      ASSERT_EQ(cut.At(x, y), clip.Contains(x, y) ? whole.At(x, y) : kPaper) << x << "," << y;
    }
  }
}

TEST(CanvasBitmap, CopiesPixelsUnchangedAndClipped) {
  Bitmap bitmap{Surface(5, 4)};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      // Red tells the columns apart and green the rows, so each bitmap pixel is unique and a copy
      // that is off by one cannot match.
      bitmap.pixels.Set(x, y, {static_cast<std::uint8_t>(10 * x + 1), static_cast<std::uint8_t>(y), 7});
    }
  }
  Surface s(20, 20, kPaper);
  Canvas canvas(s, 0, 0, {0, 0, 20, 20});
  canvas.DrawBitmap(3, 2, bitmap);
  canvas.DrawBitmap(-2, 17, bitmap);  // off the left and the bottom
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      Colour expected = kPaper;
      if (x >= 3 && x < 8 && y >= 2 && y < 6) expected = bitmap.pixels.At(x - 3, y - 2);
      // The bitmap's first two columns are off the left edge, so surface column 0 shows bitmap
      // column 2. Rows 17 to 19 show its first three rows, and the fourth is cut off.
      if (x < 3 && y >= 17) expected = bitmap.pixels.At(x + 2, y - 17);
      ASSERT_EQ(s.At(x, y), expected) << x << "," << y;
    }
  }
}

TEST(CanvasAllocation, NoOperationAllocates) {
  Surface s(640, 480, palette::LightGrey);
  // Built before the counting starts, because creating a surface's pixels may allocate and would
  // be counted against the drawing calls.
  Bitmap bitmap{Surface(16, 16, palette::Purple)};
  Canvas canvas(s, 1, 20, {1, 20, 639, 460});
  canvas.DrawText(0, 0, "warm up");  // the font is loaded once, on first use
  const long made = testing::AllocationsDuring([&] {
    for (int i = 0; i < 50; ++i) {
      // Starts and ends far outside the clip, so cutting a long wide line is covered by the count
      // as well as plain drawing.
      canvas.DrawLine(-30000, i, 30000, 400 - i, PenStyle::Solid, 4, palette::Purple);
      canvas.DrawLine(0, i, 600, i, PenStyle::Dotted, 1, palette::Magenta);
      canvas.DrawLine(i, 0, i, 400, PenStyle::Dashed, 1, palette::Magenta);
      canvas.DrawBox(1, 1, 636, 438, 3, palette::Red);
      canvas.FillBox(1, 1, 637, 439, 2, palette::Red);
      canvas.SetTextColour(palette::DarkBlue);
      canvas.SetBackColour(palette::LightGrey);
      canvas.DrawText(130, 50, "Reg.Factor=");
      canvas.DrawBitmap(249, 40, bitmap);
    }
  });
  EXPECT_EQ(made, 0);
}

}  // namespace
}  // namespace lumora
