// CSV in and out: the canonical form round trip, results as lotteries publish them, and the
// refusals with the line each names.
#include "history/history_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "history/calendar.h"
#include "tests/history_fixture.h"

namespace lumora {
namespace {

using fixture::DrawsWith;

// The lines of a text, and back.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::string Canonical(int count) { return FormatHistoryCsv(DrawsWith(count)); }

// "k,date of k," followed by the given numbers.
std::string CanonicalLine(int k, const std::string& numbers) {
  return std::to_string(k) + "," + IsoDate(BuiltInDrawDate(k)) + "," + numbers;
}

// Canonical text of count draws with line `line` (1 = the header) replaced.
std::string CanonicalWithLine(int count, std::size_t line, const std::string& replacement) {
  std::vector<std::string> lines = Lines(Canonical(count));
  lines[line - 1] = replacement;
  return Join(lines);
}

// "date n1 n2 n3 n4 n5" lines for draws 0..count-1 in the given date style and separator.
std::vector<std::string> PublishedLines(int count, bool usDates, const std::string& separator) {
  std::vector<std::string> lines;
  const std::vector<Draw> draws = DrawsWith(count);
  for (int k = 0; k < count; ++k) {
    const Date date = BuiltInDrawDate(k);
    std::string line = usDates ? std::to_string(date.month) + "/" + std::to_string(date.day) + "/" +
                                     std::to_string(date.year)
                               : IsoDate(date);
    for (std::uint8_t n : draws[static_cast<std::size_t>(k)]) line += separator + std::to_string(n);
    lines.push_back(line);
  }
  return lines;
}

TEST(HistoryCsv, CanonicalRoundTrip) {
  const std::vector<Draw> draws = DrawsWith(1053, {5, 700});
  const std::string text = FormatHistoryCsv(draws);
  EXPECT_TRUE(text.starts_with("index,date,n1,n2,n3,n4,n5\n0,1991-10-11,"));
  EXPECT_NE(text.find("\n793,1996-02-29,"), std::string::npos);
  EXPECT_NE(text.find("\n5,1991-10-29,0,0,0,0,0\n"), std::string::npos);
  Result<std::vector<Draw>> parsed = ParseHistoryCsv(text);
  ASSERT_TRUE(parsed.ok()) << parsed.message();
  EXPECT_EQ(*parsed, draws);
}

TEST(HistoryCsv, CanonicalWithWindowsLineEndsAndByteOrderMark) {
  std::string text = "\xEF\xBB\xBF";
  for (const std::string& line : Lines(Canonical(300))) text += line + "\r\n";
  Result<std::vector<Draw>> parsed = ParseHistoryCsv(text);
  ASSERT_TRUE(parsed.ok()) << parsed.message();
  EXPECT_EQ(*parsed, DrawsWith(300));
}

TEST(HistoryCsv, LargestHistoryFitsAndOneMoreDoesNot) {
  Result<std::vector<Draw>> largest = ParseHistoryCsv(Canonical(kMaxDrawCount));
  ASSERT_TRUE(largest.ok()) << largest.message();
  EXPECT_EQ(largest->size(), static_cast<std::size_t>(kMaxDrawCount));
  std::string tooMany =
      Canonical(kMaxDrawCount) + "32767," + IsoDate(BuiltInDrawDate(32767)) + ",1,2,3,4,5\n";
  Result<std::vector<Draw>> refused = ParseHistoryCsv(tooMany);
  ASSERT_FALSE(refused.ok());
  EXPECT_TRUE(refused.message().starts_with("line 32769: ")) << refused.message();
}

TEST(HistoryCsv, PublishedResultsInAnyOrderAndEverySeparator) {
  struct Case {
    const char* name;
    bool usDates;
    std::string separator;
    std::string header;
  };
  const Case cases[] = {
      {"commas, ISO dates", false, ",", ""},
      {"semicolons, US dates, a header", true, ";", "Date;Ball 1;Ball 2;Ball 3;Ball 4;Ball 5"},
      {"tabs", false, "\t", "date\tn1\tn2\tn3\tn4\tn5"},
      {"blanks", true, "  ", ""},
      {"comma and blank", false, ", ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = PublishedLines(400, c.usDates, c.separator);
    std::shuffle(lines.begin(), lines.end(), std::mt19937(7));
    if (!c.header.empty()) lines.insert(lines.begin(), c.header);
    Result<std::vector<Draw>> parsed = ParseHistoryCsv(Join(lines));
    ASSERT_TRUE(parsed.ok()) << parsed.message();
    EXPECT_EQ(*parsed, DrawsWith(400));
  }
}

struct Refusal {
  const char* name;
  std::string text;
  int line;
  const char* says;
};

TEST(HistoryCsv, RefusalsNameTheLineAndTheFault) {
  std::vector<std::string> published = PublishedLines(300, false, ",");
  std::vector<std::string> gap = published;
  gap.erase(gap.begin() + 100);  // draw 100, line 101
  std::vector<std::string> duplicate = published;
  duplicate.push_back(published[41]);  // line 301 repeats line 42
  std::vector<std::string> shuffledGap = gap;
  std::reverse(shuffledGap.begin(), shuffledGap.end());
  const std::vector<std::string> canonicalLines = Lines(Canonical(300));
  const std::string missing = IsoDate(BuiltInDrawDate(100));
  std::vector<std::string> offSchedule = published;
  offSchedule[9] = "1991-11-13,1,2,3,4,5";  // a Wednesday

  const Refusal cases[] = {
      {"bad header", CanonicalWithLine(300, 1, "index,date,n1,n2,n3,n4"), 1, "header"},
      {"header misspelt", CanonicalWithLine(300, 1, "idx,date,n1,n2,n3,n4,n5"), 1, "header"},
      {"header missing", Join(std::vector(canonicalLines.begin() + 1, canonicalLines.end())), 1,
       "header"},
      {"gap in indices", CanonicalWithLine(300, 12, "11,1991-11-26,1,2,3,4,5"), 12, "index 11"},
      {"date off the schedule", CanonicalWithLine(300, 11, "9,1991-11-06,1,2,3,4,5"), 11,
       "not the date of draw 9"},
      {"not a date", CanonicalWithLine(300, 11, "9,1991-11-31,1,2,3,4,5"), 11, "not a date"},
      {"duplicate number", CanonicalWithLine(300, 20, CanonicalLine(18, "4,9,9,20,31")), 20,
       "9 appears twice"},
      {"36", CanonicalWithLine(300, 300, CanonicalLine(298, "1,2,3,4,36")), 300, "\"36\""},
      {"zero among numbers", CanonicalWithLine(300, 2, CanonicalLine(0, "0,2,3,4,5")), 2,
       "five zeros"},
      {"four numbers", CanonicalWithLine(300, 5, "3,1991-10-22,1,2,3,4"), 5, "expected 7 fields"},
      {"letters for a number", CanonicalWithLine(300, 5, CanonicalLine(3, "1,2,x,4,5")), 5,
       "\"x\""},
      {"too few draws", Canonical(259), 260, "at least 260"},
      {"published: gap names the missing date", Join(gap), 101, missing.c_str()},
      {"published: gap in any order", Join(shuffledGap), 199, missing.c_str()},
      {"published: duplicate date", Join(duplicate), 301, "line 42"},
      {"published: date off the schedule", Join(offSchedule), 10, "no draw"},
      {"published: US date that is no day", "13/01/1992,1,2,3,4,5\n", 1, "not a date"},
      {"published: six numbers", "1991-10-11,1,2,3,4,5,6\n", 1, "found 7 fields"},
      {"published: too few draws", Join(std::vector(published.begin(), published.begin() + 259)),
       259, "at least 260"},
      {"published: missing first draw", Join(std::vector(published.begin() + 1, published.end())),
       1, "1991-10-11"},
      {"empty", "", 1, "no draws"},
      {"only a byte order mark and blank lines", "\xEF\xBB\xBF\r\n  \n\t\n", 1, "no draws"},
      {"a sign before a number", CanonicalWithLine(300, 5, CanonicalLine(3, "+1,2,3,4,5")), 5,
       "\"+1\""},
      {"a negative index", CanonicalWithLine(300, 2, "-0,1991-10-11,1,2,3,4,5"), 2,
       "not a draw index"},
      {"trailing garbage after a number", CanonicalWithLine(300, 7, CanonicalLine(5, "1,2,3,4,5x")),
       7, "\"5x\""},
      {"a number too long for any integer",
       CanonicalWithLine(300, 3, CanonicalLine(1, "1,2,3,4,99999999999999999999999")), 3,
       "not a number from 1 to 35"},
      {"published: February 30", "2/30/1996,1,2,3,4,5\n", 1, "\"2/30/1996\" is not a date"},
      {"published: garbage after the numbers", "10/11/1991,1,2,3,4,5 junk\n", 1, "found 7 fields"},
      {"published: an unknown separator", "1991-10-11|1|2|3|4|5\n", 1, "found 1 field"},
      {"published: Windows line ends", Join(gap).replace(0, 0, "x\r\n"), 102, missing.c_str()},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    Result<std::vector<Draw>> parsed = ParseHistoryCsv(c.text);
    ASSERT_FALSE(parsed.ok());
    const std::string prefix = "line " + std::to_string(c.line) + ": ";
    EXPECT_TRUE(parsed.message().starts_with(prefix)) << parsed.message();
    EXPECT_NE(parsed.message().find(c.says), std::string::npos) << parsed.message();
  }
}

TEST(HistoryCsv, HostileInputGetsAShortMessageThatNamesTheLine) {
  struct Case {
    const char* name;
    std::string text;
    int line;
  };
  std::string junkLines;
  for (int i = 0; i < 100000; ++i) junkLines += "1\n";
  const Case cases[] = {
      {"a field of ten million digits",
       CanonicalWithLine(300, 9, CanonicalLine(7, "1,2,3,4," + std::string(10'000'000, '5'))), 9},
      {"a header of ten million letters",
       CanonicalWithLine(300, 1, "index," + std::string(10'000'000, 'x')), 1},
      {"terminal escapes in a field",
       CanonicalWithLine(300, 4, CanonicalLine(2, "1,2,3,4,\x1B[2J\x1B]0;owned\x07")), 4},
      {"a NUL byte in a date", std::string("1991-10-11\0,1,2,3,4,5\n", 23), 1},
      {"a hundred thousand lines of one field", junkLines, 1},
      {"old Mac line ends", "index,date,n1,n2,n3,n4,n5\r0,1991-10-11,1,2,3,4,5\r", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<std::vector<Draw>> parsed = ParseHistoryCsv(c.text);
    ASSERT_FALSE(parsed.ok());
    EXPECT_TRUE(parsed.message().starts_with("line " + std::to_string(c.line) + ": "))
        << parsed.message().substr(0, 200);
    EXPECT_LT(parsed.message().size(), 300u);
    for (const char ch : parsed.message()) {
      EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "a control character in the message";
    }
  }
}

}  // namespace
}  // namespace lumora
