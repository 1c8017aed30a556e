// A game as a history holds it: every draw with its date, and the weekdays it draws on. What an
// import produces, what the store keeps and what the program's history is built from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"
#include "history/calendar.h"
#include "history/draw_history.h"

namespace lumora {

struct Game {
  std::vector<Draw> draws;
  std::vector<std::int32_t> dates;  // DayNumber of each draw, strictly increasing
  Schedule schedule = Schedule::DrawDays;
  WeekdaySet drawDays = 0;  // for Schedule::DrawDays; never empty there
  friend bool operator==(const Game&, const Game&) = default;
};

// The draws dated by the built-in game's schedule, with that schedule.
Game BuiltInScheduleGame(std::vector<Draw> draws);

// Whether a game can be a history: 260..32,767 draws, one date for each, every draw five
// different numbers 1..35 or five zeros, dates strictly increasing, draw days for a game that
// has them, and the schedule's own dates for a game of the built-in schedule. The message names
// the first draw at fault by its index and date.
Status CheckGame(const Game& game);

// The whole in-memory history of a game that CheckGame accepts.
DrawHistory HistoryFromGame(Game game);

// The game a history holds, for writing it elsewhere.
Game GameOf(const DrawHistory& history);

// "mon,wed,sat": the draw days as lumora-data names them, Sunday first.
std::string DrawDaysText(WeekdaySet days);

}  // namespace lumora
