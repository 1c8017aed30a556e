// A game as a history holds it: every draw with its date, and the weekdays it draws on. What an
// import produces and what the store keeps.
#pragma once

#include <cstdint>
#include <vector>

#include "history/draw_history.h"

namespace lumora {

// Weekdays as bits: bit w is weekday w (0 Sunday .. 6 Saturday, as Date::weekday).
using WeekdaySet = std::uint8_t;

constexpr WeekdaySet WeekdayBit(int weekday) { return static_cast<WeekdaySet>(1u << weekday); }

// How the date of the next draw follows from the dates before it.
enum class Schedule : std::uint8_t {
  BuiltIn,   // the built-in game's schedule: the date follows from the draw's index alone
  DrawDays,  // the next of `drawDays` after the newest draw's date
};

struct Game {
  std::vector<Draw> draws;
  std::vector<std::int32_t> dates;  // DayNumber of each draw, strictly increasing
  Schedule schedule = Schedule::DrawDays;
  WeekdaySet drawDays = 0;  // for Schedule::DrawDays; never empty there
};

}  // namespace lumora
