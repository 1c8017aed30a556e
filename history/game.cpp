// A game's draws with their dates: the built-in schedule's game, the checks every history
// passes, and the names of draw days.
#include "history/game.h"

namespace lumora {
namespace {

// Builds and validates a Game, whose draws and dates are parallel lists joined by index.
// BuiltInScheduleGame derives each date from the draw's index, and CheckGame later holds games of
// that schedule to the same dates. CheckGame tests the rules for the whole game first and then
// walks the draws in order, so its message names the earliest one at fault, labelled by DrawName.
std::string DrawName(const Game& game, std::size_t k) {
  std::string name = "draw " + std::to_string(k);
  if (k < game.dates.size()) name += " (" + IsoDate(DateOfDay(game.dates[k])) + ")";
  return name;
}

}  // namespace

Game BuiltInScheduleGame(std::vector<Draw> draws) {
  Game game;
  // One place more than needed now, the same spare that HistoryFromGame reserves for the next
  // draw.
  game.dates.reserve(draws.size() + 1);
  for (std::size_t k = 0; k < draws.size(); ++k) {
    game.dates.push_back(BuiltInDrawDay(static_cast<int>(k)));
  }
  game.draws = std::move(draws);
  game.schedule = Schedule::BuiltIn;
  game.drawDays = 0;
  return game;
}

Status CheckGame(const Game& game) {
  const std::size_t count = game.draws.size();
  if (count < static_cast<std::size_t>(kRingSize) ||
      count > static_cast<std::size_t>(kMaxDrawCount)) {
    return Error{"A history holds " + std::to_string(kRingSize) + " to " +
                 std::to_string(kMaxDrawCount) + " draws, not " + std::to_string(count) + "."};
  }
  // Must come before the loop below, which reads dates[k] for each draw.
  if (game.dates.size() != count) {
    return Error{"A history has one date for each draw: " + std::to_string(count) + " draws, " +
                 std::to_string(game.dates.size()) + " dates."};
  }
  // Bits outside the seven weekdays are refused as well as an empty set. A built-in game skips
  // this test, as its drawDays is 0.
  if (game.schedule == Schedule::DrawDays &&
      (game.drawDays == 0 || (game.drawDays & ~kEveryWeekday) != 0)) {
    return Error{"A history needs the weekdays of its draws, to date the next draw."};
  }
  for (std::size_t k = 0; k < count; ++k) {
    if (!IsValidDraw(game.draws[k])) {
      return Error{"The " + DrawName(game, k) +
                   " is not five different numbers from 1 to 35 or five zeros."};
    }
    // Equal dates fail too, so a game cannot hold two draws on one day.
    if (k > 0 && game.dates[k] <= game.dates[k - 1]) {
      return Error{"The " + DrawName(game, k) + " is not later than the " + DrawName(game, k - 1) +
                   ": the dates of a history strictly increase."};
    }
    // The built-in schedule dates the next draw by its index, so its dates are the schedule's.
    if (game.schedule == Schedule::BuiltIn &&
        game.dates[k] != BuiltInDrawDay(static_cast<int>(k))) {
      return Error{"The " + DrawName(game, k) +
                   " is not on the built-in schedule, which dates it " +
                   IsoDate(BuiltInDrawDate(static_cast<int>(k))) + "."};
    }
  }
  return Status::Ok();
}

std::string DrawDaysText(WeekdaySet days) {
  static constexpr const char* kShortNames[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
  std::string text;
  for (int weekday = 0; weekday < 7; ++weekday) {
    // The order of the text follows the weekday number and not the order of setting: Wednesday and
    // Monday give "mon,wed". An empty set gives an empty text.
    if ((days & WeekdayBit(weekday)) == 0) continue;
    if (!text.empty()) text += ',';
    text += kShortNames[weekday];
  }
  return text;
}

}  // namespace lumora
