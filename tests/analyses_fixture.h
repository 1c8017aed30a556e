// Year tables, histories and a drawing surface for the analyses' tests, built from draws.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <initializer_list>
#include <numeric>
#include <ostream>
#include <vector>

#include "analyses/shared_selection.h"
#include "history/draw_history.h"
#include "history/history_store.h"
#include "platform/canvas.h"
#include "platform/surface.h"

namespace lumora {
inline void PrintTo(const Colour& c, std::ostream* os) {
  *os << int{c.r} << ',' << int{c.g} << ',' << int{c.b};
}
}  // namespace lumora

namespace lumora::fixture {

using Counts = std::array<int, kNumbers + 1>;  // index 0 unused

inline Draw D(int a, int b, int c, int d, int e) {
  return {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(c),
          static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(e)};
}

// Draws in which number n occurs exactly counts[n] times. The counts must add up to a multiple
// of five and none may exceed a fifth of the sum; taking the five numbers with the most draws
// still to place, draw by draw, then always succeeds.
inline std::vector<Draw> DrawsWithCounts(Counts counts) {
  std::vector<Draw> draws;
  std::array<int, kNumbers> order{};
  std::iota(order.begin(), order.end(), 1);
  for (;;) {
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return counts[a] > counts[b]; });
    if (counts[order[0]] == 0) return draws;
    Draw draw{};
    for (int k = 0; k < 5; ++k) {
      assert(counts[order[k]] > 0);
      draw[k] = static_cast<std::uint8_t>(order[k]);
      --counts[order[k]];
    }
    std::sort(draw.begin(), draw.end());
    draws.push_back(draw);
  }
}

// Rows 1..260 the same draw, row 261 the next draw (zeros).
inline YearTable TableOf(const Draw& draw) {
  YearTable table{};
  for (int t = 1; t <= kRingSize; ++t) table[t] = draw;
  return table;
}

// Each row five consecutive numbers of the 34 other than `missing`, cycling through them, so
// `missing` is never drawn and the others are spread evenly.
inline YearTable TableWithout(int missing) {
  std::array<int, 34> others{};
  for (int n = 1, i = 0; n <= kNumbers; ++n) {
    if (n != missing) others[i++] = n;
  }
  YearTable table{};
  for (int t = 1; t <= kRingSize; ++t) {
    for (int k = 0; k < 5; ++k) {
      table[t][k] = static_cast<std::uint8_t>(others[((t - 1) * 5 + k) % 34]);
    }
  }
  return table;
}

// Replaces one number of each given row by `number`; the rows must not hold it yet.
inline void PutIn(YearTable& table, int number, std::initializer_list<int> rows) {
  for (int t : rows) {
    assert(!DrawHolds(table[t], number));
    table[t][0] = static_cast<std::uint8_t>(number);
  }
}

// Rewrites rows first..last so that number n is drawn counts[n] times in them: the counts must
// add up to five per row, none above the number of rows.
inline void SetCounts(YearTable& table, int first, int last, const Counts& counts) {
  const std::vector<Draw> draws = DrawsWithCounts(counts);
  assert(static_cast<int>(draws.size()) == last - first + 1);
  for (int t = first; t <= last; ++t) table[t] = draws[static_cast<std::size_t>(t - first)];
}

// A draw that holds none of the numbers 1..30 the archive tests look at.
inline constexpr Draw kFiller{31, 32, 33, 34, 35};

inline std::vector<Draw> FillerDraws(int count, Draw filler = kFiller) {
  return std::vector<Draw>(static_cast<std::size_t>(count), filler);
}

// `count` filler draws, with `number` added to the draws at `indices` (it replaces the filler's
// first number there).
inline std::vector<Draw> DrawsWithNumberAt(int count, int number, std::vector<int> indices) {
  std::vector<Draw> draws = FillerDraws(count);
  for (int i : indices) draws[static_cast<std::size_t>(i)][0] = static_cast<std::uint8_t>(number);
  return draws;
}

// The built-in sample history, repeated until it holds `count` draws.
inline std::vector<Draw> BuiltInCycled(int count) {
  const std::vector<Draw> builtIn = BuiltInDraws();
  std::vector<Draw> draws;
  draws.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    draws.push_back(builtIn[static_cast<std::size_t>(i) % builtIn.size()]);
  }
  return draws;
}

// A whole history, its year table built the way the program builds its own, and the selection
// a paint reads.
struct Fixture {
  DrawHistory history;
  YearTable table{};
  SharedSelection selection;
  AnalysisContext Context() { return {history, table, selection}; }
};

inline Fixture HistoryWith(std::vector<Draw> draws) {
  Fixture f;
  f.history = HistoryFromDraws(std::move(draws));
  f.table = BuildYearTable(f.history);
  return f;
}

// A history whose last 260 draws are the table's rows 1..260, with `older` draws before them.
inline Fixture HistoryWith(const YearTable& table, int older = 13) {
  std::vector<Draw> draws;
  for (int j = 0; j < older; ++j) draws.push_back(table[1 + j % kRingSize]);
  for (int t = 1; t <= kRingSize; ++t) draws.push_back(table[t]);
  return HistoryWith(std::move(draws));
}

// A client area as a window is first shown: light grey, drawn only through the real Canvas.
struct Screen {
  Screen() = default;
  Screen(const Screen&) = delete;  // the Canvas draws on this Screen's own surface
  Screen& operator=(const Screen&) = delete;

  Colour At(int x, int y) const { return surface.At(x, y); }
  // Pixels of `colour` inside the rectangle (right and bottom exclusive).
  int CountIn(Rect area, Colour colour) const {
    int count = 0;
    area = area.Intersect(surface.Bounds());
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) count += surface.At(x, y) == colour;
    }
    return count;
  }

  Surface surface{638, 441, palette::LightGrey};
  Canvas canvas{surface, 0, 0, surface.Bounds()};
};

// The smallest rectangle holding every pixel in which two pictures of one size differ.
inline Rect DifferenceBox(const Surface& a, const Surface& b) {
  Rect box;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.At(x, y) != b.At(x, y)) box = box.Union({x, y, x + 1, y + 1});
    }
  }
  return box;
}

}  // namespace lumora::fixture
