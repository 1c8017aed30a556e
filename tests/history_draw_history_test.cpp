// The draw history in memory: the built-in history, the ring and the year table, saving a new
// draw or a correction, and the limits.
#include <gtest/gtest.h>

#include "history/draw_history.h"
#include "history/history_csv.h"
#include "history/history_store.h"
#include "resources/embedded_files.h"
#include "tests/history_fixture.h"

namespace lumora {
namespace {

using fixture::DrawNumber;
using fixture::ExpectConsistent;
using fixture::HistoryWith;
using fixture::WednesdayGame;

TEST(BuiltInHistory, HasTheShapeTheProgramStartsWith) {
  // With 1053 draws, the newest has index 1052 = 4 * 260 + 12, so it lies in slot 13 after four
  // completed rounds of the ring. The year table covers the last 260 draws, 793 to 1052, as rows 1
  // to 260.
  const DrawHistory history = HistoryFromDraws(BuiltInDraws());
  const YearTable table = BuildYearTable(history);
  EXPECT_EQ(DrawCount(history), 1053);
  EXPECT_EQ(history.RingPos, 13);
  EXPECT_EQ(history.RingCycles, 4);
  EXPECT_EQ(RingSlot(1052), 13);
  EXPECT_EQ(YearRow(table, 260), ArchiveDraw(history, 1052));
  EXPECT_EQ(YearRow(table, 1), ArchiveDraw(history, 793));
  // Rows 1..247 come from slots 14..260, rows 248..260 from slots 1..13.
  EXPECT_EQ(YearRow(table, 1), history.RecentRing[14]);
  EXPECT_EQ(YearRow(table, 248), history.RecentRing[1]);
  ExpectConsistent(history, table);

  std::vector<int> placeholders;
  for (int j = 0; j < DrawCount(history); ++j) {
    const Draw& draw = ArchiveDraw(history, j);
    // A placeholder passes as a valid draw, so the two kinds have to be told apart separately.
    // Only real draws are held to ascending order.
    ASSERT_TRUE(IsValidDraw(draw)) << j;
    if (IsPlaceholder(draw)) {
      placeholders.push_back(j);
    } else {
      EXPECT_TRUE(std::is_sorted(draw.begin(), draw.end())) << "draw " << j << " is not ascending";
    }
  }
  ASSERT_EQ(placeholders.size(), 3u);
  // Every row of the starting year table therefore holds real numbers.
  for (int j : placeholders) EXPECT_LT(j, 1053 - 260) << "a placeholder among the last 260";
}

TEST(BuiltInHistory, EmbeddedCsvIsExactlyWhatExportWrites) {
  EXPECT_EQ(FormatHistoryCsv(BuiltInDraws()), EmbeddedText("initial_history.csv"));
}

TEST(DrawHistory, FromDrawsHoldsEveryInvariantAtEachRingPosition) {
  // The counts lie around the turns of the ring: exactly full at 260 and 520, one short at 519,
  // just begun again at 261 and 521. 1053 stops partway round, and the last is the largest history
  // allowed.
  for (int count : {260, 261, 519, 520, 521, 1053, kMaxDrawCount}) {
    SCOPED_TRACE(count);
    const DrawHistory history = HistoryWith(count);
    EXPECT_EQ(DrawCount(history), count);
    ExpectConsistent(history, BuildYearTable(history));
  }
}

TEST(DrawHistory, YearTableWithFullRingStartsAtSlotOne) {
  const DrawHistory history = HistoryWith(520);
  // A full ring keeps position 260 and does not go to 0 or on to the next round: draw 519 = 1 *
  // 260 + 259 gives slot 260 and one completed round. Rows and slots then have the same numbers.
  ASSERT_EQ(history.RingPos, 260);
  ASSERT_EQ(history.RingCycles, 1);
  const YearTable table = BuildYearTable(history);
  EXPECT_EQ(YearRow(table, 1), history.RecentRing[1]);
  EXPECT_EQ(YearRow(table, 260), history.RecentRing[260]);
  EXPECT_EQ(YearRow(table, 260), DrawNumber(519));
  // Row 261 is one past the table and stands for the draw still to come. Row t is draw count - 261
  // + t, here 520 - 261 + 261 = 520.
  EXPECT_EQ(RowToArchiveIndex(history, 261), 520);
}

TEST(DrawHistory, PlaceholderCountsAsADrawButHoldsNoNumber) {
  // Draw 1000 of 1053 is year-table row 208.
  const DrawHistory history = HistoryWith(1053, {1000});
  const YearTable table = BuildYearTable(history);
  const Draw& row = YearRow(table, 208);
  EXPECT_TRUE(IsPlaceholder(row));
  EXPECT_TRUE(IsValidDraw(row));
  for (int n = 1; n <= kNumbers; ++n) EXPECT_FALSE(DrawHolds(row, n)) << n;
  // The span of rows 201..215 is still fifteen draws, and the others' numbers are all there.
  int draws = 0;
  int numbers = 0;
  for (int t = 201; t <= 215; ++t) {
    ++draws;
    for (int n = 1; n <= kNumbers; ++n) numbers += DrawHolds(YearRow(table, t), n) ? 1 : 0;
  }
  EXPECT_EQ(draws, 15);
  // Fourteen real draws give five numbers each, 70 in all; the placeholder adds to the count of
  // draws but not to the count of numbers.
  EXPECT_EQ(numbers, 14 * 5);
}

TEST(StoreDrawInMemory, NewDrawAtFullRingWrapsToSlotOne) {
  DrawHistory history = HistoryWith(520);
  YearTable table = BuildYearTable(history);
  // A copy, since the store moves every row up by one and a reference to row 260 would then show
  // the new draw.
  const Draw oldNewest = YearRow(table, 260);
  const Draw numbers{3, 9, 17, 22, 35};
  // Row 261 asks for a new draw; rows 1 to 260 correct an existing one. The new draw takes slot 1
  // and overwrites the oldest draw there, which stays in the archive.
  ASSERT_TRUE(StoreDrawInMemory(history, table, 261, numbers).ok());
  EXPECT_EQ(DrawCount(history), 521);
  EXPECT_EQ(history.RingPos, 1);
  EXPECT_EQ(history.RingCycles, 2);
  EXPECT_EQ(history.RecentRing[1], numbers);
  EXPECT_EQ(ArchiveDraw(history, 520), numbers);
  EXPECT_EQ(YearRow(table, 260), numbers);
  EXPECT_EQ(YearRow(table, 259), oldNewest);
  ExpectConsistent(history, table);
}

TEST(StoreDrawInMemory, RunOfNewDrawsKeepsEveryInvariant) {
  DrawHistory history = HistoryWith(1053);
  YearTable table = BuildYearTable(history);
  // 527 new draws take the ring round more than twice, so each slot is overwritten at least twice.
  // The archive has to keep every draw, including those the ring has lost.
  for (int j = 1053; j < 1053 + 2 * kRingSize + 7; ++j) {
    ASSERT_TRUE(StoreDrawInMemory(history, table, 261, DrawNumber(j)).ok());
    ASSERT_EQ(DrawCount(history), j + 1);
  }
  ExpectConsistent(history, table);
  for (int j = 0; j < DrawCount(history); ++j) ASSERT_EQ(ArchiveDraw(history, j), DrawNumber(j));
}

TEST(StoreDrawInMemory, CorrectionKeepsRingArchiveAndYearTableEqual) {
  for (int count : {520, 1053}) {
    // The rows include both ends of the table and both sides of the ring's wrap. With 1053 draws,
    // row 247 lies in slot 260 and row 248 in slot 1; with 520 draws, row and slot are equal.
    for (int t : {1, 13, 14, 247, 248, 260}) {
      SCOPED_TRACE(::testing::Message() << count << " draws, row " << t);
      DrawHistory history = HistoryWith(count);
      YearTable table = BuildYearTable(history);
      const Draw numbers{1, 2, 3, 4, 35};
      ASSERT_TRUE(StoreDrawInMemory(history, table, t, numbers).ok());
      EXPECT_EQ(DrawCount(history), count);
      EXPECT_EQ(ArchiveDraw(history, count - 261 + t), numbers);
      EXPECT_EQ(YearRow(table, t), numbers);
      ExpectConsistent(history, table);
      // The store changes the table in place, so it is compared with one built afresh from the
      // ring.
      EXPECT_EQ(BuildYearTable(history), table) << "the table no longer matches the ring";
    }
  }
}

// Holds copies made before a store that should be refused, so a partly applied change shows up as
// a difference.
struct Snapshot {
  DrawHistory history;
  YearTable table;
};

void ExpectUnchanged(const Snapshot& before, const DrawHistory& history, const YearTable& table) {
  EXPECT_EQ(history.RingPos, before.history.RingPos);
  EXPECT_EQ(history.RingCycles, before.history.RingCycles);
  EXPECT_EQ(history.RecentRing, before.history.RecentRing);
  EXPECT_EQ(history.DrawArchive, before.history.DrawArchive);
  EXPECT_EQ(table, before.table);
}

// New draws and corrections in turn, over placeholders and over each other: the drawing index
// stays what a fresh count of the archive gives.
TEST(StoreDrawInMemory, DrawingIndexFollowsEveryStoreAndCorrection) {
  // Draw 340 is row 1 of the first table (600 - 261 + 1), so the first new draw pushes a
  // placeholder out. Draws 590 and 591 stay within reach for the whole run and are corrected
  // several times.
  DrawHistory history = HistoryWith(600, {340, 590, 591});
  YearTable table = BuildYearTable(history);
  const Draw corrections[] = {{1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}, {31, 32, 33, 34, 35}};
  for (int k = 0; k < 40; ++k) {
    if (k % 3 == 0) {
      ASSERT_TRUE(StoreDrawInMemory(history, table, 261, DrawNumber(600 + k)).ok());
    } else {
      // The rows of draws 590 and 591 (placeholders until corrected), and the newest rows.
      const int row = k % 2 == 0 ? 590 + k % 4 / 2 - (DrawCount(history) - 261) : 260 - k % 7;
      ASSERT_TRUE(StoreDrawInMemory(history, table, row, corrections[k % 3]).ok());
    }
    // Checked after each step, so a drift is caught at the store that caused it and cannot be
    // hidden by a later one.
    ExpectConsistent(history, table);
  }
}

TEST(StoreDrawInMemory, NewDrawIntoFullHistoryIsRefusedAndChangesNothing) {
  DrawHistory history = HistoryWith(kMaxDrawCount);
  YearTable table = BuildYearTable(history);
  const Snapshot before{history, table};
  const Status status = StoreDrawInMemory(history, table, 261, Draw{1, 2, 3, 4, 5});
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.message().find("the history is full"), std::string::npos) << status.message();
  ExpectUnchanged(before, history, table);
  // A correction still fits.
  EXPECT_TRUE(StoreDrawInMemory(history, table, 260, Draw{1, 2, 3, 4, 5}).ok());
  EXPECT_EQ(DrawCount(history), kMaxDrawCount);
}

TEST(StoreDrawInMemory, RefusesWhatIsNotADrawOrNotARow) {
  struct Case {
    int row;
    Draw numbers;
  };
  // Five zeros are valid as a placeholder inside a history, but they cannot be stored as a draw.
  // The last two cases have good numbers and fail on the row alone, since rows run from 1 to 261.
  const Case cases[] = {
      {261, {1, 2, 3, 4, 4}}, {261, {0, 2, 3, 4, 5}},  {261, {1, 2, 3, 4, 36}},
      {261, {0, 0, 0, 0, 0}}, {100, {7, 7, 8, 9, 10}}, {0, {1, 2, 3, 4, 5}},
      {262, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Built afresh for each case, so a store that wrongly changed something cannot affect the next
    // case.
    DrawHistory history = HistoryWith(1053);
    YearTable table = BuildYearTable(history);
    const Snapshot before{history, table};
    EXPECT_FALSE(StoreDrawInMemory(history, table, c.row, c.numbers).ok());
    ExpectUnchanged(before, history, table);
  }
}

TEST(StoreDrawInMemory, KeepsTheOrderTheNumbersCameIn) {
  DrawHistory history = HistoryWith(1053);
  YearTable table = BuildYearTable(history);
  ASSERT_TRUE(StoreDrawInMemory(history, table, 261, Draw{30, 2, 17, 5, 11}).ok());
  EXPECT_EQ(ArchiveDraw(history, 1053), (Draw{30, 2, 17, 5, 11}));
}

TEST(DrawDates, BuiltInHistoryIsDatedByTheScheduleAndSoIsItsNextDraw) {
  DrawHistory history = HistoryFromDraws(BuiltInDraws());
  // The loop goes one past the newest draw, 1052: asking for the day of index 1053 gives the date
  // of the draw still to come.
  for (int k = 0; k <= 1053; ++k) ASSERT_EQ(DrawDay(history, k), BuiltInDrawDay(k)) << k;
  EXPECT_EQ(DrawDate(history, 1053), (Date{4, 27, 2, 1997}));  // Thursday February 27, 1997
  YearTable table = BuildYearTable(history);
  ASSERT_TRUE(StoreDrawInMemory(history, table, 261, Draw{1, 2, 3, 4, 5}).ok());
  // The store adds the date itself: the caller passes only numbers, and the date is the one just
  // foretold for index 1053.
  EXPECT_EQ(history.DrawDates.back(), DayNumber(1997, 2, 27));
  EXPECT_EQ(DrawDate(history, 1054), (Date{5, 28, 2, 1997}));
  ExpectConsistent(history, table);
}

TEST(DrawDates, AGameKeepsItsOwnDatesAndDrawsNextOnItsDrawDays) {
  const Game game = WednesdayGame(400);
  DrawHistory history = HistoryFromGame(game);
  YearTable table = BuildYearTable(history);
  ExpectConsistent(history, table);
  EXPECT_EQ(DrawDate(history, 0), (Date{3, 7, 1, 2009}));
  EXPECT_EQ(history.DrawDates, game.dates);
  // Around the holidays the next draw day is the one after: Wednesday December 23, 2009, then
  // Monday December 28; Saturday April 3, 2010, then Wednesday April 7.
  for (std::size_t k = 1; k < game.dates.size(); ++k) {
    if (game.dates[k] == DayNumber(2009, 12, 28)) {
      EXPECT_EQ(game.dates[k - 1], DayNumber(2009, 12, 23));
    }
    if (game.dates[k] == DayNumber(2010, 4, 7)) {
      EXPECT_EQ(game.dates[k - 1], DayNumber(2010, 4, 3));
    }
  }

  // New draws fall on the next Monday, Wednesday or Saturday; a correction keeps its date.
  const int newest = game.dates.back();
  // Row 200 of 400 draws is draw 339. Only its numbers may change, so the whole list of dates is
  // compared.
  ASSERT_TRUE(StoreDrawInMemory(history, table, 200, Draw{1, 2, 3, 4, 5}).ok());
  EXPECT_EQ(history.DrawDates, game.dates);
  for (int i = 0; i < 30; ++i) {
    // Worked out before the store, from the newest date so far, because the store adds a date and
    // the next draw day moves on.
    const int expected = NextDrawDayAfter(history.DrawDates.back(), fixture::kMonWedSat);
    ASSERT_EQ(DrawDay(history, DrawCount(history)), expected);
    ASSERT_TRUE(StoreDrawInMemory(history, table, 261, DrawNumber(400 + i)).ok());
    ASSERT_EQ(history.DrawDates.back(), expected);
    const int weekday = DateOfDay(expected).weekday;
    EXPECT_TRUE(weekday == 1 || weekday == 3 || weekday == 6) << IsoDate(DateOfDay(expected));
  }
  EXPECT_EQ(history.DrawDates[400], NextDrawDayAfter(newest, fixture::kMonWedSat));
  // Draws 399 to 402 are three steps apart, and three draw days a week make that exactly seven
  // days. It also shows that the new dates join on to the imported ones without a gap.
  EXPECT_EQ(history.DrawDates[402] - history.DrawDates[399], 7);  // three draws a week
  ExpectConsistent(history, table);
}

TEST(CheckGame, RefusesWhatCannotBeAHistoryNamingTheDraw) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; each one spoils a
    // good game in a single way.
    void (*spoil)(Game&);
    const char* says;
  };
  const Case cases[] = {
      {"too few draws", [](Game& g) { g.draws.resize(259), g.dates.resize(259); }, "not 259"},
      {"a date missing", [](Game& g) { g.dates.pop_back(); }, "one date for each draw"},
      {"a date twice", [](Game& g) { g.dates[100] = g.dates[99]; }, "draw 100 (2009-08-26)"},
      {"dates going back", [](Game& g) { g.dates[300] -= 30; }, "strictly increase"},
      {"no draw days", [](Game& g) { g.drawDays = 0; }, "weekdays of its draws"},
      {"a number twice",
       [](Game& g) {
         // Counting from draw 0 on January 7, the draw days are 7, 10, 12, 14, 17, 19, 21 and 24,
         // so the message for draw 7 has to carry January 24.
         g.draws[7] = Draw{4, 4, 5, 6, 7};
       },
       "draw 7 (2009-01-24)"},
      {"off the built-in schedule", [](Game& g) { g.schedule = Schedule::BuiltIn; },
       "draw 0 (2009-01-07) is not on the built-in schedule"},
  };
  // Both unspoiled games pass, one on each kind of schedule, so every refusal below comes from
  // what the case changed.
  ASSERT_TRUE(CheckGame(WednesdayGame(400)).ok());
  ASSERT_TRUE(CheckGame(BuiltInScheduleGame(BuiltInDraws())).ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game = WednesdayGame(400);
    c.spoil(game);
    const Status checked = CheckGame(game);
    ASSERT_FALSE(checked.ok());
    EXPECT_NE(checked.message().find(c.says), std::string::npos) << checked.message();
  }
}

}  // namespace
}  // namespace lumora
