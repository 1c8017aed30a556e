// The game's schedule: the date of every draw from its index, month calendars and the texts
// that name a selected draw.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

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

extern const std::array<std::string_view, 7> WeekdayNames;  // "Sunday".."Saturday"
extern const std::array<std::string_view, 13> MonthNames;   // 1..12
extern const std::array<int, 13> MonthDays;                 // 1..12, February 28

// True for a day that exists: month 1..12 and day 1..MonthLength.
bool IsCalendarDate(int year, int month, int day);

// Date of draw index k (0 = Friday October 11, 1991): twice weekly to January 7, 1994,
// then Monday to Friday. Leap years follow the Gregorian rule.
Date DrawDate(int k);

// The draw index whose date is year-month-day, or none when no draw falls on that day (a day
// before the first draw, a Monday, Wednesday, Thursday, Saturday or Sunday before January 10,
// 1994, a weekend after it, or an invalid date).
std::optional<int> DrawIndexOf(int year, int month, int day);

// "1991-10-11", the form dates take in CSV files.
std::string IsoDate(const Date& date);

// "Friday October 11, 1991"; the day takes two characters ("November  1, 1991").
std::string DateText(int k);

// Weekday of the first day of a month, 1 = Sunday .. 7 = Saturday.
int MonthStartWeekday(int year, int month);
int MonthLength(int year, int month);

// The texts a date-selection window leaves for its follow-on window, for draw index k.
std::string SelectedDateText(int k);
std::string SelectedRangeText(int k);

}  // namespace lumora
