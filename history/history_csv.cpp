// Reading and writing the history as CSV, with refusals that name the line and the fault.
#include "history/history_csv.h"

#include <charconv>
#include <optional>

#include "base/text.h"
#include "history/calendar.h"
#include "history/results_message.h"

namespace lumora {
namespace {

// Turns CSV text into draws and games into CSV text. For reading, ParseHistoryCsv cuts the text
// into trimmed lines with their numbers, and ParseCanonical checks the header and then each row,
// returning at the first fault with its line number. Lines and fields are views into the caller's
// text, which must stay alive during the parse; the resulting draws are copies. The reader accepts
// only the dates of the built-in schedule, while FormatCsv writes whatever dates the Game holds.
struct Line {
  int number = 0;  // 1-based, as an editor shows it
  std::string_view text;
};

std::string_view Trim(std::string_view text) {
  // Counting '\r' as blank makes lines that end in CRLF read the same as those that end in LF.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Every line that is not blank, with its line number. A header and one line more than the
// largest history are enough to refuse a longer file, so no more are kept.
std::vector<Line> SplitLines(std::string_view text) {
  constexpr std::size_t kMaxLines = kMaxDrawCount + 2;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Left in place, the mark would become part of the first line, and the comparison with
  // kCsvHeader would fail.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<Line> lines;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // Blank lines are counted although they are not kept, so a header, an empty line and a row get
    // the numbers 1 and 3.
    ++number;
    if (!Trim(line).empty()) lines.push_back({number, Trim(line)});
    // A last line without a newline has already been kept at this point, as substr then took the
    // rest of the text.
    if (end == std::string_view::npos || lines.size() == kMaxLines) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Empty fields are kept, so there is one field more than there are separators: "3,,5" gives three.
// A comma at the end of a row adds an empty eighth field, which ParseCanonical refuses.
std::vector<std::string_view> SplitFields(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find_first_of(separators, start);
    fields.push_back(Trim(text.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return fields;
}

std::optional<int> ParseDigits(std::string_view text, std::size_t maxDigits) {
  // The callers' limits of 2 to 6 digits also keep the value far from overflowing an int.
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so "12x" is caught by comparing the
  // end. It accepts a minus sign, which is why the sign is tested too. Leading zeros pass: "07" is
  // 7.
  if (error != std::errc{} || end != text.data() + text.size() || text.front() == '-' ||
      text.front() == '+') {
    return std::nullopt;
  }
  return value;
}

struct CalendarDay {
  int year = 0;
  int month = 0;
  int day = 0;
};

bool IsRealDay(const CalendarDay& d) {
  // The month is checked first, so MonthLength is asked only about months 1 to 12.
  return d.year >= 1 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
         d.day <= MonthLength(d.year, d.month);
}

// YYYY-MM-DD exactly.
std::optional<CalendarDay> ParseIsoDay(std::string_view text) {
  // The length comes first so that positions 4 and 7 exist. "2024-1-05" has nine characters and is
  // refused.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = ParseDigits(text.substr(0, 4), 4);
  const auto month = ParseDigits(text.substr(5, 2), 2);
  const auto day = ParseDigits(text.substr(8, 2), 2);
  if (!year || !month || !day) return std::nullopt;
  const CalendarDay result{*year, *month, *day};
  if (!IsRealDay(result)) return std::nullopt;
  return result;
}

std::string DrawDateText(int k) {
  const Date date = BuiltInDrawDate(k);
  return std::string(FormatDateText(date).view()) + " (" + IsoDate(date) + ")";
}

// Five numbers from five fields: five different numbers 1..35, or five zeros.
Result<Draw> ParseNumbers(const Line& line, const std::string_view* fields) {
  Draw draw{};
  for (std::size_t i = 0; i < draw.size(); ++i) {
    const auto value = ParseDigits(fields[i], 3);
    // Checked before the cast to 8 bits, where 300 would turn into 44. Zero passes here, because
    // whether it is allowed depends on the other four numbers.
    if (!value || *value > kNumbers) {
      return LineError(line.number, Quoted(fields[i]) + " is not a number from 1 to 35");
    }
    draw[i] = static_cast<std::uint8_t>(*value);
  }
  // Five zeros leave here, so a zero found below stands among other numbers and is a fault.
  if (IsPlaceholder(draw)) return draw;
  for (std::size_t i = 0; i < draw.size(); ++i) {
    if (draw[i] == 0) {
      return LineError(line.number,
                       "0 among other numbers: a draw is five different numbers from 1 to 35, "
                       "or five zeros for a draw without numbers");
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (draw[j] == draw[i]) {
        return LineError(line.number,
                         "the number " + std::to_string(draw[i]) + " appears twice in one draw");
      }
    }
  }
  return draw;
}

// Tests the lower limit only; ParseCanonical refuses a surplus row as soon as it meets one.
Status CheckDrawCount(int count, int lastLine) {
  if (count < kRingSize) {
    return LineError(lastLine, "the file ends after " + std::to_string(count) +
                                   " draws; a history holds at least " + std::to_string(kRingSize));
  }
  return Status::Ok();
}

Error TooManyDraws(int line) {
  return LineError(line, "more than " + std::to_string(kMaxDrawCount) +
                             " draws; a history holds at most " + std::to_string(kMaxDrawCount));
}

Result<std::vector<Draw>> ParseCanonical(const std::vector<Line>& lines) {
  if (lines.front().text != kCsvHeader) {
    return LineError(lines.front().number, "the header must be " + Quoted(kCsvHeader) + ", not " +
                                               Quoted(lines.front().text));
  }
  std::vector<Draw> draws;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const Line& line = lines[i];
    // The number of draws read so far is also the index the next row must carry, so a gap, a
    // repeat or a swapped row fails at its own line.
    const int expected = static_cast<int>(draws.size());
    // Comes before the fields are looked at, so a row beyond the limit is reported as one too many
    // whatever it contains.
    if (expected >= kMaxDrawCount) return TooManyDraws(line.number);
    const std::vector<std::string_view> fields = SplitFields(line.text, ",");
    if (fields.size() != 7) {
      return LineError(line.number, "expected 7 fields (" + std::string(kCsvHeader) + "), found " +
                                        std::to_string(fields.size()));
    }
    const auto index = ParseDigits(fields[0], 6);
    if (!index) return LineError(line.number, Quoted(fields[0]) + " is not a draw index");
    if (*index != expected) {
      return LineError(line.number, "index " + std::to_string(*index) + " where " +
                                        std::to_string(expected) +
                                        " was expected: indices run from 0 without a gap");
    }
    // The parsed day is used only to tell a malformed date from a wrong one. The comparison below
    // works on the text, since an accepted field already has the form YYYY-MM-DD.
    const auto day = ParseIsoDay(fields[1]);
    if (!day) return LineError(line.number, Quoted(fields[1]) + " is not a date (YYYY-MM-DD)");
    const std::string drawDay = IsoDate(BuiltInDrawDate(expected));
    if (fields[1] != drawDay) {
      return LineError(line.number, "the date " + std::string(fields[1]) +
                                        " is not the date of draw " + std::to_string(expected) +
                                        ", which is " + DrawDateText(expected));
    }
    // Exactly seven fields were required above, so fields 2 to 6 are the five that ParseNumbers
    // reads through this pointer.
    Result<Draw> draw = ParseNumbers(line, &fields[2]);
    if (!draw) return Error{draw.message()};
    draws.push_back(*draw);
  }
  // A file with only a header also ends here, with 0 draws and the header's line number.
  if (Status count = CheckDrawCount(static_cast<int>(draws.size()), lines.back().number); !count) {
    return Error{count.message()};
  }
  return draws;
}

enum class CsvForm : std::uint8_t { Canonical, Published };

std::string FormatCsv(const Game& game, CsvForm form) {
  std::string text(form == CsvForm::Canonical ? kCsvHeader : kPublishedCsvHeader);
  text += '\n';
  // 32 characters cover the longest canonical row with a four-digit year: 5 for the index, 10 for
  // the date, 15 for five numbers with their commas, a comma and a newline.
  text.reserve(game.draws.size() * 32 + text.size());
  for (std::size_t k = 0; k < game.draws.size(); ++k) {
    if (form == CsvForm::Canonical) {
      text += std::to_string(k);
      text += ',';
    }
    // Needs a date for each draw, as CheckGame demands; the lengths are not compared here.
    text += IsoDate(DateOfDay(game.dates[k]));
    for (std::uint8_t number : game.draws[k]) {
      text += ',';
      text += std::to_string(number);
    }
    text += '\n';
  }
  return text;
}

}  // namespace

std::string FormatGameCsv(const Game& game) { return FormatCsv(game, CsvForm::Canonical); }

std::string FormatHistoryCsv(const std::vector<Draw>& draws) {
  // Bare draws have no dates, so they get those of the built-in schedule, the ones ParseHistoryCsv
  // expects when it reads the text back.
  return FormatGameCsv(BuiltInScheduleGame(draws));
}

std::string FormatPublishedCsv(const Game& game) { return FormatCsv(game, CsvForm::Published); }

Result<std::vector<Draw>> ParseHistoryCsv(std::string_view text) {
  const std::vector<Line> lines = SplitLines(text);
  // Must return before ParseCanonical, which reads the first line without testing that there is
  // one.
  if (lines.empty()) return LineError(1, "the file holds no draws");
  return ParseCanonical(lines);
}

}  // namespace lumora
