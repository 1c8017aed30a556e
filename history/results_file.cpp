// Reading a results file: separator and columns chosen by how many lines they read, the lines
// before the first draw taken as titles and header, dates settled day-first or month-first by
// the file, oldest-first or newest-first order, and the gaps a game's holidays leave.
#include "history/results_file.h"

#include <algorithm>
#include <array>

#include "history/calendar.h"
#include "history/results_fields.h"
#include "history/results_message.h"

namespace lumora {
namespace {

// Lines looked at to choose the separator and the columns; enough to outvote a few odd lines.
constexpr std::size_t kSampleLines = 400;
// Data lines whose own layouts are candidates, in case the first has a quirk.
constexpr std::size_t kLayoutSourceLines = 3;
// With three source lines this bounds the candidates taken from the data at 24, each of which
// Choose tries on every sampled line.
constexpr std::size_t kLayoutsPerLine = 8;
// The newest weeks whose weekdays are the game's draw days, and the weeks before a draw whose
// weekdays tell whether a day without a draw is a gap.
constexpr int kDrawDayWindowDays = 8 * 7;
// Further missing days of the same gap are counted, and shown as "..." in the warning.
constexpr std::size_t kMostMissingDaysNamed = 3;
// Refuses four-digit years such as 0009, which the date reader accepts by their digit count.
constexpr int kFirstYear = 1000;

// Shared ending of the messages that --columns can answer.
constexpr std::string_view kColumnsHint =
    "name the columns with --columns date,n1,n2,n3,n4,n5 (- for a column to skip)";

// One draw on its way into the game. ReadLines fills all but the day, which stays 0 until DateEach
// has the order of day and month for the whole file.
struct DataLine {
  int line = 0;
  std::string_view dateText;  // into the line splitter's text
  DateReading reading;
  Draw draw{};
  std::int32_t day = 0;
};

// What one separator makes of the file. Choose builds one for each separator that finds a
// draw-like line and keeps the best; a score of 0 means that no layout fitted, and the layout is
// then unset.
struct Choice {
  Separator separator = Separator::Comma;
  std::size_t firstData = 0;  // index into the lines
  ColumnLayout layout;
  std::size_t score = 0;
  bool hasHeader = false;
  Status headerStatus;
  std::optional<ColumnLayout> headerLayout;  // what the header names, if it names columns
  int otherDate = -1;  // a second column of other dates that reads as well, if any
};

// True when some sampled line has different dates in the two fields.
bool DatesDiffer(const LineSplitter& lines, std::size_t first, Separator separator, int a, int b) {
  LineFields fields;
  for (std::size_t i = first; i < lines.size() && i < first + kSampleLines; ++i) {
    SplitFields(lines[i].text, separator, fields);
    const std::size_t most = static_cast<std::size_t>(std::max(a, b));
    // A line too short to hold both columns says nothing about them, and indexing it would run
    // past the end.
    if (fields.fields.size() <= most) continue;
    const std::optional<DateReading> x = ReadDate(fields.fields[static_cast<std::size_t>(a)]);
    const std::optional<DateReading> y = ReadDate(fields.fields[static_cast<std::size_t>(b)]);
    // The order of day and month is not settled yet, so the numbers are compared as written.
    if (x && y && (x->year != y->year || x->first != y->first || x->second != y->second)) {
      return true;
    }
  }
  return false;
}

std::string DayText(std::int32_t day) {
  const Date date = DateOfDay(day);
  return std::string(WeekdayNames[static_cast<std::size_t>(date.weekday)].substr(0, 3)) + " " +
         IsoDate(date);
}

std::string LineName(int line) { return "line " + std::to_string(line); }

// The separator, the first data line and the columns under which the most lines read as draws;
// none when no separator finds a line that looks like a draw.
std::optional<Choice> Choose(const LineSplitter& lines, const ImportOptions& options) {
  // Stays empty until some separator finds a draw-like line, which lets ReadLines tell a wrong
  // file from a file whose columns are unclear.
  std::optional<Choice> best;
  LineFields fields;
  std::vector<ColumnLayout> candidates;
  std::vector<ColumnLayout> found;
  for (const Separator separator : kSeparators) {
    Choice choice;
    choice.separator = separator;
    // The count of lines stands for "not found"; a separator that keeps it is dropped below.
    std::size_t first = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SplitFields(lines[i].text, separator, fields);
      if (LooksLikeDraw(fields.fields)) {
        first = i;
        break;
      }
    }
    if (first == lines.size()) continue;
    choice.firstData = first;

    candidates.clear();
    std::size_t headerLayouts = 0;  // the first candidates, named by the header
    if (options.columns) {
      // Columns given by the user are the sole candidate: neither the header nor the data can add
      // others, and the score just tells which separator suits them.
      candidates.push_back(*options.columns);
    } else {
      if (first > 0) {
        // The one line right above the first draw is taken as the header; titles further up are
        // not read for names.
        SplitFields(lines[first - 1].text, separator, fields);
        choice.headerStatus = LayoutsOfHeader(fields.fields, found);
        if (!found.empty()) choice.headerLayout = found.front();
        // Header layouts go in first. The scoring below keeps the earlier of equal candidates, so
        // the header wins a tie against the data.
        candidates.insert(candidates.end(), found.begin(), found.end());
        headerLayouts = found.size();
      }
      for (std::size_t i = first; i < lines.size() && i < first + kLayoutSourceLines; ++i) {
        SplitFields(lines[i].text, separator, fields);
        LayoutsOfLine(fields.fields, kLayoutsPerLine, found);
        for (const ColumnLayout& layout : found) {
          // A layout the header already gave keeps its place among the header's, so choosing it
          // still counts as named.
          if (std::find(candidates.begin(), candidates.end(), layout) == candidates.end()) {
            candidates.push_back(layout);
          }
        }
      }
    }
    std::vector<std::size_t> scores(candidates.size(), 0);
    // The candidates are measured on the same lines, so their scores can be compared directly.
    for (std::size_t i = first; i < lines.size() && i < first + kSampleLines; ++i) {
      SplitFields(lines[i].text, separator, fields);
      for (std::size_t c = 0; c < candidates.size(); ++c) {
        if (Fits(fields.fields, candidates[c])) ++scores[c];
      }
    }
    std::size_t chosen = 0;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
      // A strict comparison keeps the first of equals: scores 10, 10 and 9 choose candidate 0.
      // When all are 0 nothing is chosen and the score stays 0.
      if (scores[c] > choice.score) {
        choice.score = scores[c];
        choice.layout = candidates[c];
        chosen = c;
      }
    }
    // Two columns of different dates that read as well as each other, and nothing that names
    // one: taking the first might date every draw by its payout day.
    const bool named = options.columns || (choice.headerLayout && chosen < headerLayouts);
    for (std::size_t c = 0; c < candidates.size() && !named && choice.score > 0; ++c) {
      // Two date columns that agree on the sampled lines are no conflict, since either gives the
      // same days. One differing line is enough to set otherDate, which makes ReadLines refuse the
      // file.
      if (scores[c] == choice.score && candidates[c].date != choice.layout.date &&
          DatesDiffer(lines, first, separator, choice.layout.date, candidates[c].date)) {
        choice.otherDate = candidates[c].date;
        break;
      }
    }
    choice.hasHeader = first > 0;
    // On equal scores the separator tried earlier stays, in the order of kSeparators. The first
    // one is taken even with score 0, so that ReadLines has a line to explain.
    if (!best || choice.score > best->score) best = std::move(choice);
  }
  return best;
}

// Where the columns a file is read under come from.
enum class LayoutSource : std::uint8_t { Option, Header, Data };

// Why a line does not read under the chosen columns, in words the user can act on.
Error Unreadable(const TextLine& line, const std::vector<std::string_view>& fields,
                 const ColumnLayout& layout, std::size_t expectedFields, int expectedLine,
                 LayoutSource source) {
  // Meant for a line that did not fit the layout. The checks run from the broadest cause to the
  // narrowest, so the message names the first thing to correct: not a draw, too few fields, the
  // date, then the numbers.
  if (!LooksLikeDraw(fields)) {
    return LineError(line.number,
                     Quoted(line.text) +
                         " is not a draw: titles and a header may only stand before the first "
                         "draw; make it a comment (start it with #) or delete it");
  }
  // A user who gave --columns is not told to give it, but to correct it or the line.
  const std::string hint = source == LayoutSource::Option
                               ? std::string("correct the line or --columns")
                               : std::string(kColumnsHint);
  const std::size_t count = fields.size();
  // Must come before the date is looked up: it makes sure that the layout's fields exist in this
  // line.
  if (count < layout.FieldsNeeded()) {
    std::string where;
    switch (source) {
      case LayoutSource::Option:
        where = "--columns names " + std::to_string(layout.FieldsNeeded());
        break;
      case LayoutSource::Header:
        where = "the header names " + std::to_string(layout.FieldsNeeded());
        break;
      // Columns inferred from the data have no text to point to, so the message compares with the
      // first data line instead.
      case LayoutSource::Data:
        where = LineName(expectedLine) + " has " + std::to_string(expectedFields);
        break;
    }
    return Error{LineName(line.number) + " has " + std::to_string(count) + " fields where " +
                 where + ": " + hint};
  }
  const std::string_view date = fields[static_cast<std::size_t>(layout.date)];
  if (!ReadDate(date)) {
    return LineError(line.number, Quoted(date) + " in field " + std::to_string(layout.date + 1) +
                                      " is not a date (write it like 2009-01-07, 07/01/2009 or "
                                      "January 7, 2009); or " +
                                      hint);
  }
  // Enough fields and a readable date leave the numbers as the cause; ReadDraw is asked for its
  // message.
  Result<Draw> draw = ReadDraw(fields, layout);
  return LineError(line.number, draw.message());
}

// The order of day and month of dates like 03/04/2009, from the option or from the file.
Result<DateOrder> SettleDateOrder(const std::vector<DataLine>& data, DateOrder given) {
  // An order given as an option is taken without looking at the file; dates that contradict it
  // come up in DateEach.
  if (given != DateOrder::FromFile) return given;
  const DataLine* dayFirst = nullptr;
  const DataLine* monthFirst = nullptr;
  const DataLine* ambiguous = nullptr;
  // Keeps the first line of each kind, since the messages quote them.
  for (const DataLine& entry : data) {
    const DateReading& r = entry.reading;
    // Forms such as 2009-01-07 or 7 Jan 2009 fix their own order and say nothing about that of the
    // others.
    if (r.settled) continue;
    // A number above 12 cannot be a month: 25/12/2009 proves day first, and 12/25/2009 month
    // first. With both above 12, as in 25/13/2009, the line proves neither and DateEach refuses
    // it.
    if (r.first > 12 && r.second <= 12 && dayFirst == nullptr) dayFirst = &entry;
    if (r.second > 12 && r.first <= 12 && monthFirst == nullptr) monthFirst = &entry;
    // 03/04/2009 may be two different days, while 05/05/2009 is the same day either way and needs
    // no decision.
    if (r.first != r.second && r.first <= 12 && r.second <= 12 && ambiguous == nullptr) {
      ambiguous = &entry;
    }
  }
  // Proof of both orders means that no single order reads the whole file, so both lines are named
  // rather than one order picked.
  if (dayFirst != nullptr && monthFirst != nullptr) {
    return LineError(dayFirst->line,
                     Quoted(dayFirst->dateText) + " has the day first, but " +
                         LineName(monthFirst->line) + " has the month first (" +
                         Quoted(monthFirst->dateText) +
                         "): correct the dates that are wrong, or give --date-order dmy or "
                         "--date-order mdy");
  }
  if (dayFirst != nullptr) return DateOrder::DayFirst;
  if (monthFirst != nullptr) return DateOrder::MonthFirst;
  // Here nothing proves an order, yet the choice would change a day, so the user is asked instead
  // of a default being used.
  if (ambiguous != nullptr) {
    return LineError(ambiguous->line,
                     "no date of the file shows whether " + Quoted(ambiguous->dateText) +
                         " has the day or the month first: give --date-order dmy (day first) "
                         "or --date-order mdy (month first)");
  }
  return DateOrder::DayFirst;  // every date reads the same either way
}

// Expects an order already decided; FromFile would come out as DayFirst.
DateOrder Other(DateOrder order) {
  return order == DateOrder::DayFirst ? DateOrder::MonthFirst : DateOrder::DayFirst;
}

std::string_view OptionOf(DateOrder order) {
  return order == DateOrder::DayFirst ? "--date-order dmy" : "--date-order mdy";
}

// None when the reading is not a real day in that order. The check stands before DayNumber, so
// that gets valid dates alone.
std::optional<std::int32_t> DayOf(const DateReading& reading, DateOrder order) {
  const MonthDay md = MonthDayOf(reading, order);
  if (reading.year < kFirstYear || !IsCalendarDate(reading.year, md.month, md.day)) {
    return std::nullopt;
  }
  return DayNumber(reading.year, md.month, md.day);
}

// Gives each entry its day and stops at the first line that cannot have one. Entries after that
// line keep day 0, so the data must not be used after a failure.
Status DateEach(std::vector<DataLine>& data, DateOrder order, bool orderGiven) {
  for (DataLine& entry : data) {
    const DateReading& r = entry.reading;
    // Comes first because the year 9 would also fail in DayOf, with a message that hides the real
    // cause.
    if (r.twoDigitYear) {
      return LineError(entry.line, "the year of " + Quoted(entry.dateText) +
                                       " has two digits: write years with four (2009, not 09)");
    }
    const std::optional<std::int32_t> day = DayOf(r, order);
    // Under an order taken from the file, a date that reads only the other way round was already
    // reported by SettleDateOrder, so the hint is kept for an order the user gave.
    const bool swappable = !r.settled && orderGiven;
    if (!day) {
      // With --date-order dmy, 12/25/2009 has month 25 and no day; month first gives December 25,
      // so the message proposes mdy.
      if (swappable && DayOf(r, Other(order))) {
        return LineError(entry.line, Quoted(entry.dateText) + ": day and month look swapped: use " +
                                         std::string(OptionOf(Other(order))));
      }
      return LineError(entry.line, Quoted(entry.dateText) + " is not a day of the calendar");
    }
    // A weekday in the text is a second witness for the date; -1 means that the text named none.
    if (r.weekday >= 0 && DateOfDay(*day).weekday != r.weekday) {
      std::string message =
          Quoted(entry.dateText) + " names a " +
          std::string(WeekdayNames[static_cast<std::size_t>(r.weekday)]) + ", but " +
          IsoDate(DateOfDay(*day)) + " is a " +
          std::string(WeekdayNames[static_cast<std::size_t>(DateOfDay(*day).weekday)]);
      const std::optional<std::int32_t> other = r.settled ? std::nullopt : DayOf(r, Other(order));
      // Read month first, "Sat 10/01/2009" is Thursday, October 1. Day first it is January 10, a
      // Saturday, so a swap is the likely cause.
      if (other && DateOfDay(*other).weekday == r.weekday) {
        message += ": day and month look swapped: use " + std::string(OptionOf(Other(order)));
      } else {
        message += ": correct the date or the weekday";
      }
      return LineError(entry.line, message);
    }
    entry.day = *day;
  }
  return Status::Ok();
}

// Expects the data oldest first, as ReadLines leaves it after any reversal, and makes sure that
// the days strictly increase. NewestWeekdays and FindGaps rely on that. The flag serves to word
// the messages in the file's own order.
Status CheckOrder(const std::vector<DataLine>& data, bool newestFirst) {
  for (std::size_t i = 1; i < data.size(); ++i) {
    const DataLine& before = data[i - 1];
    const DataLine& entry = data[i];
    if (entry.day == before.day) {
      // In a reversed file the later entry has the smaller line number, so the larger and smaller
      // numbers are picked rather than assumed.
      return LineError(std::max(entry.line, before.line),
                       "a second draw on " + IsoDate(DateOfDay(entry.day)) + " (the first is on " +
                           LineName(std::min(entry.line, before.line)) +
                           "): a game draws once a day; delete the line that is wrong");
    }
    if (entry.day < before.day) {
      // In file order the later line is the one out of place.
      const DataLine& late = newestFirst ? before : entry;
      const DataLine& early = newestFirst ? entry : before;
      return LineError(late.line, "the date " + IsoDate(DateOfDay(late.day)) + " is " +
                                      (newestFirst ? "later" : "earlier") + " than " +
                                      IsoDate(DateOfDay(early.day)) + " on " +
                                      LineName(early.line) + ", but the file lists its draws " +
                                      (newestFirst ? "newest" : "oldest") +
                                      " first: put the lines in order of date");
    }
  }
  return Status::Ok();
}

// Takes the weekdays seen in recent draws, so days that the game has dropped since do not count.
// The data must be in order and not empty.
WeekdaySet NewestWeekdays(const std::vector<DataLine>& data) {
  WeekdaySet days = 0;
  const std::int32_t newest = data.back().day;
  // The window is 56 days including the newest one: a draw exactly 56 days before it is left out.
  // Going backwards, the loop can stop at the first draw outside.
  for (auto it = data.rbegin(); it != data.rend() && it->day > newest - kDrawDayWindowDays; ++it) {
    days |= WeekdayBit(DateOfDay(it->day).weekday);
  }
  return days;
}

// A day without a draw between two draws is a gap when the game drew on its weekday in the
// weeks before: a holiday or a suspended draw, not a change of schedule.
void FindGaps(const std::vector<DataLine>& data, ResultsReading& reading) {
  std::array<int, 7> recent{};  // draws of each weekday in the window before the draw
  std::size_t windowStart = 0;
  for (std::size_t i = 0; i + 1 < data.size(); ++i) {
    // The draw itself counts, so its own weekday is expected between it and the next draw.
    ++recent[static_cast<std::size_t>(DateOfDay(data[i].day).weekday)];
    // Drops the draws that are 56 days old or older. The loop ends at draw i at the latest,
    // because a draw is not older than itself, so windowStart does not run past it.
    while (data[windowStart].day <= data[i].day - kDrawDayWindowDays) {
      --recent[static_cast<std::size_t>(DateOfDay(data[windowStart].day).weekday)];
      ++windowStart;
    }
    std::vector<std::int32_t> missing;
    std::size_t missingCount = 0;
    for (std::int32_t day = data[i].day + 1; day < data[i + 1].day; ++day) {
      // A weekday without a draw in the window is not expected. In a game drawn on Monday,
      // Wednesday and Saturday, going from Wednesday to the next Monday reports the Saturday but
      // not the Thursday, Friday or Sunday.
      if (recent[static_cast<std::size_t>(DateOfDay(day).weekday)] == 0) continue;
      // Counting goes on after the list is full, so that the text can show that more days are
      // missing.
      if (missing.size() < kMostMissingDaysNamed) missing.push_back(day);
      ++missingCount;
      if (day - data[i].day > 400) {  // a long suspension: no need to count every day of it
        missingCount += 1;
        break;
      }
    }
    if (missing.empty()) continue;
    // Counted before the limit is tested, so the total covers the gaps that are no longer listed.
    ++reading.warningCount;
    if (reading.warnings.size() == kMaxListedWarnings) continue;
    // The data may have been reversed, so the smaller line number is put first to match the file
    // as the user sees it.
    const int a = std::min(data[i].line, data[i + 1].line);
    const int b = std::max(data[i].line, data[i + 1].line);
    std::string text = "line " + std::to_string(a) + " to line " + std::to_string(b) +
                       ": no draw from " + DayText(data[i].day) + " to " +
                       DayText(data[i + 1].day) + " (";
    for (std::size_t m = 0; m < missing.size(); ++m) {
      text += (m == 0 ? "" : ", ") + DayText(missing[m]);
    }
    text += missingCount > missing.size() ? ", ... missing)" : " missing)";
    reading.warnings.push_back(std::move(text));
  }
}

// True when draw k falls on the built-in game's day k from the first draw on. A history that
// begins at a later draw of that schedule does not match.
bool IsBuiltInSchedule(const std::vector<std::int32_t>& dates) {
  for (std::size_t k = 0; k < dates.size(); ++k) {
    if (dates[k] != BuiltInDrawDay(static_cast<int>(k))) return false;
  }
  return true;
}

// Carries the split lines through to a checked game. The steps depend on each other: columns
// before fields, all fields before the order of day and month, that order before days, days before
// the direction of the file, and ascending days before draw days and gaps.
Result<ResultsReading> ReadLines(const LineSplitter& lines, const ImportOptions& options) {
  if (lines.size() == 0) {
    return LineError(1, "the file holds no draws: each line should hold a date and five numbers");
  }
  // Refused before any column is chosen, since lines the splitter did not keep would be missing
  // from the history.
  if (lines.FirstUnkeptLine() != 0) {
    return LineError(lines.FirstUnkeptLine(), "the file goes on past the largest history (" +
                                                  std::to_string(kMaxDrawCount) +
                                                  " draws); import at most that many");
  }
  const std::optional<Choice> chosen = Choose(lines, options);
  if (!chosen) {
    return LineError(lines[lines.size() - 1].number,
                     "no line of the file holds a date and five numbers from 1 to 35, as the "
                     "results of a 5-of-35 game do: check that it is the right file");
  }
  const Choice& choice = *chosen;
  // A header that cannot belong to this game stops the import, unless --columns says which fields
  // to read. The index is valid because a header is read just when a line stands before the first
  // draw.
  if (!choice.headerStatus.ok() && !options.columns) {
    return LineError(lines[choice.firstData - 1].number, choice.headerStatus.message());
  }
  // Some line looked like a draw, but no candidate layout read any sampled line.
  if (choice.score == 0) {
    const TextLine first = lines[choice.firstData];
    // Under the columns the user or the header named, say what is wrong with the line.
    const std::optional<ColumnLayout> named =
        options.columns ? options.columns : choice.headerLayout;
    if (named) {
      LineFields fields;
      SplitFields(first.text, choice.separator, fields);
      return Unreadable(first, fields.fields, *named, fields.fields.size(), first.number,
                        options.columns ? LayoutSource::Option : LayoutSource::Header);
    }
    return LineError(first.number, "no date and five numbers from 1 to 35 found in " +
                                       Quoted(first.text) + ": " + std::string(kColumnsHint));
  }

  // Refuses to choose between two date columns. The stored fields count from 0, the message from
  // 1.
  if (choice.otherDate >= 0) {
    const int a = std::min(choice.layout.date, choice.otherDate) + 1;
    const int b = std::max(choice.layout.date, choice.otherDate) + 1;
    return LineError(lines[choice.firstData].number,
                     "fields " + std::to_string(a) + " and " + std::to_string(b) +
                         " hold different dates, and no header says which is the draw's: " +
                         std::string(kColumnsHint));
  }
  std::string_view header;
  // Empty when the first line is already a draw, which turns off the search for repeated headers
  // below.
  if (choice.hasHeader) header = lines[choice.firstData - 1].text;
  LineFields fields;
  SplitFields(lines[choice.firstData].text, choice.separator, fields);
  // Trailing empty fields are left out, so a line with an extra comma at its end still matches the
  // first data line.
  const std::size_t expectedFields = CountedFields(fields);
  const int expectedLine = lines[choice.firstData].number;
  const bool fromOption = options.columns.has_value();

  std::vector<DataLine> data;
  for (std::size_t i = choice.firstData; i < lines.size(); ++i) {
    const TextLine line = lines[i];
    // Some exports repeat the header on every page.
    if (!header.empty() && line.text == header) continue;
    SplitFields(line.text, choice.separator, fields);
    // A line with a field more or less may hold its numbers in other columns than the lines
    // around it: read it only under columns the user named.
    if (!fromOption && CountedFields(fields) != expectedFields && LooksLikeDraw(fields.fields)) {
      return Error{LineName(line.number) + " has " + std::to_string(CountedFields(fields)) +
                   " fields where " + LineName(expectedLine) + " has " +
                   std::to_string(expectedFields) + ": " + std::string(kColumnsHint)};
    }
    // This test must stay ahead of the two dereferences below: a line that fits has a date and a
    // draw to read.
    if (!Fits(fields.fields, choice.layout)) {
      return Unreadable(line, fields.fields, choice.layout, expectedFields, expectedLine,
                        fromOption ? LayoutSource::Option : LayoutSource::Data);
    }
    // Checked before the entry is added, so the data does not grow past the limit.
    if (data.size() == static_cast<std::size_t>(kMaxDrawCount)) {
      return LineError(line.number, "more than " + std::to_string(kMaxDrawCount) +
                                        " draws; a history holds at most " +
                                        std::to_string(kMaxDrawCount));
    }
    DataLine entry;
    entry.line = line.number;
    entry.reading = *ReadDate(fields.fields[static_cast<std::size_t>(choice.layout.date)]);
    entry.draw = *ReadDraw(fields.fields, choice.layout);
    // The date's text for messages: find it in the line itself, where it stays valid.
    const std::string_view dateField = fields.fields[static_cast<std::size_t>(choice.layout.date)];
    // The field may lie in the splitter's scratch, which the next line overwrites. A joined date
    // such as "January 7 2009" made from "January 7,2009" is not found in the line, and the whole
    // line is kept for messages instead.
    const std::size_t at = line.text.find(dateField);
    entry.dateText =
        at == std::string_view::npos ? line.text : line.text.substr(at, dateField.size());
    data.push_back(entry);
  }

  // Has to wait until every line is read, since a single date far down, such as 25/12/2009, can
  // settle all the others.
  Result<DateOrder> order = SettleDateOrder(data, options.dateOrder);
  if (!order) return Error{order.message()};
  if (Status dated = DateEach(data, *order, options.dateOrder != DateOrder::FromFile); !dated) {
    return Error{dated.message()};
  }
  // Without a known today there is nothing to compare with, and the check is left out. A draw
  // dated today is accepted.
  if (!options.allowFuture && options.today) {
    for (const DataLine& entry : data) {
      if (entry.day > *options.today) {
        return LineError(entry.line, "the date " + IsoDate(DateOfDay(entry.day)) +
                                         " is after today (" + IsoDate(DateOfDay(*options.today)) +
                                         "): correct it, or give --allow-future to import a "
                                         "simulated history");
      }
    }
  }

  ResultsReading reading;
  // The first and last dates decide the direction. A single draw, or equal dates at both ends,
  // counts as oldest first, and CheckOrder then judges the lines in between.
  reading.newestFirst = data.size() >= 2 && data.front().day > data.back().day;
  // From here on the data is oldest first whatever the file's order; the line numbers in the
  // entries still point into the file.
  if (reading.newestFirst) std::reverse(data.begin(), data.end());
  if (Status ordered = CheckOrder(data, reading.newestFirst); !ordered) {
    return Error{ordered.message()};
  }
  // Comes after the checks of dates and order, so a short file with a wrong line hears about that
  // line first.
  if (data.size() < static_cast<std::size_t>(kRingSize)) {
    return LineError(lines[lines.size() - 1].number,
                     "the file ends after " + std::to_string(data.size()) +
                         (data.size() == 1 ? " draw" : " draws") + "; a history holds at least " +
                         std::to_string(kRingSize) + ": import a file of at least a year of draws");
  }

  Game& game = reading.game;
  game.draws.reserve(data.size());
  game.dates.reserve(data.size());
  for (const DataLine& entry : data) {
    game.draws.push_back(entry.draw);
    game.dates.push_back(entry.day);
  }
  game.schedule = Schedule::DrawDays;
  // A value of 0 means that the user named no draw days, and the newest weeks of the file supply
  // them.
  game.drawDays = options.drawDays != 0 ? options.drawDays : NewestWeekdays(data);
  // The built-in game's own dates (its export, read back) keep its schedule, which dates the
  // next draw as the built-in game does.
  if (options.drawDays == 0 && IsBuiltInSchedule(game.dates)) {
    // Reached only without --draw-days, so days named by the user are not replaced by the built-in
    // schedule.
    game.schedule = Schedule::BuiltIn;
    game.drawDays = 0;
  }
  // Gaps are warnings and do not stop the import.
  FindGaps(data, reading);
  // Runs last, on the finished game, after the schedule and draw days have their final values.
  if (Status checked = CheckGame(game); !checked) return Error{checked.message()};
  return reading;
}

}  // namespace

// Splits at commas and gathers the days in one set, so their order does not matter. An empty name,
// as in "mon,,wed" or an empty text, matches no weekday and is refused.
Result<WeekdaySet> ParseDrawDaysOption(std::string_view text) {
  WeekdaySet days = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(',', start);
    const std::string_view name =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::string lower;
    for (const char c : name) {
      // Blanks are dropped and capitals lowered, so "Mon, Wed" reads like "mon,wed".
      if (c != ' ') lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    int weekday = -1;
    for (int w = 0; w < 7; ++w) {
      std::string full(WeekdayNames[static_cast<std::size_t>(w)]);
      // Lowers the capital that begins the name in WeekdayNames; the comparison relies on the
      // other letters being small already.
      full[0] = static_cast<char>(full[0] - 'A' + 'a');
      // Takes the full name or its first three letters; "tues" is refused here although the date
      // reader knows it.
      if (lower == full || lower == full.substr(0, 3)) weekday = w;
    }
    if (weekday < 0) {
      return Error{"--draw-days: " + Quoted(name) +
                   " is not a weekday: name the days a comma apart, like --draw-days mon,wed,sat"};
    }
    days |= WeekdayBit(weekday);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return days;
}

// The two words are matched exactly, in small letters.
Result<DateOrder> ParseDateOrderOption(std::string_view text) {
  if (text == "dmy") return DateOrder::DayFirst;
  if (text == "mdy") return DateOrder::MonthFirst;
  return Error{
      "--date-order is dmy (day first, 07/01/2009 for January 7) or mdy (month first, "
      "01/07/2009), not " +
      Quoted(text)};
}

// Takes the next piece of the file: the pieces must come in order, with Finish after the last. The
// first failure is kept and later pieces are ignored, so Finish reports the earliest error.
void ResultsReader::Add(std::string_view bytes) {
  if (!failed_.ok()) return;
  text_.clear();
  failed_ = decoder_.Decode(bytes, text_);
  if (failed_.ok()) failed_ = lines_.Add(text_);
}

Result<ResultsReading> ResultsReader::Finish() {
  // The order counts: the decoder hands over what it still holds, that text goes to the splitter,
  // and the splitter is closed last. Closing it earlier would cut off the end of the file.
  if (failed_.ok()) {
    text_.clear();
    failed_ = decoder_.Finish(text_);
    if (failed_.ok()) failed_ = lines_.Add(text_);
    if (failed_.ok()) failed_ = lines_.Finish();
  }
  if (!failed_.ok()) return Error{failed_.message()};
  return ReadLines(lines_, options_);
}

// The whole file as one piece. The result of Add needs no test here, because Finish returns an
// error kept from it.
Result<ResultsReading> ReadResults(std::string_view bytes, const ImportOptions& options) {
  ResultsReader reader(options);
  reader.Add(bytes);
  return reader.Finish();
}

}  // namespace lumora
