// Dates of draws: the built-in schedule both ways, the next draw day, month tables and the date
// texts of a history's draws.
#include "history/calendar.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "history/draw_history.h"

namespace lumora {

// Turns draw indexes into dates and back, with the day number as the common form, so that schedule
// steps are plain integer arithmetic. The built-in schedule is computed directly in both
// directions: BuiltInDrawDay and DrawIndexOf split it at the same three constants, which must
// change together. The texts of a history's draws go from index to day number to Date, then
// through one formatter. The functions share only constant tables, so they need no order of calls.
const std::array<std::string_view, 7> WeekdayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};
const std::array<std::string_view, 13> MonthNames{
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};
const std::array<int, 13> MonthDays{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

namespace {

// Until Friday January 7, 1994 (draw 234) the game drew on Tuesdays and Fridays; from Monday
// January 10, 1994 (draw 235) on every weekday.
constexpr int kFirstDrawDay = DayNumber(1991, 10, 11);
// Indexes count from 0, so 0..234 are the twice-weekly draws, with even indexes on Fridays and odd
// ones on Tuesdays.
constexpr int kFirstWeekdayDraw = 235;
constexpr int kFirstWeekdayDrawDay = DayNumber(1994, 1, 10);
constexpr int kDaysToTuesday = 4;  // Friday to the next Tuesday

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

// The month is tested first because MonthLength asserts on a month outside 1..12.
bool IsCalendarDate(int year, int month, int day) {
  return month >= 1 && month <= 12 && day >= 1 && day <= MonthLength(year, month);
}

int BuiltInDrawDay(int k) {
  assert(k >= 0);
  if (k < kFirstWeekdayDraw) return kFirstDrawDay + (k / 2) * 7 + (k % 2) * kDaysToTuesday;
  // Five draws fill each seven-day week: index 241 gives 6, so one week and one day after January
  // 10, 1994, Tuesday January 18.
  const int weekdayDraw = k - kFirstWeekdayDraw;
  return kFirstWeekdayDrawDay + (weekdayDraw / 5) * 7 + weekdayDraw % 5;
}

int NextDrawDayAfter(int lastDay, WeekdaySet drawDays) {
  assert((drawDays & kEveryWeekday) != 0);
  // Starting a day later keeps the result strictly after lastDay, and one set weekday bit ends the
  // search within seven days.
  int day = lastDay + 1;
  while ((WeekdayBit(DateOfDay(day).weekday) & drawDays) == 0) ++day;
  return day;
}

Date DrawDate(const DrawHistory& history, int k) { return DateOfDay(DrawDay(history, k)); }

std::optional<int> DrawIndexOf(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > MonthLength(year, month)) return std::nullopt;
  if (year < 1991 || year > 9999) return std::nullopt;
  const int serial = DayNumber(year, month, day);
  int k = -1;
  if (serial < kFirstWeekdayDrawDay) {
    const int offset = serial - kFirstDrawDay;
    if (offset < 0) return std::nullopt;
    if (offset % 7 == 0) k = (offset / 7) * 2;
    if (offset % 7 == kDaysToTuesday) k = (offset / 7) * 2 + 1;
    if (k >= kFirstWeekdayDraw) return std::nullopt;  // the Tuesday after the last Friday draw
  } else {
    const int offset = serial - kFirstWeekdayDrawDay;
    // Remainders 5 and 6 are Saturday and Sunday and leave k at -1. Wednesday January 12, 1994 has
    // offset 2 and gives 237.
    if (offset % 7 < 5) k = kFirstWeekdayDraw + (offset / 7) * 5 + offset % 7;
  }
  if (k < 0) return std::nullopt;
  return k;
}

std::string IsoDate(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::optional<int> DayOfIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8};
  const std::size_t lengths[3] = {4, 2, 2};
  for (int i = 0; i < 3; ++i) {
    const char* first = text.data() + starts[i];
    const char* last = first + lengths[i];
    // Digits are checked first because from_chars would accept a leading minus sign; at most four
    // digits always fit an int.
    for (const char* c = first; c < last; ++c) {
      if (*c < '0' || *c > '9') return std::nullopt;
    }
    std::from_chars(first, last, parts[i]);
  }
  if (!IsCalendarDate(parts[0], parts[1], parts[2])) return std::nullopt;
  return DayNumber(parts[0], parts[1], parts[2]);
}

DateTextChars FormatDateText(const Date& date) {
  DateTextChars text;
  const std::string_view weekday = WeekdayNames[static_cast<std::size_t>(date.weekday)];
  const std::string_view month = MonthNames[static_cast<std::size_t>(date.month)];
  // The names are string views, so their lengths are passed explicitly. view() relies on the
  // terminating null that snprintf writes.
  std::snprintf(text.chars.data(), text.chars.size(), "%.*s %.*s %2d, %d",
                static_cast<int>(weekday.size()), weekday.data(), static_cast<int>(month.size()),
                month.data(), date.day, date.year);
  return text;
}

std::string DateText(const DrawHistory& history, int k) {
  return std::string(FormatDateText(DrawDate(history, k)).view());
}

int MonthStartWeekday(int year, int month) {
  // January and February count as months 13 and 14 of the year before. The three products are
  // truncated in floating point; 2.59 rather than 2.6 gives the month offsets 2, 5, 7, 10, ...
  // and the last term removes the leap day of each century year after 2000.
  int y = year;
  int m = month;
  if (month < 3) {
    y = year - 1;
    m = month + 12;
  }
  const int century = y > 2000 ? 1 : 0;
  // For October 1991 the terms are 2488 and 20; 2508 % 7 is 2, so the result is 3, a Tuesday.
  const int w = static_cast<int>(std::trunc(1.25 * y)) +
                static_cast<int>(std::trunc(2.59 * (m - 2))) -
                century * static_cast<int>(std::trunc(0.01 * (y - 2000)));
  return (w % 7) + 1;
}

int MonthLength(int year, int month) {
  assert(month >= 1 && month <= 12);
  if (month == 2) return IsLeapYear(year) ? 29 : 28;
  return MonthDays[month];
}

std::string SelectedDateText(const DrawHistory& history, int k) { return DateText(history, k); }

std::string SelectedRangeText(const DrawHistory& history, int k) {
  constexpr std::size_t kDateWidth = 29;
  std::string text = SelectedDateText(history, k);
  // Padding lines up the bracketed counts: "Friday October 11, 1991" has 23 characters and gets 6
  // spaces.
  if (text.size() < kDateWidth) text.append(kDateWidth - text.size(), ' ');
  text += " (";
  text += std::to_string(k + 1);
  text += k == 0 ? " Draw)" : " Draws)";
  return text;
}

}  // namespace lumora
