// Dates as results files write them: YYYY-MM-DD, YYYY/MM/DD, MM/DD/YYYY, DD/MM/YYYY,
// DD.MM.YYYY, DD-Mon-YYYY, Month D, YYYY and their kin, with or without a weekday before and a
// time after. Where the text alone cannot tell day from month, the file decides.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

enum class DateOrder : std::uint8_t {
  FromFile,    // decided by the dates of the file
  DayFirst,    // --date-order dmy
  MonthFirst,  // --date-order mdy
};

struct DateReading {
  int year = 0;
  // Month and day, when the form settles them; otherwise the first and the second number as
  // written (03/04/2009), for the file's order to decide.
  int first = 0;
  int second = 0;
  bool settled = false;       // first is the month, second the day
  bool twoDigitYear = false;  // 09 for 2009: refused, never guessed
  int weekday = -1;           // a weekday the text names (0 Sunday .. 6 Saturday), or -1
};

// The date in text (the whole text: blanks around it aside), or none when the text is not
// written as a date. Whether it is a day of the calendar is left to DayOfReading.
std::optional<DateReading> ReadDate(std::string_view text);

// True when text holds the name of a month (January, Jan, Sept...): the dates that a comma or
// a blank may split into two or three fields.
bool NamesMonth(std::string_view text);

// True when the text is only the name of a weekday (Wednesday, Wed).
bool IsWeekdayName(std::string_view text);

// Month and day of a reading in the given order (DateOrder::FromFile for a settled reading).
struct MonthDay {
  int month = 0;
  int day = 0;
};
MonthDay MonthDayOf(const DateReading& reading, DateOrder order);

}  // namespace lumora
