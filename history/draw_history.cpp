// The draw history in memory: the archive, the ring of the last 260 draws and the year table.
#include "history/draw_history.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "history/game.h"

namespace lumora {

// Keeps the archive, its dates, the ring and the per-number index in step as views of one list of
// draws. HistoryFromGame fills them from a Game, and StoreDrawInMemory later changes them
// together, once CheckDrawToStore has accepted the draw. The year table is held by the caller and
// passed in, so it matches the history only if the same table goes with each store. The draw count
// is derived from the ring position, not from the archive size, so the two must move together on
// each append.
std::int16_t DrawCount(const DrawHistory& history) {
  // In a filled history RingPos runs from 1 to 260 and is never 0, so 520 draws are 1 cycle and
  // position 260. The maximum of 32,767 is 126 cycles and position 7, which still fits the 16-bit
  // result.
  return static_cast<std::int16_t>(history.RingCycles * kRingSize + history.RingPos);
}

const Draw& ArchiveDraw(const DrawHistory& history, int j) {
  assert(j >= 0 && j < static_cast<int>(history.DrawArchive.size()));
  return history.DrawArchive[static_cast<std::size_t>(j)];
}

const Draw& YearRow(const YearTable& table, int t) {
  assert(t >= 1 && t <= kYearRows);
  return table[static_cast<std::size_t>(t)];
}

int RowToArchiveIndex(const DrawHistory& history, int t) {
  // With 300 draws, row 1 is index 40, row 260 is index 299, the newest, and row 261 is index 300,
  // one past the end of the archive.
  return DrawCount(history) - kYearRows + t;
}

YearTable BuildYearTable(const DrawHistory& history) {
  assert(history.RingPos >= 1 && history.RingPos <= kRingSize);
  YearTable table{};
  // With RingPos 3 the cursor visits slots 4 to 260 and then 1, 2, 3, so row 1 gets the oldest
  // draw and row 260 the newest.
  int cursor = history.RingPos;
  for (int t = 1; t <= kRingSize; ++t) {
    cursor = cursor == kRingSize ? 1 : cursor + 1;  // starts after the newest: the oldest slot
    table[static_cast<std::size_t>(t)] = history.RecentRing[static_cast<std::size_t>(cursor)];
  }
  table[kYearRows] = Draw{};
  return table;
}

int DrawDay(const DrawHistory& history, int k) {
  const int count = static_cast<int>(history.DrawDates.size());
  assert(k >= 0 && k <= count && count > 0);
  if (k < count) return history.DrawDates[static_cast<std::size_t>(k)];
  // Only k equal to the count gets here. The built-in schedule dates it from the index alone, the
  // other from the newest stored date and the draw weekdays.
  if (history.schedule == Schedule::BuiltIn) return BuiltInDrawDay(k);
  return NextDrawDayAfter(history.DrawDates.back(), history.drawDays);
}

namespace {

// The lists of the index that draw j belongs to: its numbers, or list 0 for a placeholder.
template <typename Visit>
void ForEachList(const Draw& draw, Visit visit) {
  if (IsPlaceholder(draw)) {
    visit(0);
    return;
  }
  for (std::uint8_t v : draw) {
    // Values outside 1 to 35 are skipped, so a stray 0 cannot enter list 0, which is kept for
    // placeholders, and a larger value cannot index past the lists.
    if (v >= 1 && v <= kNumbers) visit(v);
  }
}

void AddToIndex(DrawingIndex& index, const Draw& draw, int j) {
  ForEachList(draw, [&](int n) {
    std::vector<std::int16_t>& list = index.Drawings[static_cast<std::size_t>(n)];
    // The sorted position matters for corrections, where j can fall in the middle of the list; a
    // newly added draw lands at the end. CountUpTo and RemoveFromIndex search by halves and rely
    // on this order.
    list.insert(std::upper_bound(list.begin(), list.end(), j), static_cast<std::int16_t>(j));
  });
}

// draw must be the one that j was indexed under, so call this before the archive entry is
// overwritten.
void RemoveFromIndex(DrawingIndex& index, const Draw& draw, int j) {
  ForEachList(draw, [&](int n) {
    std::vector<std::int16_t>& list = index.Drawings[static_cast<std::size_t>(n)];
    const auto at = std::lower_bound(list.begin(), list.end(), j);
    assert(at != list.end() && *at == j);
    list.erase(at);
  });
}

}  // namespace

int DrawingIndex::CountUpTo(int n, int last) const {
  const std::vector<std::int16_t>& list = Drawings[static_cast<std::size_t>(n)];
  // The position after the last entry not above last is the count: for the list 2, 5, 9 and last 5
  // it is 2.
  return static_cast<int>(std::upper_bound(list.begin(), list.end(), last) - list.begin());
}

DrawingIndex BuildDrawingIndex(const std::vector<Draw>& archive) {
  DrawingIndex index;
  const int count = static_cast<int>(archive.size());
  for (int j = 0; j < count; ++j) {
    ForEachList(archive[static_cast<std::size_t>(j)], [&](int n) {
      // Draws are visited in index order, so appending alone keeps each list sorted.
      index.Drawings[static_cast<std::size_t>(n)].push_back(static_cast<std::int16_t>(j));
    });
  }
  index.IndexedDraws = count;
  return index;
}

DrawHistory HistoryFromDraws(std::vector<Draw> draws) {
  return HistoryFromGame(BuiltInScheduleGame(std::move(draws)));
}

DrawHistory HistoryFromGame(Game game) {
  const int count = static_cast<int>(game.draws.size());
  assert(count >= kRingSize && count <= kMaxDrawCount);
  assert(game.dates.size() == game.draws.size());
  DrawHistory history;
  // Subtracting 1 first keeps the position in 1 to 260: 260 draws give position 260 and cycle 0,
  // 261 draws give position 1 and cycle 1.
  history.RingPos = static_cast<std::uint16_t>((count - 1) % kRingSize + 1);
  history.RingCycles = static_cast<std::uint8_t>((count - 1) / kRingSize);
  // Starting 260 before the end is why a shorter game is not accepted. RingSlot puts the newest
  // draw, count - 1, exactly in slot RingPos.
  for (int j = count - kRingSize; j < count; ++j) {
    history.RecentRing[static_cast<std::size_t>(RingSlot(j))] =
        game.draws[static_cast<std::size_t>(j)];
  }
  // Room for the next draw, so that saving one never has to grow the archive first.
  game.draws.reserve(game.draws.size() + 1);
  game.dates.reserve(game.dates.size() + 1);
  history.DrawArchive = std::move(game.draws);
  history.DrawDates = std::move(game.dates);
  history.Index = BuildDrawingIndex(history.DrawArchive);
  history.schedule = game.schedule;
  history.drawDays = game.drawDays;
  assert(DrawCount(history) == count);
  return history;
}

Game GameOf(const DrawHistory& history) {
  return Game{history.DrawArchive, history.DrawDates, history.schedule, history.drawDays};
}

bool IsValidDraw(const Draw& draw) {
  if (IsPlaceholder(draw)) return true;
  for (std::size_t i = 0; i < draw.size(); ++i) {
    if (draw[i] < 1 || draw[i] > kNumbers) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (draw[j] == draw[i]) return false;
    }
  }
  return true;
}

Status CheckDrawToStore(const DrawHistory& history, int t, const Draw& numbers) {
  if (t < 1 || t > kYearRows) {
    return Error{"Row " + std::to_string(t) +
                 " is not a row of the last 260 draws or the next draw."};
  }
  // IsValidDraw accepts five zeros, so the placeholder is refused separately: a history may
  // contain one, but none can be saved through here.
  if (IsPlaceholder(numbers) || !IsValidDraw(numbers)) {
    return Error{"A draw to save must be five different numbers from 1 to 35."};
  }
  // Only row 261 adds a draw, so a full history can still be corrected.
  if (t == kYearRows && DrawCount(history) >= kMaxDrawCount) {
    return Error{"The draw cannot be added: the history is full (it holds " +
                 std::to_string(kMaxDrawCount) + " draws, the most it can hold)."};
  }
  return Status::Ok();
}

Status StoreDrawInMemory(DrawHistory& history, YearTable& table, int t, const Draw& numbers) {
  if (Status check = CheckDrawToStore(history, t, numbers); !check.ok()) return check;
  if (t == kYearRows) {
    // Read before the archive and dates grow, because DrawDay gives the next date only while k
    // equals the number of stored dates.
    const int day = DrawDay(history, DrawCount(history));
    history.DrawArchive.push_back(numbers);
    history.DrawDates.push_back(day);
    AddToIndex(history.Index, numbers, static_cast<int>(history.DrawArchive.size()) - 1);
    ++history.Index.IndexedDraws;
    if (history.RingPos == kRingSize) {
      history.RingPos = 1;
      ++history.RingCycles;
    } else {
      ++history.RingPos;
    }
    history.RecentRing[history.RingPos] = numbers;  // replaces the draw from 260 draws earlier
    // A new draw moves the others down one row, so the whole table is rebuilt; a correction
    // changes a single row.
    table = BuildYearTable(history);
  } else {
    const int j = RowToArchiveIndex(history, t);
    // The old draw is taken out of the index while the archive still holds it. Numbers common to
    // both draws are removed and then added again.
    RemoveFromIndex(history.Index, history.DrawArchive[static_cast<std::size_t>(j)], j);
    AddToIndex(history.Index, numbers, j);
    history.DrawArchive[static_cast<std::size_t>(j)] = numbers;
    history.RecentRing[static_cast<std::size_t>(RingSlot(j))] = numbers;
    table[static_cast<std::size_t>(t)] = numbers;
  }
  assert(static_cast<int>(history.DrawArchive.size()) == DrawCount(history));
  assert(history.DrawDates.size() == history.DrawArchive.size());
  assert(history.Index.IndexedDraws == static_cast<int>(history.DrawArchive.size()));
  return Status::Ok();
}

}  // namespace lumora
