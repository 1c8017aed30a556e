// The date forms of results files, read left to right: weekday, date, time.
#include "history/results_date.h"

#include <array>

namespace lumora {
namespace {

// Turns a piece of text into a DateReading, or into nothing when it is not wholly a date. ReadDate
// passes one Cursor through ReadWeekday, ReadCore and ReadTime in that order, and each takes up
// where the one before stopped. The optional parts put the cursor back when they do not match,
// while a failure in ReadCore ends the reading. Numeric dates whose order is open keep both
// numbers as written until MonthDayOf is given an order. Whether the day exists in the calendar is
// not checked here.
constexpr std::array<std::string_view, 12> kMonthNames{
    "january", "february", "march",     "april",   "may",      "june",
    "july",    "august",   "september", "october", "november", "december"};
// The index is the weekday number of DateReading, 0 for Sunday, so the order must stay.
constexpr std::array<std::string_view, 7> kWeekdayNames{
    "sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The full name, its first three letters, or for September "Sept"; any case.
bool MatchesName(std::string_view word, std::string_view name) {
  // With fewer than three letters "ma" would fit both March and May. The upper bound also keeps
  // name[i] in range below.
  if (word.size() < 3 || word.size() > name.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (Lower(word[i]) != name[i]) return false;
  }
  // A prefix matched so far; its length decides. "Tues" and "Thur" pass by the last test, "Thurs"
  // does not, and September takes a prefix of three letters or more.
  return word.size() == 3 || word.size() == name.size() || name == "september" ||
         (word.size() == 4 && (name == "tuesday" || name == "thursday"));
}

// Returns 1 to 12, or 0 when the word names no month; an empty word gives 0 too.
int MonthOfName(std::string_view word) {
  for (std::size_t m = 0; m < kMonthNames.size(); ++m) {
    if (MatchesName(word, kMonthNames[m])) return static_cast<int>(m) + 1;
  }
  return 0;
}

int WeekdayOfName(std::string_view word) {
  for (std::size_t w = 0; w < kWeekdayNames.size(); ++w) {
    if (MatchesName(word, kWeekdayNames[w])) return static_cast<int>(w);
  }
  return -1;
}

// The count is kept beside the value because the form of a date hangs on it: 09 and 9 have the
// same value but different counts, and so do 0009 and 09.
struct Digits {
  int value = 0;
  std::size_t count = 0;
};

// A reading position in a text it does not own, so the text must outlive it. Rewind undoes a
// failed attempt by returning to a saved Position.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }
  // The '\0' at the end is neither digit, letter nor separator, so callers can test Peek without
  // asking AtEnd first.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  std::size_t Position() const { return pos_; }
  void Rewind(std::size_t pos) { pos_ = pos; }

  void SkipBlanks() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) ++pos_;
  }
  bool Take(char c) {
    if (AtEnd() || Peek() != c) return false;
    ++pos_;
    return true;
  }
  // A run of digits; the value saturates, the count tells a long run.
  Digits Number() {
    Digits digits;
    while (!AtEnd() && IsDigit(Peek())) {
      // The last value that still grows is 99,999, so the result stays at or below 999,999 and
      // cannot overflow an int.
      if (digits.value < 100'000) digits.value = digits.value * 10 + (Peek() - '0');
      ++digits.count;
      ++pos_;
    }
    return digits;
  }
  std::string_view Word() {
    const std::size_t start = pos_;
    while (!AtEnd() && IsLetter(Peek())) ++pos_;
    return text_.substr(start, pos_ - start);
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

bool IsYear(const Digits& d) { return d.count == 4 || d.count == 2; }
bool IsDayOrMonth(const Digits& d) { return d.count == 1 || d.count == 2; }

// "Wednesday", "Wed.", "Wed," before the date.
int ReadWeekday(Cursor& c) {
  const std::size_t start = c.Position();
  const int weekday = WeekdayOfName(c.Word());
  // Going back matters for "Jan 7, 2009": the word was read to look it up, and ReadCore needs it
  // again as the month.
  if (weekday < 0) {
    c.Rewind(start);
    return -1;
  }
  c.Take('.');
  c.Take(',');
  c.SkipBlanks();
  return weekday;
}

// A month name with an optional dot: "Jan", "Jan.", "January".
int ReadMonthName(Cursor& c) {
  const int month = MonthOfName(c.Word());
  if (month != 0) c.Take('.');
  return month;
}

// Keeps 09 as the year 9 with the flag set, so that the caller can refuse it with a message of its
// own.
void SetYear(DateReading& reading, const Digits& year) {
  reading.year = year.value;
  reading.twoDigitYear = year.count == 2;
}

// The date itself, without weekday or time.
bool ReadCore(Cursor& c, DateReading& reading) {
  if (IsLetter(c.Peek())) {
    // Month D, YYYY / Mon D YYYY / Jan-07-2009, the day perhaps with st, nd, rd or th.
    const int month = ReadMonthName(c);
    if (month == 0) return false;
    if (!c.Take('-')) c.SkipBlanks();
    const Digits day = c.Number();
    if (!IsDayOrMonth(day)) return false;
    const std::size_t afterDay = c.Position();
    const std::string_view suffix = c.Word();
    // Any other word goes back to the text, where the year expected next then fails on it.
    if (suffix != "st" && suffix != "nd" && suffix != "rd" && suffix != "th") c.Rewind(afterDay);
    if (!c.Take('-')) {
      c.Take(',');
      c.SkipBlanks();
    }
    const Digits year = c.Number();
    if (!IsYear(year)) return false;
    SetYear(reading, year);
    reading.first = month;
    reading.second = day.value;
    reading.settled = true;
    return true;
  }
  const Digits lead = c.Number();
  if (lead.count == 4) {
    // YYYY-MM-DD, YYYY/MM/DD, YYYY.MM.DD
    const char separator = c.Peek();
    // The separator found first is demanded again after the month, so 2009-01/07 is refused.
    if (separator != '-' && separator != '/' && separator != '.') return false;
    c.Take(separator);
    const Digits month = c.Number();
    if (!IsDayOrMonth(month) || !c.Take(separator)) return false;
    const Digits day = c.Number();
    if (!IsDayOrMonth(day)) return false;
    reading.year = lead.value;
    reading.first = month.value;
    reading.second = day.value;
    reading.settled = true;
    return true;
  }
  if (!IsDayOrMonth(lead)) return false;
  const char separator = c.Peek();
  const bool numericSeparator = separator == '-' || separator == '/' || separator == '.';
  if (numericSeparator) c.Take(separator);
  // A digit after the separator means an all-number date; otherwise a month name must follow, as
  // in 07-Jan-2009.
  if (numericSeparator && IsDigit(c.Peek())) {
    // 03/04/2009, 03-04-2009, 03.04.2009
    const Digits middle = c.Number();
    if (!IsDayOrMonth(middle) || !c.Take(separator)) return false;
    const Digits year = c.Number();
    if (!IsYear(year)) return false;
    SetYear(reading, year);
    if (separator == '.') {
      // Dots are written day first.
      reading.first = middle.value;
      reading.second = lead.value;
      reading.settled = true;
    } else {
      // Order left open: 03/04/2009 gives first 3, second 4 and settled false.
      reading.first = lead.value;
      reading.second = middle.value;
    }
    return true;
  }
  // 07-Jan-2009, 7 January 2009, 07/Jan/2009
  if (!numericSeparator) c.SkipBlanks();
  const int month = ReadMonthName(c);
  if (month == 0) return false;
  // With 07-Jan-2009 the same dash must come again. When it does not, a comma may stand instead,
  // as in "7 Jan, 2009".
  if (!c.Take(numericSeparator ? separator : ' ')) {
    c.Take(',');
  }
  c.SkipBlanks();
  const Digits year = c.Number();
  if (!IsYear(year)) return false;
  SetYear(reading, year);
  reading.first = month;
  reading.second = lead.value;
  reading.settled = true;
  return true;
}

// " 20:00", "T20:00:00Z", ", 8:00 PM", " 20:00:00.000+01:00"; nothing is taken when what follows
// is not a time.
void ReadTime(Cursor& c) {
  const std::size_t start = c.Position();
  if (!c.Take('T')) {
    c.Take(',');
    c.SkipBlanks();
  }
  const Digits hour = c.Number();
  // Rewinding to the start leaves the unread text in place, so ReadDate finds it is not at the end
  // and refuses the whole.
  if (!IsDayOrMonth(hour) || !c.Take(':') || c.Number().count != 2) {
    c.Rewind(start);
    return;
  }
  if (c.Take(':')) {
    if (c.Number().count != 2) {
      c.Rewind(start);
      return;
    }
    if (c.Take('.')) c.Number();
  }
  const std::size_t beforeMeridiem = c.Position();
  c.SkipBlanks();
  const std::string_view meridiem = c.Word();
  if (meridiem.size() != 2 || (Lower(meridiem[0]) != 'a' && Lower(meridiem[0]) != 'p') ||
      Lower(meridiem[1]) != 'm') {
    // The word read may be the Z of "20:00:00Z", which the next step needs, so the cursor goes
    // back before it.
    c.Rewind(beforeMeridiem);
  }
  if (c.Take('Z')) return;
  if (c.Take('+') || c.Take('-')) {
    c.Number();
    if (c.Take(':')) c.Number();
  }
}

}  // namespace

std::optional<DateReading> ReadDate(std::string_view text) {
  Cursor c(text);
  c.SkipBlanks();
  DateReading reading;
  reading.weekday = ReadWeekday(c);
  if (!ReadCore(c, reading)) return std::nullopt;
  ReadTime(c);
  c.SkipBlanks();
  // Leftover text refuses the date. Without this, the five numbers 03-11-17-25-33 would read as
  // the date 03-11-17.
  if (!c.AtEnd()) return std::nullopt;
  return reading;
}

bool NamesMonth(std::string_view text) {
  Cursor c(text);
  while (!c.AtEnd()) {
    if (IsLetter(c.Peek())) {
      // Whole runs of letters are compared, so "Mar" counts and "Market" does not.
      if (MonthOfName(c.Word()) != 0) return true;
    } else {
      // Rewind is used here to step forward over one character that is not a letter.
      c.Rewind(c.Position() + 1);
    }
  }
  return false;
}

bool IsWeekdayName(std::string_view text) {
  Cursor c(text);
  c.SkipBlanks();
  if (ReadWeekday(c) < 0) return false;
  c.SkipBlanks();
  return c.AtEnd();
}

MonthDay MonthDayOf(const DateReading& reading, DateOrder order) {
  // A settled reading ignores the order. For 03/04/2009 month first gives month 3, day 4; any
  // other order gives month 4, day 3.
  if (reading.settled || order == DateOrder::MonthFirst) return {reading.first, reading.second};
  return {reading.second, reading.first};
}

}  // namespace lumora
