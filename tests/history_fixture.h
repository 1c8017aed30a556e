// Histories for the history tests: every draw tells its own index, so a draw in the wrong
// place shows at once.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "history/calendar.h"
#include "history/draw_history.h"
#include "history/game.h"

namespace lumora::fixture {

// A file's bytes, to show that something left it unchanged.
inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The j-th set of five numbers 1..35 in lexicographic order: different for every j below
// 324,632, so far more than a history's 32,767 draws.
inline Draw DrawNumber(int j) {
  auto choose = [](int n, int k) {
    long long result = 1;
    for (int i = 1; i <= k; ++i) result = result * (n - k + i) / i;
    return static_cast<int>(result);
  };
  Draw draw{};
  int rank = j;
  int next = 1;
  for (int position = 0; position < 5; ++position) {
    while (true) {
      const int withThis = choose(kNumbers - next, 4 - position);
      if (rank < withThis) break;
      rank -= withThis;
      ++next;
    }
    draw[static_cast<std::size_t>(position)] = static_cast<std::uint8_t>(next++);
  }
  return draw;
}

// count draws, DrawNumber(j) each, with five zeros at the given indices.
inline std::vector<Draw> DrawsWith(int count, std::vector<int> placeholders = {}) {
  std::vector<Draw> draws;
  for (int j = 0; j < count; ++j) draws.push_back(DrawNumber(j));
  for (int j : placeholders) draws[static_cast<std::size_t>(j)] = Draw{};
  return draws;
}

inline DrawHistory HistoryWith(int count, std::vector<int> placeholders = {}) {
  return HistoryFromDraws(DrawsWith(count, std::move(placeholders)));
}

// A game as a real lottery runs one: its first draw on Wednesday January 7, 2009, then every
// Monday, Wednesday and Saturday, except the two holidays Saturday December 26, 2009 and Monday
// April 5, 2010 (Easter Monday), when no draw was held. Draw k holds DrawNumber(k).
inline constexpr WeekdaySet kMonWedSat = WeekdayBit(1) | WeekdayBit(3) | WeekdayBit(6);
inline constexpr int kFirstWednesday = DayNumber(2009, 1, 7);
inline constexpr int kBoxingDay = DayNumber(2009, 12, 26);
inline constexpr int kEasterMonday = DayNumber(2010, 4, 5);

inline Game WednesdayGame(int count) {
  Game game;
  game.schedule = Schedule::DrawDays;
  game.drawDays = kMonWedSat;
  int day = kFirstWednesday;
  for (int k = 0; k < count; ++k) {
    game.draws.push_back(DrawNumber(k));
    game.dates.push_back(day);
    do {
      day = NextDrawDayAfter(day, kMonWedSat);
    } while (day == kBoxingDay || day == kEasterMonday);
  }
  return game;
}

// Every invariant of the history and its year table.
inline void ExpectConsistent(const DrawHistory& history, const YearTable& table) {
  const int count = DrawCount(history);
  ASSERT_EQ(static_cast<int>(history.DrawArchive.size()), count);
  ASSERT_GE(count, kRingSize);
  EXPECT_EQ(history.RingPos, (count - 1) % kRingSize + 1);
  EXPECT_EQ(history.RingCycles, (count - 1) / kRingSize);
  for (int j = count - kRingSize; j < count; ++j) {
    EXPECT_EQ(history.RecentRing[static_cast<std::size_t>(RingSlot(j))], ArchiveDraw(history, j))
        << "ring slot of draw " << j;
  }
  for (int t = 1; t <= kRingSize; ++t) {
    EXPECT_EQ(YearRow(table, t), ArchiveDraw(history, RowToArchiveIndex(history, t)))
        << "row " << t;
  }
  EXPECT_EQ(YearRow(table, kYearRows), Draw{});
  ASSERT_EQ(history.DrawDates.size(), history.DrawArchive.size());
  for (int j = 1; j < count; ++j) {
    EXPECT_LT(history.DrawDates[static_cast<std::size_t>(j - 1)],
              history.DrawDates[static_cast<std::size_t>(j)])
        << "date of draw " << j;
  }
  EXPECT_GT(DrawDay(history, count), DrawDay(history, count - 1)) << "the next draw's date";
  // The drawing index follows the archive as if built afresh.
  const DrawingIndex fresh = BuildDrawingIndex(history.DrawArchive);
  EXPECT_EQ(history.Index.IndexedDraws, fresh.IndexedDraws);
  for (int n = 0; n <= kNumbers; ++n) {
    EXPECT_EQ(history.Index.Drawings[static_cast<std::size_t>(n)],
              fresh.Drawings[static_cast<std::size_t>(n)])
        << "drawings of " << n;
  }
}

}  // namespace lumora::fixture
