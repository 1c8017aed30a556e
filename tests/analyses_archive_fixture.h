// Histories, windows and pixel checks for the tests of the archive analyses and the ticket.
// Each test executable includes this header once, which also makes it count allocations.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <numeric>
#include <vector>

#include "analyses/shared_selection.h"
#include "history/draw_history.h"
#include "history/history_store.h"
#include "platform/canvas.h"
#include "platform/surface.h"

namespace lumora::testing {

// A draw that holds none of the numbers 1..30 the tests look at.
inline constexpr Draw kFiller{31, 32, 33, 34, 35};

inline std::vector<Draw> FillerDraws(int count, Draw filler = kFiller) {
  return std::vector<Draw>(static_cast<std::size_t>(count), filler);
}

// `count` filler draws, with `number` added to the draws at `indices` (it replaces the filler's
// first number there).
inline std::vector<Draw> DrawsWithNumberAt(int count, int number, std::vector<int> indices) {
  std::vector<Draw> draws = FillerDraws(count);
  for (int i : indices) {
    draws[static_cast<std::size_t>(i)][0] = static_cast<std::uint8_t>(number);
  }
  return draws;
}

// Draws in which number n occurs exactly counts[n] times (the sum a multiple of five, no count
// above a fifth of it): each draw takes the five numbers with the most left to place.
inline std::vector<Draw> DrawsWithCounts(std::array<int, kNumbers + 1> counts) {
  std::vector<Draw> draws;
  std::array<int, kNumbers> order{};
  std::iota(order.begin(), order.end(), 1);
  for (;;) {
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return counts[a] > counts[b]; });
    if (counts[order[0]] == 0) return draws;
    Draw draw{};
    for (int k = 0; k < 5; ++k) {
      draw[k] = static_cast<std::uint8_t>(order[k]);
      --counts[order[k]];
    }
    std::sort(draw.begin(), draw.end());
    draws.push_back(draw);
  }
}

// The built-in sample history, repeated until it holds `count` draws.
inline std::vector<Draw> BuiltInCycled(int count) {
  const std::vector<Draw> builtIn = BuiltInDraws();
  std::vector<Draw> draws;
  draws.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    draws.push_back(builtIn[static_cast<std::size_t>(i) % builtIn.size()]);
  return draws;
}

// A history and everything a window's paint reads from it.
struct ArchiveWorld {
  explicit ArchiveWorld(std::vector<Draw> draws)
      : history(HistoryFromDraws(std::move(draws))), table(BuildYearTable(history)) {}
  ArchiveWorld(const ArchiveWorld&) = delete;
  ArchiveWorld& operator=(const ArchiveWorld&) = delete;

  AnalysisContext Context() { return {history, table, selection}; }

  DrawHistory history;
  YearTable table;
  SharedSelection selection;
};

// A client area as the platform shows it: light grey, drawn only through the real Canvas.
struct TestWindow {
  TestWindow() : surface(638, 441, palette::LightGrey), canvas(surface, 0, 0, surface.Bounds()) {}
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  Colour At(int x, int y) const { return surface.At(x, y); }

  // Pixels of `colour` in the rectangle (right and bottom exclusive).
  int Count(Rect area, Colour colour) const {
    int found = 0;
    area = area.Intersect(surface.Bounds());
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) found += surface.At(x, y) == colour;
    }
    return found;
  }

  Surface surface;
  Canvas canvas;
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

// Allocations made by this test executable so far; a paint must not change it.
inline std::atomic<long> allocationCount{0};

}  // namespace lumora::testing

// Replacements of the global allocation functions, defined once per test executable. GCC takes
// free() in a replaced operator delete for a mismatch with new; here both sides are malloc's.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++lumora::testing::allocationCount;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The standard library's temporary buffers take the nothrow form; it must free alike.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++lumora::testing::allocationCount;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
