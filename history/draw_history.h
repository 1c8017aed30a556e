// The draw history: every draw since the first, the ring of the last 260, the year table built
// from the ring and the period table that turns a period into a range of year-table rows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/result.h"
#include "history/calendar.h"

namespace lumora {

// Five numbers 1..35, all different, or five zeros for a placeholder draw.
using Draw = std::array<std::uint8_t, 5>;

inline constexpr int kNumbers = 35;
inline constexpr int kRingSize = 260;
inline constexpr int kYearRows = 261;        // rows 1..260 the last 260 draws, 261 the next draw
inline constexpr int kMaxDrawCount = 32767;  // DrawCount is 16-bit signed
inline constexpr int kPeriods = 6;

constexpr bool IsPlaceholder(const Draw& draw) {
  return draw[0] == 0 && draw[1] == 0 && draw[2] == 0 && draw[3] == 0 && draw[4] == 0;
}

// True when the draw holds number n (1..35); a placeholder holds none.
constexpr bool DrawHolds(const Draw& draw, int n) {
  for (std::uint8_t value : draw) {
    if (value == n) return true;
  }
  return false;
}

// Where each number was drawn: for n = 1..35 the archive indices of the draws that hold n, in
// increasing order, and in list 0 the placeholder draws. Kept up to date whenever a draw is
// stored or corrected, so that the charts of the whole archive read it instead of counting the
// archive at every paint.
struct DrawingIndex {
  std::array<std::vector<std::int16_t>, kNumbers + 1> Drawings;
  int IndexedDraws = 0;  // the archive draws the lists cover, to check they follow the archive

  // How many of the draws 0..last hold number n (placeholders for n = 0).
  int CountUpTo(int n, int last) const;
};

struct DrawHistory {
  std::uint16_t RingPos = 0;                     // slot 1..260 holding the newest draw
  std::uint8_t RingCycles = 0;                   // times the ring wrapped from slot 260 to 1
  std::array<Draw, kRingSize + 1> RecentRing{};  // slots 1..260; slot 0 unused
  std::vector<Draw> DrawArchive;                 // index 0 is the first draw of the game
  // The day number (calendar.h) of each draw of DrawArchive, strictly increasing, and how the
  // date of the next draw follows from them.
  std::vector<std::int32_t> DrawDates;
  Schedule schedule = Schedule::BuiltIn;
  WeekdaySet drawDays = 0;  // the weekdays of new draws, for Schedule::DrawDays
  DrawingIndex Index;       // follows DrawArchive; see DrawingIndex
};

// Rows 1..261; row 0 unused so that row numbers read as the tables give them.
using YearTable = std::array<Draw, kYearRows + 1>;

// Periods 1..6: past year, 6 months, 3 months, 6 weeks, 3 weeks, since the first draw.
inline constexpr std::array<std::int16_t, kPeriods + 1> PeriodStart{0, 1, 131, 196, 231, 246, 261};
inline constexpr std::array<std::int16_t, kPeriods + 1> PeriodLength{0, 260, 130, 65, 30, 15, 0};
inline constexpr std::array<std::int16_t, kPeriods + 1> PeriodHalf{0, 130, 65, 32, 15, 7, 0};

std::int16_t DrawCount(const DrawHistory& history);

const Draw& ArchiveDraw(const DrawHistory& history, int j);
const Draw& YearRow(const YearTable& table, int t);
int RowToArchiveIndex(const DrawHistory& history, int t);
constexpr int RingSlot(int j) { return (j % kRingSize) + 1; }

YearTable BuildYearTable(const DrawHistory& history);

// Day number of draw k, 0..DrawCount: the stored date of an entered draw, and for k = DrawCount
// the date of the next draw (the built-in schedule's, or the next draw day after the newest).
int DrawDay(const DrawHistory& history, int k);

// Builds the whole in-memory history (archive, ring position, cycles and ring) from a list of
// draws in index order, dated by the built-in game's schedule. Requires at least 260 and at
// most 32,767 draws. A game with dates of its own: HistoryFromGame (game.h).
DrawHistory HistoryFromDraws(std::vector<Draw> draws);

// The drawing index of an archive, built from scratch.
DrawingIndex BuildDrawingIndex(const std::vector<Draw>& archive);

// True when a draw is five different numbers 1..35 or five zeros.
bool IsValidDraw(const Draw& draw);

// Whether a draw may be stored for year-table row t: t is 1..261, the numbers are five different
// numbers 1..35, and a new draw (t = 261) still fits. Changes nothing.
Status CheckDrawToStore(const DrawHistory& history, int t, const Draw& numbers);

// Records a draw for year-table row t in memory only: 261 adds a new draw, dated DrawDay(history,
// DrawCount), 1..260 corrects one of the last 260. The one place the history changes. Refuses a new
// draw when the history already holds 32,767 draws ("the history is full"); then nothing changes.
// The durable save is HistoryStore::StoreDraw, which calls this only after its commit succeeded.
Status StoreDrawInMemory(DrawHistory& history, YearTable& table, int t, const Draw& numbers);

}  // namespace lumora
