// Dates of draws: day numbers and dates, the built-in game's schedule, the next draw day of a
// game, month calendars and the texts that name a draw.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

struct DrawHistory;

struct Date {
  int weekday = 0;  // 0 Sunday .. 6 Saturday, an index of WeekdayNames
  int day = 0;      // 1..31
  int month = 0;    // 1..12
  int year = 0;
  friend bool operator==(const Date&, const Date&) = default;
};

// Days since Thursday January 1, 1970 of a Gregorian date (negative before it), and back: the
// form in which a game keeps the date of each draw.
constexpr int DayNumber(int year, int month, int day) {
  const int y = year - (month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yearOfEra = y - era * 400;
  const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

constexpr Date DateOfDay(int dayNumber) {
  const int z = dayNumber + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int dayOfEra = z - era * 146097;
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int shiftedMonth = (5 * dayOfYear + 2) / 153;  // 0 = March
  Date date;
  date.day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  date.month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  date.year = yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0);
  date.weekday = ((dayNumber % 7) + 7 + 4) % 7;  // 1970-01-01 was a Thursday
  return date;
}

// Weekdays as bits: bit w is weekday w (0 Sunday .. 6 Saturday, as Date::weekday).
using WeekdaySet = std::uint8_t;
inline constexpr WeekdaySet kEveryWeekday = 0x7F;

constexpr WeekdaySet WeekdayBit(int weekday) { return static_cast<WeekdaySet>(1u << weekday); }

// How the date of the next draw follows from the dates before it.
enum class Schedule : std::uint8_t {
  BuiltIn,   // the built-in game's schedule: the date follows from the draw's index alone
  DrawDays,  // the next of the game's draw days after the newest draw's date
};

extern const std::array<std::string_view, 7> WeekdayNames;  // "Sunday".."Saturday"
extern const std::array<std::string_view, 13> MonthNames;   // 1..12
extern const std::array<int, 13> MonthDays;                 // 1..12, February 28

// True for a day that exists: month 1..12 and day 1..MonthLength.
bool IsCalendarDate(int year, int month, int day);

// Day number of draw index k of the built-in game (0 = Friday October 11, 1991): twice weekly
// to January 7, 1994, then Monday to Friday. Leap years follow the Gregorian rule.
int BuiltInDrawDay(int k);
inline Date BuiltInDrawDate(int k) { return DateOfDay(BuiltInDrawDay(k)); }

// The built-in game's draw index whose date is year-month-day, or none when no draw falls on
// that day (a day before the first draw, a Monday, Wednesday, Thursday, Saturday or Sunday
// before January 10, 1994, a weekend after it, or an invalid date).
std::optional<int> DrawIndexOf(int year, int month, int day);

// The day of the draw after one on `lastDay`: the next day after it whose weekday is in
// `drawDays` (not empty).
int NextDrawDayAfter(int lastDay, WeekdaySet drawDays);

// "1991-10-11", the form dates take in CSV files and in the store.
std::string IsoDate(const Date& date);
// The day number of a "YYYY-MM-DD" date of a real day, or none.
std::optional<int> DayOfIsoDate(std::string_view text);

// "Friday October 11, 1991"; the day takes two characters ("November  1, 1991"). The fixed-size
// form lets a paint make the text without allocating.
inline constexpr std::size_t kDateTextSize = 40;
struct DateTextChars {
  std::array<char, kDateTextSize> chars{};
  std::string_view view() const { return chars.data(); }
};
DateTextChars FormatDateText(const Date& date);

// Date of draw k of a history: its stored date for k = 0..DrawCount - 1, and for k = DrawCount
// the date of the next draw, which a save appends.
Date DrawDate(const DrawHistory& history, int k);
std::string DateText(const DrawHistory& history, int k);

// Weekday of the first day of a month, 1 = Sunday .. 7 = Saturday.
int MonthStartWeekday(int year, int month);
int MonthLength(int year, int month);

// The texts a date-selection window leaves for its follow-on window, for draw index k.
std::string SelectedDateText(const DrawHistory& history, int k);
std::string SelectedRangeText(const DrawHistory& history, int k);

}  // namespace lumora
