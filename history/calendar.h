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

extern const std::array<std::string_view, 7> WeekdayNames;  // "Sunday".."Saturday"
extern const std::array<std::string_view, 13> MonthNames;   // 1..12
extern const std::array<int, 13> MonthDays;                 // 1..12, February 28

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
