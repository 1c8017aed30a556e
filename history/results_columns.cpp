// Column layouts: the --columns option, the wordings of headers, and the layouts a line of data
// may be read under, most likely first.
#include "history/results_columns.h"

#include <algorithm>

#include "history/results_date.h"
#include "history/results_message.h"

namespace lumora {
namespace {

// A header name as it is compared: lower-case letters and digits only, so "Ball #1", "ball_1"
// and "BALL 1" are one name.
std::string Normalized(std::string_view name) {
  // The result depends on ASCII letters and digits alone, so accented letters are dropped and a
  // name made of punctuation, such as "-", becomes empty. The name lists further down must hold
  // text in this reduced form, or they can match nothing.
  std::string text;
  for (const char c : name) {
    if (c >= 'A' && c <= 'Z') {
      text += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      text += c;
    }
  }
  return text;
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Columns of numbers that are not among the five drawn: a bonus ball, a star, a power ball.
bool NamesExtraBall(std::string_view name) {
  // Matched anywhere in the name, so "powerball1" or "bonusnumber" is kept out of the five even
  // though it ends like a drawn number's name.
  static constexpr std::string_view kExtraWords[] = {"bonus", "extra", "supp",  "power",
                                                     "mega",  "star",  "lucky", "special"};
  return std::any_of(std::begin(kExtraWords), std::end(kExtraWords),
                     [name](std::string_view word) { return Contains(name, word); });
}

// How surely a name is the draw's date: 2 for "Date" or "Draw Date", 1 for another date
// ("Payout Date", "Claim Deadline Date"), 0 for none.
int DateNameRank(std::string_view name) {
  if (name == "date" || name == "drawdate" || name == "datum" || name == "fecha" ||
      name == "drawingdate" || name == "datedrawn") {
    return 2;
  }
  // A substring match, so a name that merely contains the letters also ranks 1, for example
  // "updated". LayoutsOfHeader lets any name of rank 2 outrank it.
  return Contains(name, "date") ? 1 : 0;
}

// The names of one column holding all five numbers.
bool NamesAllNumbers(std::string_view name) {
  static constexpr std::string_view kNames[] = {
      "numbers",     "winningnumbers",     "numbersdrawn", "drawnnumbers", "results",
      "result",      "drawresults",        "drawresult",   "balls",        "winningballs",
      "combination", "winningcombination", "mainnumbers",  "mainballs"};
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

// Which drawn number a name stands for: "n1", "Ball 1", "Number 1", "1st Ball", "First"... 1..9,
// or 0 when it names none.
int NumberOfName(std::string_view name) {
  // The extra-ball test has to come first: "1stbonusball" or "star1" must give 0 before an ordinal
  // or a digit is looked at.
  if (name.empty() || NamesExtraBall(name)) return 0;
  static constexpr std::string_view kOrdinals[] = {"first", "second",  "third",  "fourth", "fifth",
                                                   "sixth", "seventh", "eighth", "ninth"};
  for (std::size_t k = 0; k < std::size(kOrdinals); ++k) {
    if (name.starts_with(kOrdinals[k])) {
      // What follows the ordinal must match in full, so "firstball" gives 1, while "firstprize"
      // matches nothing here and goes on to the digit tests.
      const std::string_view rest = name.substr(kOrdinals[k].size());
      if (rest.empty() || rest == "ball" || rest == "number" || rest == "no") {
        return static_cast<int>(k) + 1;
      }
    }
  }
  static constexpr std::string_view kPrefixes[] = {"",
                                                   "n",
                                                   "no",
                                                   "nr",
                                                   "num",
                                                   "number",
                                                   "ball",
                                                   "b",
                                                   "pick",
                                                   "main",
                                                   "mainball",
                                                   "mainnumber",
                                                   "winningnumber",
                                                   "winningball",
                                                   "drawnnumber",
                                                   "drawnball",
                                                   "wn",
                                                   "numbers"};
  // The digit first ("1stball", "1ball") or last ("ball1").
  if (name.front() >= '1' && name.front() <= '9') {
    // The whole rest of the name is compared, which keeps two-digit numbers out: "10ball" leaves
    // "0ball", which is no suffix, and gives 0 instead of 1.
    const std::string_view rest = name.substr(1);
    static constexpr std::string_view kSuffixes[] = {
        "",       "st",     "nd",     "rd",       "th",       "ball",     "stball",
        "ndball", "rdball", "thball", "stnumber", "ndnumber", "rdnumber", "thnumber"};
    if (std::find(std::begin(kSuffixes), std::end(kSuffixes), rest) != std::end(kSuffixes)) {
      return name.front() - '0';
    }
    return 0;
  }
  const char last = name.back();
  if (last < '1' || last > '9') return 0;
  const std::string_view prefix = name.substr(0, name.size() - 1);
  if (prefix.empty()) return 0;  // a bare digit is data, not a name
  // The whole prefix must be in the list. "ball12" ends in 2 but leaves "ball1", which is not
  // there, so it gives 0 and is not taken for the second number.
  if (std::find(std::begin(kPrefixes), std::end(kPrefixes), prefix) == std::end(kPrefixes)) {
    return 0;
  }
  return last - '0';
}

// True for 0 as well, since ReadNumber accepts it for draws without numbers.
bool IsNumberField(std::string_view field) { return ReadNumber(field).has_value(); }

// Runs the same reading that later produces the draw, so a layout accepted here for a line cannot
// be refused by ReadDraw on that line. The date is not looked at.
bool FitsNumbers(const std::vector<std::string_view>& fields, const ColumnLayout& layout) {
  return ReadDraw(fields, layout).ok();
}

// Keeps the first place of a layout that comes up twice. The order of the list is the order of
// preference, so a repeat must not move it or use up another place.
void AddLayout(std::vector<ColumnLayout>& layouts, const ColumnLayout& layout) {
  if (std::find(layouts.begin(), layouts.end(), layout) == layouts.end()) {
    layouts.push_back(layout);
  }
}

// Five neighbouring columns starting at firstNumber. Nothing checks that they exist or miss the
// date: LayoutsOfLine and Fits compare FieldsNeeded with the line before they read through the
// layout.
ColumnLayout ApartLayout(int date, int firstNumber) {
  ColumnLayout layout;
  layout.date = date;
  for (int k = 0; k < kNumbersPerDraw; ++k)
    layout.numbers[static_cast<std::size_t>(k)] = firstNumber + k;
  return layout;
}

// All five entries point at the one field, so FieldsNeeded works without a special case and
// ReadDraw can take the field from the first entry.
ColumnLayout TogetherLayout(int date, int field) {
  ColumnLayout layout;
  layout.date = date;
  layout.numbers.fill(field);
  layout.together = true;
  return layout;
}

}  // namespace

// The highest index used plus one: a date in column 0 and numbers in 1 to 5 need 6 fields. A
// negative index goes unnoticed here because the maximum hides it.
std::size_t ColumnLayout::FieldsNeeded() const {
  int most = date;
  for (const int field : numbers) most = std::max(most, field);
  return static_cast<std::size_t>(most + 1);
}

// Walks the comma-separated names, counting a column for each, skipped ones included.
// "draw,date,numbers" skips column 0, sets the date to 1 and points all five numbers at 2. Names
// are compared normalized, so "Date" and "N1" work, but header wordings such as "ball1" are
// skipped as unknown. An empty text is one skipped column and ends in the error about the missing
// date.
Result<ColumnLayout> ParseColumnsOption(std::string_view text) {
  constexpr std::string_view kHow =
      ": name one column a comma, for example --columns date,n1,n2,n3,n4,n5 or "
      "--columns draw,date,numbers (any other name, or -, skips a column)";
  ColumnLayout layout;
  int column = 0;
  bool apart = false;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(',', start);
    const std::string_view raw =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    const std::string name = Normalized(raw);
    const auto twice = [&](std::string_view what) {
      return Error{"--columns names " + std::string(what) + " twice" + std::string(kHow)};
    };
    if (name == "date") {
      if (layout.date >= 0) return twice("date");
      layout.date = column;
    } else if (name == "numbers") {
      // The numbers may be given in one way only. Both flags are tested because "n1,numbers" would
      // otherwise overwrite the column already set for n1.
      if (layout.together || apart) return twice("the numbers");
      layout.numbers.fill(column);
      layout.together = true;
    } else if (name.size() == 2 && name[0] == 'n' && name[1] >= '1' && name[1] <= '9') {
      // "n6" gives k = 5 and is refused here, before k is used as an index. "n0" does not reach
      // this branch and counts as a skipped column.
      const int k = name[1] - '1';
      if (k >= kNumbersPerDraw) {
        return Error{"--columns names " + ShownText(raw) +
                     ", but a draw has five numbers, n1 to n5" + std::string(kHow)};
      }
      if (layout.together || layout.numbers[static_cast<std::size_t>(k)] >= 0) {
        return twice(ShownText(raw));
      }
      layout.numbers[static_cast<std::size_t>(k)] = column;
      apart = true;
    }
    ++column;
    // Tested after counting, so 200 columns pass and the 201st is refused.
    if (column > 200) return Error{"--columns names more than 200 columns" + std::string(kHow)};
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (layout.date < 0) return Error{"--columns names no date column" + std::string(kHow)};
  // An entry still negative was not named: "date,n1,n2" leaves three of them. "numbers" fills all
  // five at once and passes.
  if (std::any_of(layout.numbers.begin(), layout.numbers.end(), [](int f) { return f < 0; })) {
    return Error{"--columns names no column for some of the five numbers" + std::string(kHow)};
  }
  return layout;
}

// Turns header names into candidate layouts, best first. They are not checked against data, so a
// candidate may not suit the lines below and has to be tried with Fits. An empty list with Ok
// means that the header gave no usable date or no numbers; on an error the list is empty too.
Status LayoutsOfHeader(const std::vector<std::string_view>& names,
                       std::vector<ColumnLayout>& layouts) {
  layouts.clear();
  int date = -1;
  int dateRank = 0;
  std::array<int, kNumbersPerDraw> numbers{-1, -1, -1, -1, -1};
  std::vector<int> together;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string name = Normalized(names[i]);
    const int column = static_cast<int>(i);
    if (const int rank = DateNameRank(name); rank > 0) {
      // Strictly greater, so the leftmost of equally ranked names wins, while "Payout Date, Draw
      // Date" moves from column 0 to column 1.
      if (rank > dateRank) {
        date = column;
        dateRank = rank;
      }
      // A date name is not considered as a number too: "date1" would otherwise be open to the
      // tests below.
      continue;
    }
    if (NamesAllNumbers(name)) {
      together.push_back(column);
      continue;
    }
    const int k = NumberOfName(name);
    // A sixth main number means a different game, so the header is refused instead of silently
    // reading the first five.
    if (k > kNumbersPerDraw) {
      return Error{"the header names a number " + std::to_string(k) + " (" + Quoted(names[i]) +
                   "), but a draw of this game has five numbers: name the columns with "
                   "--columns date,n1,n2,n3,n4,n5 (and - for a column to skip)"};
    }
    // The first column of a name wins; a later "Ball 1", perhaps of a second group, is ignored.
    if (k > 0 && numbers[static_cast<std::size_t>(k - 1)] < 0) {
      numbers[static_cast<std::size_t>(k - 1)] = column;
    }
  }
  if (date < 0) return Status::Ok();
  // All five are needed. With only some of them found, the separate columns are dropped and just
  // the combined ones below are offered.
  if (std::all_of(numbers.begin(), numbers.end(), [](int f) { return f >= 0; })) {
    ColumnLayout layout;
    layout.date = date;
    layout.numbers = numbers;
    AddLayout(layouts, layout);
  }
  for (const int column : together) {
    AddLayout(layouts, TogetherLayout(date, column));
    // A "Numbers" heading over five columns, as a spreadsheet centres it.
    AddLayout(layouts, ApartLayout(date, column));
  }
  return Status::Ok();
}

// Guesses layouts from one line of data by trying number positions around each field that reads as
// a date. At most `most` layouts are kept, so the order of the attempts decides which survive. The
// list stays empty when no field is a date.
void LayoutsOfLine(const std::vector<std::string_view>& fields, std::size_t most,
                   std::vector<ColumnLayout>& layouts) {
  layouts.clear();
  const int count = static_cast<int>(fields.size());
  std::vector<int> dates;
  for (int i = 0; i < count; ++i) {
    if (ReadDate(fields[static_cast<std::size_t>(i)])) dates.push_back(i);
  }
  // The numbers right after the date, as nearly every publisher writes them; then right before
  // it; then anywhere else.
  for (const int date : dates) {
    const auto tryLayout = [&](const ColumnLayout& layout) {
      // FieldsNeeded is tested before the fields are read, since ApartLayout(date, date + 1) can
      // run past the end of a short line.
      if (layouts.size() < most && layout.FieldsNeeded() <= fields.size() &&
          FitsNumbers(fields, layout)) {
        AddLayout(layouts, layout);
      }
    };
    tryLayout(ApartLayout(date, date + 1));
    if (date + 1 < count) tryLayout(TogetherLayout(date, date + 1));
    // The guard keeps negative columns out: with the date in field 5 the numbers are fields 0 to
    // 4, and an earlier date leaves no room for five before it.
    if (date >= kNumbersPerDraw) tryLayout(ApartLayout(date, date - kNumbersPerDraw));
    if (date >= 1) tryLayout(TogetherLayout(date, date - 1));
    // Tries every run of five fields that does not cover the date. With a date in field 0 and six
    // different numbers after it, fields 1 to 5 are already listed and come up again as a
    // duplicate, then 2 to 6 are added as a second reading.
    for (int first = 0; first + kNumbersPerDraw <= count; ++first) {
      if (first <= date && date < first + kNumbersPerDraw) continue;
      tryLayout(ApartLayout(date, first));
    }
    for (int field = 0; field < count; ++field) {
      if (field != date) tryLayout(TogetherLayout(date, field));
    }
  }
}

// The length test must come first, as it is what makes indexing the date field valid. The layout's
// date must not be negative; the functions here that build layouts set it from a real column.
bool Fits(const std::vector<std::string_view>& fields, const ColumnLayout& layout) {
  if (fields.size() < layout.FieldsNeeded()) return false;
  if (!ReadDate(fields[static_cast<std::size_t>(layout.date)])) return false;
  return FitsNumbers(fields, layout);
}

// Looser than ReadDraw: one date, one field of five numbers, or five number fields anywhere in the
// line are enough. Five fields of 7 look like a draw, though ReadDraw refuses them for the
// repetition.
bool LooksLikeDraw(const std::vector<std::string_view>& fields) {
  int numbers = 0;
  for (const std::string_view field : fields) {
    if (ReadDate(field) || ReadNumbersTogether(field)) return true;
    if (IsNumberField(field)) ++numbers;
  }
  return numbers >= kNumbersPerDraw;
}

// Reads the five numbers in the order of the layout, without sorting, and then applies the same
// rules to both forms. The date is left to the caller.
Result<Draw> ReadDraw(const std::vector<std::string_view>& fields, const ColumnLayout& layout) {
  Draw draw{};
  if (layout.together) {
    const std::size_t field = static_cast<std::size_t>(layout.numbers[0]);
    if (field >= fields.size()) return Error{"the line has no field " + std::to_string(field + 1)};
    const std::optional<Draw> numbers = ReadNumbersTogether(fields[field]);
    if (!numbers) {
      return Error{Quoted(fields[field]) +
                   " is not five numbers from 1 to 35 (written like 3-11-17-25-33)"};
    }
    draw = *numbers;
  } else {
    for (std::size_t k = 0; k < draw.size(); ++k) {
      const std::size_t field = static_cast<std::size_t>(layout.numbers[k]);
      if (field >= fields.size()) {
        return Error{"the line has no field " + std::to_string(field + 1) + " for number " +
                     std::to_string(k + 1)};
      }
      const std::optional<int> number = ReadNumber(fields[field]);
      if (!number) return Error{Quoted(fields[field]) + " is not a number from 1 to 35"};
      draw[k] = static_cast<std::uint8_t>(*number);
    }
  }
  // Must come before the loop, which would refuse the five zeros of a draw without numbers at its
  // first zero.
  if (IsPlaceholder(draw)) return draw;
  for (std::size_t i = 0; i < draw.size(); ++i) {
    if (draw[i] == 0) {
      return Error{
          "0 among other numbers: a draw is five different numbers from 1 to 35, "
          "or five zeros for a draw without numbers"};
    }
    // Compares with the earlier numbers only, so each pair is tested once: in 3, 11, 3 the third
    // number meets the first and the draw is refused.
    for (std::size_t j = 0; j < i; ++j) {
      if (draw[j] == draw[i]) {
        return Error{"the number " + std::to_string(draw[i]) + " appears twice in one draw"};
      }
    }
  }
  return draw;
}

// Accepts digits only, so a sign or a blank makes the field no number. Leading zeros are fine
// ("07" is 7), and 0 passes because ReadDraw decides whether it is allowed. The length limit also
// keeps the value below 1000, so it cannot overflow.
std::optional<int> ReadNumber(std::string_view text) {
  constexpr std::size_t kMostDigits = 3;  // "035" at most
  if (text.empty() || text.size() > kMostDigits) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > kNumbers) return std::nullopt;
  return value;
}

// Alternates between a number and a separator until the text ends, and wants exactly five numbers.
// Zeros and repeated numbers pass here; ReadDraw checks them.
std::optional<Draw> ReadNumbersTogether(std::string_view text) {
  // One kind of separator between the five: '-', ',', ';', '/' or blanks (a comma or semicolon
  // may have blanks after it).
  Draw draw{};
  std::size_t k = 0;
  std::size_t i = 0;
  char separator = '\0';
  while (true) {
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    const std::optional<int> number = ReadNumber(text.substr(start, i - start));
    // An empty run of digits is no number, which refuses a leading or trailing separator, as in
    // "3-11-17-25-33-". The count is tested before the write below, so a sixth number cannot go
    // past the end of the draw.
    if (!number || k == draw.size()) return std::nullopt;
    draw[k++] = static_cast<std::uint8_t>(*number);
    if (i == text.size()) break;
    char found = text[i];
    if (found == '-' || found == ',' || found == ';' || found == '/') {
      ++i;
      while (i < text.size() && text[i] == ' ') ++i;
    } else if (found == ' ' || found == '\t') {
      found = ' ';
      while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
      // Blanks before a mark belong to that mark: "3 - 11" counts as separated by '-', not by a
      // blank followed by a missing number. '/' is not in this list, so "3 / 11" is refused.
      if (i < text.size() && (text[i] == '-' || text[i] == ',' || text[i] == ';')) {
        found = text[i++];
        while (i < text.size() && text[i] == ' ') ++i;
      }
    } else {
      return std::nullopt;
    }
    // The first separator sets the kind for the rest: "3, 11,17" is consistent, "3-11,17" is not.
    if (separator != '\0' && found != separator) return std::nullopt;
    separator = found;
  }
  // Fewer than five numbers is no draw, so a text such as "3-11-17" is refused here.
  if (k != draw.size()) return std::nullopt;
  return draw;
}

}  // namespace lumora
