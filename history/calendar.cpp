// The game's schedule: draw index to date and back, month tables and the date texts.
#include "history/calendar.h"

#include <cassert>
#include <cmath>
#include <cstdio>

namespace lumora {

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
constexpr int kFirstWeekdayDraw = 235;
constexpr int kFirstWeekdayDrawDay = DayNumber(1994, 1, 10);
constexpr int kDaysToTuesday = 4;  // Friday to the next Tuesday

constexpr int DrawDayNumber(int k) {
  if (k < kFirstWeekdayDraw) return kFirstDrawDay + (k / 2) * 7 + (k % 2) * kDaysToTuesday;
  const int weekdayDraw = k - kFirstWeekdayDraw;
  return kFirstWeekdayDrawDay + (weekdayDraw / 5) * 7 + weekdayDraw % 5;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

bool IsCalendarDate(int year, int month, int day) {
  return month >= 1 && month <= 12 && day >= 1 && day <= MonthLength(year, month);
}

Date DrawDate(int k) {
  assert(k >= 0);
  return DateOfDay(DrawDayNumber(k));
}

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

std::string DateText(int k) {
  const Date date = DrawDate(k);
  char day[4];
  std::snprintf(day, sizeof day, "%2d", date.day);
  std::string text(WeekdayNames[date.weekday]);
  text += ' ';
  text += MonthNames[date.month];
  text += ' ';
  text += day;
  text += ", ";
  text += std::to_string(date.year);
  return text;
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

std::string SelectedDateText(int k) { return DateText(k); }

std::string SelectedRangeText(int k) {
  constexpr std::size_t kDateWidth = 29;
  std::string text = SelectedDateText(k);
  if (text.size() < kDateWidth) text.append(kDateWidth - text.size(), ' ');
  text += " (";
  text += std::to_string(k + 1);
  text += k == 0 ? " Draw)" : " Draws)";
  return text;
}

}  // namespace lumora
