// Results files as lotteries and result sites publish them: one game in many shapes, each read
// to the same draws and dates, and the refusals, each naming the line and what to change.
#include <gtest/gtest.h>

#include <string>

#include "history/calendar.h"
#include "history/results_file.h"
#include "history/results_import.h"
#include "tests/history_fixture.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(LUMORA_SOURCE_DIR) / "tests/fixtures/results";

// Fixes today's date, so that no result depends on the clock: the refusal of 2031-01-01 quotes
// 2026-12-22 word for word, and 2031 has to stay in the future.
ImportOptions Options() {
  ImportOptions options;
  options.today = DayNumber(2026, 12, 22);
  return options;
}

// The default argument is built anew at each call, so a test may change its own options without
// touching another's.
Result<ImportPlan> Plan(const std::string& name, ImportOptions options = Options()) {
  return PlanImport(kFixtures / name, options);
}

// The game every accepted fixture holds (make_fixtures.py): 270 draws from Wednesday
// January 7, 2009 to Saturday October 2, 2010, Mondays, Wednesdays and Saturdays, without the
// holidays Saturday December 26, 2009 and Monday April 5, 2010.
const Game& ExpectedGame() {
  // The file is imported once, at the first call, and the reference stays valid for later ones. A
  // failed import is recorded as a test failure and gives an empty game, so the comparisons that
  // follow fail too, and no value is taken from a failed result.
  static const Game game = [] {
    Result<ImportPlan> plan = Plan("canonical.csv");
    EXPECT_TRUE(plan.ok()) << plan.message();
    return plan.ok() ? plan->game() : Game{};
  }();
  return game;
}

// One accepted file and the order of lines that the reader must find in it by itself.
struct Shape {
  const char* file;
  // Describes the file's lines, not the game: draws and dates must come out oldest first either
  // way.
  bool newestFirst;
};

class ShapeTest : public ::testing::TestWithParam<Shape> {};

// Runs once for each file of the list below. The same game must come out whatever the separators,
// encoding, date form or order of lines, so every shape is compared with the one read from
// canonical.csv.
TEST_P(ShapeTest, ReadsTheGame) {
  const Shape& shape = GetParam();
  ImportOptions options = Options();
  // This file alone is read with its columns named by an option. Names such as draw and prize,
  // which are neither the date nor a number, are accepted and hold a column's place.
  if (std::string(shape.file) == "columns_option.csv") {
    options.columns = *ParseColumnsOption("draw,date,n1,n2,n3,n4,n5,prize");
  }
  Result<ImportPlan> plan = Plan(shape.file, options);
  ASSERT_TRUE(plan.ok()) << plan.message();
  const Game& game = plan->game();
  EXPECT_EQ(plan->DrawCount(), 270);
  EXPECT_EQ(IsoDate(plan->FirstDate()), "2009-01-07");
  // Weekdays count from Sunday = 0, so 3 is a Wednesday.
  EXPECT_EQ(plan->FirstDate().weekday, 3);
  EXPECT_EQ(IsoDate(plan->LastDate()), "2010-10-02");
  EXPECT_EQ(DrawDaysText(plan->DrawDays()), "mon,wed,sat");
  EXPECT_EQ(plan->reading.newestFirst, shape.newestFirst);
  EXPECT_EQ(game.schedule, Schedule::DrawDays);
  EXPECT_EQ(game.draws, ExpectedGame().draws);
  EXPECT_EQ(game.dates, ExpectedGame().dates);
  // ExpectedGame comes from the importer too, so comparing with it alone would miss a mistake made
  // alike in every file. These dates are computed from the calendar without reading a file.
  EXPECT_EQ(game.dates, fixture::WednesdayGame(270).dates);
  // The two holidays, each named with the lines around it; no other day is a gap.
  ASSERT_EQ(plan->reading.warningCount, 2u);
  // Stops the test here if the list is shorter, since the checks below index its first two
  // entries.
  ASSERT_EQ(plan->reading.warnings.size(), 2u);
  // The warnings follow the calendar and not the file: December 2009 comes before April 2010 in
  // the newest-first files as well.
  EXPECT_NE(plan->reading.warnings[0].find("Sat 2009-12-26 missing"), std::string::npos)
      << plan->reading.warnings[0];
  EXPECT_NE(plan->reading.warnings[1].find("Mon 2010-04-05 missing"), std::string::npos)
      << plan->reading.warnings[1];
  EXPECT_TRUE(plan->reading.warnings[0].starts_with("line ")) << plan->reading.warnings[0];
}

INSTANTIATE_TEST_SUITE_P(
    RealWorldShapes, ShapeTest,
    ::testing::Values(
        Shape{"canonical.csv", false}, Shape{"iso_semicolon_crlf.csv", false},
        Shape{"quoted_extra_columns_newest_first.csv", true},
        Shape{"us_dates_title_together.csv", false}, Shape{"dotted_dates_tab.txt", false},
        Shape{"dmy_slash_bom_blank_numbers.csv", false}, Shape{"utf16le_bom.csv", false},
        Shape{"utf16be_bom.csv", false}, Shape{"weekday_month_names_blanks.txt", true},
        Shape{"dd_mon_yyyy_time_cr.csv", false}, Shape{"iso_datetime_bonus.csv", false},
        Shape{"leading_separator_newest_first.csv", true},
        Shape{"quoted_month_day_year.csv", false}, Shape{"year_slash_no_header.txt", false},
        Shape{"columns_option.csv", false}),
    [](const ::testing::TestParamInfo<Shape>& info) {
      // GoogleTest takes letters, digits and underscores in the name of a case, so the dot must
      // go: canonical.csv becomes canonical_csv. A file name with a hyphen or a blank would need
      // the same treatment.
      std::string name = info.param.file;
      for (char& c : name) {
        if (c == '.') c = '_';
      }
      return name;
    });

TEST(ResultsFileTest, GapLinesAreTheLinesAroundTheHoliday) {
  Result<ImportPlan> plan = Plan("canonical.csv");
  ASSERT_TRUE(plan.ok()) << plan.message();
  // Draw 150 is Wednesday December 23, 2009, on line 152 after the header.
  EXPECT_EQ(plan->reading.warnings[0],
            "line 152 to line 153: no draw from Wed 2009-12-23 to Mon 2009-12-28 "
            "(Sat 2009-12-26 missing)");
}

// One refused file with the exact message it must give.
struct Refusal {
  const char* file;
  const char* message;  // the whole message after the file's name
  // Left empty, the file is read with the plain options; "mdy" is the one value the test acts on.
  const char* option = "";
};

class RefusalTest : public ::testing::TestWithParam<Refusal> {};

// Compares the message to its last character, so a change of wording in the importer has to be
// made in the list below as well.
TEST_P(RefusalTest, NamesTheLineAndWhatToChange) {
  const Refusal& refusal = GetParam();
  ImportOptions options = Options();
  // Month first turns "21/03/2009" into a month 21, which is how the swapped-order file comes to
  // be refused.
  if (std::string(refusal.option) == "mdy") options.dateOrder = DateOrder::MonthFirst;
  Result<ImportPlan> plan = Plan(refusal.file, options);
  ASSERT_FALSE(plan.ok()) << refusal.file;
  // The path differs from one machine to the next, so it is checked as a prefix and cut off before
  // the comparison.
  const std::string prefix = (kFixtures / refusal.file).string() + " ";
  ASSERT_TRUE(plan.message().starts_with(prefix)) << plan.message();
  EXPECT_EQ(plan.message().substr(prefix.size()), refusal.message);
}

// The messages tell what to change as well as where. The UTF-16 refusal names no line, as it
// concerns the file as a whole.
INSTANTIATE_TEST_SUITE_P(
    RealWorldFaults, RefusalTest,
    ::testing::Values(
        Refusal{"refuse_ambiguous_dates.csv",
                "line 1: no date of the file shows whether \"01/02/2009\" has the day or the "
                "month first: give --date-order dmy (day first) or --date-order mdy (month "
                "first)."},
        Refusal{"refuse_mixed_date_order.csv",
                "line 2: \"25/03/2009\" has the day first, but line 3 has the month first "
                "(\"03/28/2009\"): correct the dates that are wrong, or give --date-order dmy or "
                "--date-order mdy."},
        Refusal{"refuse_swapped_order.csv",
                "line 2: \"21/03/2009\": day and month look swapped: use --date-order dmy.", "mdy"},
        Refusal{"refuse_extra_fields.csv",
                "line 7 has 9 fields where line 2 has 6: name the columns with --columns "
                "date,n1,n2,n3,n4,n5 (- for a column to skip)."},
        Refusal{"refuse_number_36.csv", "line 5: \"36\" is not a number from 1 to 35."},
        Refusal{"refuse_number_twice.csv", "line 5: the number 7 appears twice in one draw."},
        Refusal{"refuse_two_digit_year.csv",
                "line 1: the year of \"07.01.09\" has two digits: write years with four (2009, "
                "not 09)."},
        Refusal{"refuse_future.csv",
                "line 9: the date 2031-01-01 is after today (2026-12-22): correct it, or give "
                "--allow-future to import a simulated history."},
        Refusal{"refuse_too_few.csv",
                "line 9: the file ends after 8 draws; a history holds at least 260: import a "
                "file of at least a year of draws."},
        Refusal{"refuse_same_date_twice.csv",
                "line 5: a second draw on 2009-01-14 (the first is on line 4): a game draws once "
                "a day; delete the line that is wrong."},
        Refusal{"refuse_out_of_order.csv",
                "line 6: the date 2009-01-17 is earlier than 2009-01-21 on line 5, but the file "
                "lists its draws oldest first: put the lines in order of date."},
        Refusal{"refuse_footer.csv",
                "line 10: \"Total,8 draws\" is not a draw: titles and a header may only stand "
                "before the first draw; make it a comment (start it with #) or delete it."},
        Refusal{"refuse_sixth_number.csv",
                "line 1: the header names a number 6 (\"Ball 6\"), but a draw of this game has "
                "five numbers: name the columns with --columns date,n1,n2,n3,n4,n5 (and - for a "
                "column to skip)."},
        Refusal{"refuse_wrong_weekday.csv",
                "line 1: \"Tue 2009-01-07\" names a Tuesday, but 2009-01-07 is a Wednesday: "
                "correct the date or the weekday."},
        Refusal{"refuse_february_30.csv", "line 3: \"2009-02-30\" is not a day of the calendar."},
        Refusal{"refuse_utf16_no_bom.csv",
                "the file is UTF-16 without a byte-order mark: save it as UTF-8."},
        Refusal{"refuse_no_draws.txt",
                "line 2: no line of the file holds a date and five numbers from 1 to 35, as the "
                "results of a 5-of-35 game do: check that it is the right file."},
        Refusal{"refuse_unclosed_quote.csv",
                "line 1: a quoted field opened on this line is never closed (a \" is "
                "missing)."}),
    [](const ::testing::TestParamInfo<Refusal>& info) {
      // Names are made as for ShapeTest. They must differ within the suite, so a file can stand in
      // the list only once, even with another option.
      std::string name = info.param.file;
      for (char& c : name) {
        if (c == '.') c = '_';
      }
      return name;
    });

// The file is read in pieces: a piece may end inside a UTF-16 character, a CRLF, a quoted field
// or the byte-order mark, and the game read is the same.
TEST(ResultsFileTest, PiecesOfAnySizeReadTheSameGame) {
  // The files cover both UTF-16 byte orders, a UTF-8 byte-order mark, quoted fields and CRLF line
  // ends.
  for (const char* file : {"utf16le_bom.csv", "utf16be_bom.csv", "dmy_slash_bom_blank_numbers.csv",
                           "quoted_extra_columns_newest_first.csv", "iso_semicolon_crlf.csv"}) {
    const std::string bytes = fixture::ReadBytes(kFixtures / file);
    // A size of 1 splits everything that can be split. With 3, the first piece of a UTF-16 file
    // holds the two-byte mark and half a character. Odd sizes matter here: an even one would never
    // cut a two-byte unit.
    for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{3}, std::size_t{4093}}) {
      SCOPED_TRACE(std::string(file) + " in pieces of " + std::to_string(pieceSize));
      // A reader carries state from piece to piece, so each size starts with a new one and calls
      // Finish only after the last Add.
      ResultsReader reader(Options());
      for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
        // substr shortens the last piece to what is left of the bytes.
        reader.Add(std::string_view(bytes).substr(at, pieceSize));
      }
      Result<ResultsReading> reading = reader.Finish();
      ASSERT_TRUE(reading.ok()) << reading.message();
      EXPECT_EQ(reading->game, ExpectedGame());
    }
  }
}

// A line is a header only when it holds no date and no draw's numbers: a first line that is a
// draw is read as one, whatever it starts with.
TEST(ResultsFileTest, FirstLineWithDateIsADrawNotAHeader) {
  std::string text;
  const Game& game = ExpectedGame();
  // Counts down from the newest draw. The test comes before the decrement, so the unsigned index
  // ends after 0 without being used wrapped around.
  for (std::size_t k = game.draws.size(); k-- > 0;) {
    const Draw& d = game.draws[k];
    // The leading separator makes an empty first field, so a draw line here starts with neither a
    // date nor a number and has seven fields.
    text += ";" + IsoDate(DateOfDay(game.dates[k]));
    for (const std::uint8_t n : d) text += ";" + std::to_string(n);
    text += "\n";
  }
  // Nothing, a title or a header comes before the draws. The header names six columns where the
  // lines have seven fields, and the date and numbers must still be found in the right ones.
  for (const std::string& first :
       {std::string(), std::string("Vantle 5\n"), std::string("Date;N1;N2;N3;N4;N5\n")}) {
    Result<ResultsReading> reading = ReadResults(first + text, Options());
    ASSERT_TRUE(reading.ok()) << reading.message();
    EXPECT_EQ(reading->game.draws.size(), 270u) << first;
    EXPECT_EQ(reading->game, game);
  }
  // Five numbers without a date on the first line make it a draw too, and a refused one.
  Result<ResultsReading> refused = ReadResults("3;11;17;25;33\n" + text, Options());
  ASSERT_FALSE(refused.ok());
  EXPECT_TRUE(refused.message().starts_with("line 1 ")) << refused.message();
}

// A comment starts with # and no digit: "#1234" numbers a draw, and its line is read.
TEST(ResultsFileTest, DrawNumbersWithHashAreNotComments) {
  const Game& game = ExpectedGame();
  // The second line would make a good header but for its #. As a comment it is passed over, so the
  // columns have to be found from the draws.
  std::string text = "# Vantle 5 results\n#draw,date,numbers\n";
  for (std::size_t k = 0; k < game.draws.size(); ++k) {
    // The first draw's line starts with "#1,2009-01-07," and its five numbers follow in one field,
    // joined by hyphens.
    text += "#" + std::to_string(k + 1) + "," + IsoDate(DateOfDay(game.dates[k])) + ",";
    for (std::size_t i = 0; i < 5; ++i) {
      text += (i == 0 ? "" : "-") + std::to_string(game.draws[k][i]);
    }
    text += "\n";
    // Comments may also stand among the draws, here after the 101st.
    if (k == 100) text += "# a comment between draws\n";
  }
  Result<ResultsReading> reading = ReadResults(text, Options());
  ASSERT_TRUE(reading.ok()) << reading.message();
  EXPECT_EQ(reading->game, game);
}

// Of two dates the header's "Draw Date" is the draw's, wherever the other stands.
TEST(ResultsFileTest, HeaderNamesWhichDateIsTheDraws) {
  const Game& game = ExpectedGame();
  std::string text = "Payout Date,Draw Date,N1,N2,N3,N4,N5\n";
  for (std::size_t k = 0; k < game.draws.size(); ++k) {
    // The payout date stands first and 30 days late, so a reader that took the first date it met
    // would get every date wrong.
    text += IsoDate(DateOfDay(game.dates[k] + 30)) + "," + IsoDate(DateOfDay(game.dates[k]));
    for (const std::uint8_t n : game.draws[k]) text += "," + std::to_string(n);
    text += "\n";
  }
  Result<ResultsReading> reading = ReadResults(text, Options());
  ASSERT_TRUE(reading.ok()) << reading.message();
  EXPECT_EQ(reading->game.dates, game.dates);

  // Without the header nothing says which date is the draw's: refused, not guessed.
  Result<ResultsReading> refused = ReadResults(text.substr(text.find('\n') + 1), Options());
  ASSERT_FALSE(refused.ok());
  // A message from ReadResults starts at the line: the file's path and the closing full stop seen
  // in the refusals above are not part of it.
  EXPECT_EQ(refused.message(),
            "line 1: fields 1 and 2 hold different dates, and no header says which is the draw's: "
            "name the columns with --columns date,n1,n2,n3,n4,n5 (- for a column to skip)");
  ImportOptions named = Options();
  named.columns = *ParseColumnsOption("paid,date,n1,n2,n3,n4,n5");
  // The same text without its header that was just refused is read once the option names the
  // columns.
  reading = ReadResults(text.substr(text.find('\n') + 1), named);
  ASSERT_TRUE(reading.ok()) << reading.message();
  EXPECT_EQ(reading->game.dates, game.dates);
}

TEST(ResultsFileTest, DrawDaysGivenOrFromTheNewestEightWeeks) {
  ImportOptions options = Options();
  // Days may be given short or in full, in any case and order; the text below lists them from
  // Sunday on.
  options.drawDays = *ParseDrawDaysOption("Mon,wed,SATURDAY,sun");
  Result<ImportPlan> plan = Plan("canonical.csv", options);
  ASSERT_TRUE(plan.ok()) << plan.message();
  EXPECT_EQ(DrawDaysText(plan->DrawDays()), "sun,mon,wed,sat");
  EXPECT_FALSE(ParseDrawDaysOption("mon,wensday").ok());
  EXPECT_EQ(ParseDrawDaysOption("mon,wensday").message(),
            "--draw-days: \"wensday\" is not a weekday: name the days a comma apart, like "
            "--draw-days mon,wed,sat");

  // A game that moved from Tuesdays and Fridays to every weekday has the newest eight weeks'
  // days, and the change of schedule is no gap.
  std::string text = "Date,N1,N2,N3,N4,N5\n";
  int day = DayNumber(2001, 1, 2);  // a Tuesday
  int count = 0;
  // The count goes up before the step is chosen: after draw 0, a Tuesday, it is 1 and the step is
  // 3 days, to Friday; then it is 2 and the step is 4, to Tuesday.
  for (; count < 200; ++count, day += (count % 2 == 1 ? 3 : 4)) {
    text += IsoDate(DateOfDay(day)) + ",1,2,3,4,5\n";
  }
  // Draw 199 was a Friday and the loop then added 4 days, so day is a Tuesday, and 3 days back is
  // the Saturday.
  day -= 3;  // the Saturday after the last Friday
  while (DateOfDay(day).weekday != 1) ++day;
  // Another 200 draws on weekdays last 40 weeks, so the newest eight weeks lie well inside the new
  // schedule. Together the 400 draws also pass the minimum of 260.
  for (; count < 400; ++count, ++day) {
    while (DateOfDay(day).weekday == 0 || DateOfDay(day).weekday == 6) ++day;
    text += IsoDate(DateOfDay(day)) + ",1,2,3,4,5\n";
  }
  Result<ResultsReading> reading = ReadResults(text, Options());
  ASSERT_TRUE(reading.ok()) << reading.message();
  EXPECT_EQ(DrawDaysText(reading->game.drawDays), "mon,tue,wed,thu,fri");
  // GoogleTest evaluates the streamed text only when the check fails, so front() is not called on
  // an empty list when there are no warnings.
  EXPECT_EQ(reading->warningCount, 0u) << reading->warnings.front();
}

TEST(ResultsFileTest, OptionsNameTheColumnsAndTheDateOrder) {
  EXPECT_EQ(ParseColumnsOption("date,n1,n2,n3,n4,n5")->FieldsNeeded(), 6u);
  // Columns count from 0: draw is 0, date 1 and numbers 2. When one field holds all five numbers,
  // the first entry of numbers gives its place.
  const ColumnLayout together = *ParseColumnsOption("draw,date,numbers,bonus");
  EXPECT_TRUE(together.together);
  EXPECT_EQ(together.date, 1);
  EXPECT_EQ(together.numbers[0], 2);
  // In turn: no date, only four numbers, two dates, a sixth number, and the joint field mixed with
  // a single number. Each refusal must show the form that works.
  for (const char* bad : {"n1,n2,n3,n4,n5", "date,n1,n2,n3,n4", "date,date,n1,n2,n3,n4,n5",
                          "date,n1,n2,n3,n4,n5,n6", "date,numbers,n1"}) {
    Result<ColumnLayout> refused = ParseColumnsOption(bad);
    ASSERT_FALSE(refused.ok()) << bad;
    EXPECT_NE(refused.message().find("--columns date,n1,n2,n3,n4,n5"), std::string::npos)
        << refused.message();
  }
  EXPECT_EQ(*ParseDateOrderOption("dmy"), DateOrder::DayFirst);
  EXPECT_EQ(*ParseDateOrderOption("mdy"), DateOrder::MonthFirst);
  EXPECT_FALSE(ParseDateOrderOption("ymd").ok());

  // The ambiguous file reads under either order, to different dates.
  ImportOptions options = Options();
  // With the order given, the file gets past the question of its dates and is refused for the next
  // reason, its nine draws. That later message is the sign that the option was used.
  options.dateOrder = DateOrder::MonthFirst;
  Result<ImportPlan> monthFirst = Plan("refuse_ambiguous_dates.csv", options);
  ASSERT_FALSE(monthFirst.ok());
  EXPECT_NE(monthFirst.message().find("the file ends after 9 draws"), std::string::npos)
      << monthFirst.message();
}

// The canonical text of the expected game with line `line` (1 = the header) replaced.
std::string CanonicalWithLine(std::size_t line, const std::string& replacement) {
  std::string text = fixture::ReadBytes(kFixtures / "canonical.csv");
  std::size_t start = 0;
  for (std::size_t i = 1; i < line; ++i) start = text.find('\n', start) + 1;
  // The line end itself is kept. A replacement without line breaks therefore leaves the numbers of
  // all other lines as they were.
  const std::size_t end = text.find('\n', start);
  return text.replace(start, end - start, replacement);
}

// Each input must be refused at the right line, with a message that stays short and printable
// however long or odd the field it complains about.
TEST(ResultsFileTest, HostileInputGetsAShortMessageThatNamesTheLine) {
  struct Case {
    const char* name;
    std::string text;
    int line;
  };
  std::string junkLines;
  for (int i = 0; i < 100000; ++i) junkLines += "1\n";
  std::string commaLines;
  for (int i = 0; i < 40000; ++i) commaLines += std::string(900, ',') + "\n";
  const Case cases[] = {
      {"a field of ten million digits",
       CanonicalWithLine(9, "7,2009-01-24,1,2,3,4," + std::string(10'000'000, '5')), 9},
      {"a header of ten million letters",
       CanonicalWithLine(1, "index," + std::string(10'000'000, 'x')), 1},
      {"terminal escapes in a field",
       CanonicalWithLine(4, "2,2009-01-12,1,2,3,4,\x1B[2J\x1B]0;owned\x07"), 4},
      {"a NUL byte in a date", CanonicalWithLine(3, std::string("1,2009-01-10\0,1,2,3,4,5", 23)),
       3},
      {"a sign before a number", CanonicalWithLine(5, "3,2009-01-14,+1,2,3,4,5"), 5},
      {"garbage after a number", CanonicalWithLine(7, "5,2009-01-19,1,2,3,4,5x"), 7},
      {"a number too long for any integer",
       CanonicalWithLine(3, "1,2009-01-10,1,2,3,4,99999999999999999999999"), 3},
      {"a hundred thousand lines of one field", junkLines, 32869},
      {"forty thousand lines of commas", commaLines, 32869},
      {"an unclosed quote over many lines", "\"" + std::string(5000, '\n'), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<ResultsReading> reading = ReadResults(c.text, Options());
    ASSERT_FALSE(reading.ok());
    EXPECT_TRUE(reading.message().starts_with("line " + std::to_string(c.line) + ": "))
        << reading.message().substr(0, 200);
    // Fields of ten million characters are among the cases, so a message cannot quote its field in
    // full.
    EXPECT_LT(reading.message().size(), 300u);
    for (const char ch : reading.message()) {
      // Without the cast, bytes from 0x80 up would be negative where char is signed and would fail
      // as control characters.
      EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "a control character in the message";
    }
  }
}

TEST(ResultsFileTest, DateForms) {
  struct Case {
    const char* text;
    // In a settled date, first is the month and second the day, so "7.1.2009" gives 1 and 7.
    // Otherwise they are the two numbers as written, and the date order decides later which is the
    // month.
    int year, first, second;
    bool settled;
  };
  // Slashes with the year last leave the order open, while dots mean day first and a month's name
  // settles it. A weekday or a time of day is accepted and has no part in the result.
  const Case cases[] = {
      {"2009-01-07", 2009, 1, 7, true},
      {"2009/1/7", 2009, 1, 7, true},
      {"01/07/2009", 2009, 1, 7, false},
      {"7.1.2009", 2009, 1, 7, true},
      {"07-Jan-2009", 2009, 1, 7, true},
      {"7 January 2009", 2009, 1, 7, true},
      {"January 7, 2009", 2009, 1, 7, true},
      {"Jan. 7th, 2009", 2009, 1, 7, true},
      {"Sept 30, 2009", 2009, 9, 30, true},
      {"Wednesday, January 7, 2009", 2009, 1, 7, true},
      {"2009-01-07 20:00", 2009, 1, 7, true},
      {"2009-01-07T20:00:00.000+01:00", 2009, 1, 7, true},
      {"01/07/2009 8:00 PM", 2009, 1, 7, false},
      {" 2009-01-07 ", 2009, 1, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<DateReading> reading = ReadDate(c.text);
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->year, c.year);
    EXPECT_EQ(reading->first, c.first);
    EXPECT_EQ(reading->second, c.second);
    EXPECT_EQ(reading->settled, c.settled);
  }
  // A date needs a year, a month and a day, with separators between them. Five numbers joined by
  // hyphens must fail as well, or a draw's numbers could pass for its date.
  for (const char* notDate : {"", "2009", "12", "3-11-17-25-33", "2009-01-07x", "Jan 2009",
                              "Ball 1", "20090107", "1/2", "2009-001-07", "Jul 4 - Jul 5"}) {
    EXPECT_FALSE(ReadDate(notDate).has_value()) << notDate;
  }
}

TEST(ResultsFileTest, NumbersWrittenTogether) {
  const Draw expected{3, 11, 17, 25, 33};
  // One kind of separator runs through each text, with or without blanks around it, and a leading
  // zero is allowed.
  for (const char* text : {"03-11-17-25-33", "3 11 17 25 33", "3, 11, 17, 25, 33", "3;11;17;25;33",
                           "3 - 11 - 17 - 25 - 33", "03/11/17/25/33"}) {
    EXPECT_EQ(ReadNumbersTogether(text), expected) << text;
  }
  // Refused are four numbers or six, two kinds of separator in one text, a number above 35, an
  // empty place between or after the numbers, and letters.
  for (const char* text : {"3-11-17-25", "3-11-17-25-33-34", "3-11,17-25-33", "3-11-17-25-36",
                           "3--11-17-25-33", "3-11-17-25-33-", "a-b-c-d-e"}) {
    EXPECT_FALSE(ReadNumbersTogether(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace lumora
