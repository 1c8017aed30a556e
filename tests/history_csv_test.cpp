// CSV in and out: the canonical form round trip, the published form, and the refusals with the
// line each names.
#include "history/history_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/calendar.h"
#include "tests/history_fixture.h"

namespace lumora {
namespace {

using fixture::DrawsWith;

// The lines of a text, and back.
std::vector<std::string> Lines(const std::string& text) {
  // Each line has to end in a newline: after the last one, start equals text.size() and the loop
  // stops. The newline itself is dropped, so a "\r" before it would stay in the line.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Puts a newline after the last line too, so Join(Lines(text)) gives back a newline-ended text
// byte for byte.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Only draws go in, so the dates written are those of the built-in schedule, starting at
// 1991-10-11.
std::string Canonical(int count) { return FormatHistoryCsv(DrawsWith(count)); }

// "k,date of k," followed by the given numbers.
std::string CanonicalLine(int k, const std::string& numbers) {
  // The numbers are pasted in unchecked, which lets the refusal cases pass malformed ones behind a
  // correct index and date.
  return std::to_string(k) + "," + IsoDate(BuiltInDrawDate(k)) + "," + numbers;
}

// Canonical text of count draws with line `line` (1 = the header) replaced.
std::string CanonicalWithLine(int count, std::size_t line, const std::string& replacement) {
  std::vector<std::string> lines = Lines(Canonical(count));
  lines[line - 1] = replacement;
  return Join(lines);
}

TEST(HistoryCsv, CanonicalRoundTrip) {
  // Draws 5 and 700 are placeholders. They are written as five zeros and have to come back as
  // placeholders, not be dropped, or every later index would shift.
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
  // Lines has already taken off the "\n", so each line gets exactly one "\r\n". The byte order
  // mark stands before the header and must not become part of its first field.
  for (const std::string& line : Lines(Canonical(300))) text += line + "\r\n";
  Result<std::vector<Draw>> parsed = ParseHistoryCsv(text);
  ASSERT_TRUE(parsed.ok()) << parsed.message();
  EXPECT_EQ(*parsed, DrawsWith(300));
}

// Each draw with its own date, in both forms export writes.
TEST(HistoryCsv, GameFormsCarryEachDrawsDate) {
  // This game's dates are not on the built-in schedule, so the writers have to take them from the
  // game instead of working them out from the index.
  const Game game = fixture::WednesdayGame(300);
  const std::string canonical = FormatGameCsv(game);
  EXPECT_TRUE(canonical.starts_with("index,date,n1,n2,n3,n4,n5\n0,2009-01-07,1,2,3,4,5\n"))
      << canonical.substr(0, 80);
  // Draw 150 is the Wednesday before Christmas 2009; the Saturday after it had no draw.
  EXPECT_NE(canonical.find("\n150,2009-12-23,"), std::string::npos);
  EXPECT_NE(canonical.find("\n151,2009-12-28,"), std::string::npos);
  const std::string published = FormatPublishedCsv(game);
  EXPECT_TRUE(published.starts_with("date,n1,n2,n3,n4,n5\n2009-01-07,1,2,3,4,5\n"));
  EXPECT_NE(published.find("\n2009-12-23,"), std::string::npos);
  // For a game on the built-in schedule, the writer that takes a whole game and the one that takes
  // only draws must give the same bytes.
  EXPECT_EQ(FormatGameCsv(BuiltInScheduleGame(DrawsWith(300))), Canonical(300));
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

// A text to parse, the line its refusal must begin with, and a fragment that must occur somewhere
// after that, so the tests do not fix the whole wording.
struct Refusal {
  const char* name;
  std::string text;
  int line;
  const char* says;
};

TEST(HistoryCsv, RefusalsNameTheLineAndTheFault) {
  const std::vector<std::string> canonicalLines = Lines(Canonical(300));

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
    // The bound holds even for the ten-million-character fields, so a message can quote at most a
    // short piece of the input.
    EXPECT_LT(parsed.message().size(), 300u);
    // The cast matters where char is signed: a byte of 0x80 or more would be negative and fail the
    // comparison. Newlines are below 0x20 as well, so the message must also stay on one line.
    for (const char ch : parsed.message()) {
      EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "a control character in the message";
    }
  }
}

}  // namespace
}  // namespace lumora
