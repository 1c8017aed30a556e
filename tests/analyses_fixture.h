// Year tables, histories and a drawing surface for the analyses' tests, built from draws.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "analyses/shared_selection.h"
#include "history/draw_history.h"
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

// Rewrites rows first..last so that number n is drawn counts[n] times in them. The counts must
// add up to five per row and none may exceed the number of rows; taking the five numbers with
// the most draws still to place, row by row, then always succeeds.
inline void SetCounts(YearTable& table, int first, int last, const Counts& counts) {
  Counts left = counts;
  int total = 0;
  for (int n = 1; n <= kNumbers; ++n) total += counts[n];
  assert(total == 5 * (last - first + 1));
  for (int t = first; t <= last; ++t) {
    std::array<int, kNumbers> order{};
    for (int i = 0; i < kNumbers; ++i) order[i] = i + 1;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return left[a] > left[b]; });
    for (int k = 0; k < 5; ++k) {
      assert(left[order[k]] > 0);
      --left[order[k]];
      table[t][k] = static_cast<std::uint8_t>(order[k]);
    }
  }
}

// A whole history whose last 260 draws are the table's rows 1..260, built the way the program
// builds its own, with `older` draws before them.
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

inline Fixture HistoryWith(const YearTable& table, int older = 13) {
  std::vector<Draw> draws;
  for (int j = 0; j < older; ++j) draws.push_back(table[1 + j % kRingSize]);
  for (int t = 1; t <= kRingSize; ++t) draws.push_back(table[t]);
  return HistoryWith(std::move(draws));
}

// A client area as a window is first shown: light grey, with a Canvas over all of it.
struct Screen {
  Surface surface{638, 441, palette::LightGrey};
  Canvas canvas{surface, 0, 0, surface.Bounds()};

  Colour At(int x, int y) const { return surface.At(x, y); }
  // Pixels of `colour` inside the rectangle (right and bottom exclusive).
  int CountIn(Rect area, Colour colour) const {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) count += surface.At(x, y) == colour;
    }
    return count;
  }
};

}  // namespace lumora::fixture
