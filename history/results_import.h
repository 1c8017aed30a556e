// Importing a results file as the history: a plan made without writing anything (what a dry
// run shows and what the window asks the user to confirm), and the plan carried out through
// the store, which keeps the previous history as history.sqlite3.bak.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/result.h"
#include "history/calendar.h"
#include "history/history_store.h"
#include "history/results_file.h"

namespace lumora {

// Far above the largest history of real results (32,767 draws of a few hundred bytes), so a
// larger file is the wrong file and is refused before it is read.
inline constexpr std::uintmax_t kMaxResultsFileBytes = std::uintmax_t{64} << 20;

struct ImportPlan {
  std::filesystem::path file;
  ResultsReading reading;  // the game, and the gaps found in it

  const Game& game() const { return reading.game; }
  int DrawCount() const { return static_cast<int>(reading.game.draws.size()); }
  Date FirstDate() const { return DateOfDay(reading.game.dates.front()); }
  Date LastDate() const { return DateOfDay(reading.game.dates.back()); }
  WeekdaySet DrawDays() const { return reading.game.drawDays; }
};

// Reads and checks the whole file; writes nothing. A refusal's message names the file and the
// line and says what to change.
Result<ImportPlan> PlanImport(const std::filesystem::path& file, const ImportOptions& options);

// Replaces the store's history with the planned game in one transaction (the store keeps the
// previous one as .bak). On a refusal the history is as it was.
Status PerformImport(HistoryStore& store, const ImportPlan& plan);

// What a plan would import, as lumora-data prints it: draws, first and last date, draw days and
// the warnings.
std::string PlanSummary(const ImportPlan& plan);

// Today's date on this machine, as a DayNumber: later dates are in the future.
std::int32_t Today();

}  // namespace lumora
