// lumora-data report as a user runs it on the built-in history: figures checked by hand against
// resources/initial_history.csv, the three formats read back, and the refusals with exit code 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/history_fixture.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// Runs lumora-data through the shell and compares the reports it prints with known figures. Report
// adds the command name, Run sends standard output and standard error to two files in the test's
// temporary folder, and both are read back into this struct. A later run in the same test
// overwrites those files, but earlier results keep their own strings. The parameterised refusals
// at the end use the same fixture and path. An exit code of -1 means that no normal exit was seen.
struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lumora-report-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  // The folder holds no history, so report reads the built-in one.
  ToolRun Report(const std::string& arguments) {
    return Run(LUMORA_DATA_PATH, "report " + arguments);
  }

  // The shell parses the arguments, so quotes and $(...) inside them work, and both the python3
  // call and the last refusal rely on that. The paths are not quoted and must hold no spaces.
  // --data-dir is appended for whatever program is run.
  ToolRun Run(const std::string& program, const std::string& arguments) {
    const fs::path out = root_ / "stdout";
    const fs::path err = root_ / "stderr";
    const std::string command = program + " " + arguments + " --data-dir " +
                                (root_ / "data").string() + " >" + out.string() + " 2>" +
                                err.string();
    const int status = std::system(command.c_str());
    ToolRun run;
    // std::system returns a wait status, not the exit code itself, so the code has to be unpacked
    // with these macros.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = fixture::ReadBytes(out);
    run.err = fixture::ReadBytes(err);
    return run;
  }

  fs::path root_;
};

// Splits at newlines only. A carriage return stays on its line, and a final newline adds no empty
// entry: "a\r\nb\r\n" gives "a\r" and "b\r".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(ReportTest, FrequencyOfTheLastYearAsText) {
  const ToolRun run = Report("frequency --period 260");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = Lines(run.out);
  // Three heading lines, then one row for each number from 1 to 35, so number n stands at lines[n
  // + 2]. The fatal assertion keeps the indexing below within range.
  ASSERT_EQ(lines.size(), 3u + 35u);
  EXPECT_EQ(lines[0],
            "Frequency Analyzer; period: Past Year - 260 Draws; from: 1996-02-29; to: 1997-02-26; "
            "draws: 260");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "number  times drawn  share %");
  // Counted by hand over lines 795..1054 of the CSV.
  EXPECT_EQ(lines[3], "     1           35    13.46");
  // The share is times drawn over draws: 46 / 260 = 17.69 %. With five numbers in a draw, the
  // shares add up to 500 %, not 100 %.
  EXPECT_EQ(lines[5], "     3           46    17.69");
  EXPECT_EQ(lines[7], "     5           50    19.23");
  EXPECT_EQ(lines[37], "    35           34    13.08");
  // The default period is the past year.
  EXPECT_EQ(Report("frequency").out, run.out);
}

TEST_F(ReportTest, SkipsOfOneNumberAsCsv) {
  const ToolRun run = Report("skips --number 7 --period all --format csv");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  // One header and 100 rows: gap g stands at lines[g + 1] for 0 to 98, and the last row gathers 99
  // and more.
  ASSERT_EQ(lines.size(), 1u + 100u);
  EXPECT_EQ(lines[0], "gap,times\r");
  // Gaps of 7 between its drawings over the whole history, counted by hand.
  const std::vector<std::string> first = {"0,19\r", "1,19\r", "2,10\r", "3,12\r", "4,7\r", "5,5\r"};
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(lines[i + 1], first[i]);
  // rfind with position 0 matches only at the start of the line. The count after the comma is left
  // to the sum below.
  EXPECT_EQ(lines[100].rfind("99 or more,", 0), 0u);
  // Every gap closed by a drawing of 7, and the one still open: as many as its drawings + 1.
  int gaps = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // stoi stops at the carriage return, so the line end need not be cut off.
    gaps += std::stoi(lines[i].substr(lines[i].find(',') + 1));
  }
  int drawings = 0;
  std::istringstream history(
      fixture::ReadBytes(fs::path(LUMORA_SOURCE_DIR) / "resources/initial_history.csv"));
  std::string line;
  // Drops the header, so that k = 0 is draw 0.
  std::getline(history, line);
  for (int k = 0; std::getline(history, line); ++k) {
    std::istringstream fields(line);
    std::string field;
    for (int column = 0; std::getline(fields, field, ','); ++column) {
      // Columns 0 and 1 hold the index and the date. Skipping them keeps a draw index of 7 from
      // counting as a drawn 7.
      if (column >= 2 && field == "7" && k > 0) ++drawings;  // "all" counts from draw 1 on
    }
  }
  // Three drawings, for example, close three gaps and leave a fourth open after the last one.
  EXPECT_EQ(gaps, drawings + 1);
}

TEST_F(ReportTest, ConjunctionAsJsonReadsBack) {
  const ToolRun run = Report("conjunction --number 5 --format json");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const fs::path json = root_ / "conjunction.json";
  { std::ofstream(json) << run.out; }
  // Single quotes carry the script through the shell, so the script itself can't contain one.
  // sys.argv[1] is the JSON file; the appended --data-dir comes after it and is ignored. The
  // lookups r[1] and r[35] work only if "number" is written as a JSON number, not as a string.
  const ToolRun read = Run(
      "python3",
      "-c 'import json,sys; d=json.load(open(sys.argv[1])); r={x[\"number\"]: x[\"times drawn with "
      "the number\"] for x in d[\"rows\"]}; print(d[\"window\"], d[\"number\"], d[\"times "
      "drawn\"], len(r), r[1], r[2], r[35], 5 in r)' " +
          json.string());
  ASSERT_EQ(read.exitCode, 0) << read.err;
  // 5 was drawn 50 times in the past year, with 1 five times, 2 eight times, 35 six times.
  EXPECT_EQ(read.out, "Conjunction Analyzer 5 50 34 5 8 6 False\n");
}

TEST_F(ReportTest, ADateBetweenDrawsTakesTheDrawBeforeIt) {
  // No draw on Saturday 1991-10-12: the chart ends on Friday's, the first draw.
  const ToolRun run = Report("frequency-chart --to 1991-10-12 --format csv");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The move to another date is no failure: the exit code stays 0 and the note goes to stderr, so
  // the CSV on stdout stays readable by itself.
  EXPECT_NE(run.err.find("No draw on 1991-10-12"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("1991-10-11"), std::string::npos) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  // A header and 35 rows, so number n is at lines[n]. With a single draw, each share is either 0
  // or 100 %.
  ASSERT_EQ(lines.size(), 36u);
  // Draw 0 is 2, 3, 18, 24, 25.
  EXPECT_EQ(lines[2], "2,1,100.00\r");
  EXPECT_EQ(lines[1], "1,0,0.00\r");

  const ToolRun text = Report("frequency-chart --to 1991-10-15");
  ASSERT_EQ(text.exitCode, 0) << text.err;
  // 1991-10-15 is itself a draw date, so no note is expected.
  EXPECT_EQ(text.err, "");
  EXPECT_EQ(Lines(text.out)[0], "Frequency Chart; from: 1991-10-11; to: 1991-10-15; draws: 2");

  // A start date between draws also moves back, not forward: 02-23 becomes 02-21.
  const ToolRun trend = Report("trend --number 4 --from 1997-02-23");  // a Sunday
  ASSERT_EQ(trend.exitCode, 0) << trend.err;
  EXPECT_NE(trend.err.find("1997-02-21"), std::string::npos) << trend.err;
  EXPECT_EQ(
      Lines(trend.out)[0].rfind("Trend Graph; number: 4; from: 1997-02-21; to: 1997-02-26", 0), 0u)
      << trend.out;
}

struct Refusal {
  const char* arguments;
  const char* message;  // part of what stderr says
};

// Joins the fixture's temporary folder and Report with GetParam, so each refusal runs as a test of
// its own in a new folder.
class ReportRefusal : public ReportTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ReportRefusal, NamesWhatIsAllowedAndExitsTwo) {
  const ToolRun run = Report(GetParam().arguments);
  EXPECT_EQ(run.exitCode, 2) << run.err;
  // An empty stdout shows that options are refused before any part of a report is printed.
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

// Limits are tried just outside their range: numbers 0 and 36, the day before the first draw and
// the day after the last. In the last case the shell's printf turns \033 into a real escape
// character, and the double quotes keep the result one argument.
INSTANTIATE_TEST_SUITE_P(
    BadOptions, ReportRefusal,
    ::testing::Values(Refusal{"histogram",
                              "use frequency, regression, conjunction, overdue, patterns, "
                              "frequency-chart, trend or skips"},
                      Refusal{"", "WINDOW is required"},
                      Refusal{"frequency --period 100", "use 260, 130, 65, 30 or 15"},
                      Refusal{"frequency --period all", "use 260, 130, 65, 30 or 15"},
                      Refusal{"skips --period year",
                              "use 260, 130, 65, 30 or 15 (draws back from the newest), "
                              "or all"},
                      Refusal{"regression --number 0", "use 1 to 35"},
                      Refusal{"conjunction --number 36", "use 1 to 35"},
                      Refusal{"skips --number 7x", "use 1 to 35"},
                      Refusal{"overdue --format xml", "use text, csv or json"},
                      Refusal{"regression --period 130",
                              "applies to frequency, conjunction and skips"},
                      Refusal{"frequency --number 3",
                              "applies to regression, conjunction, patterns, trend and "
                              "skips"},
                      Refusal{"frequency --to 1996-01-01", "--to does not apply to frequency"},
                      Refusal{"trend --to 1996-01-01", "applies to frequency-chart"},
                      Refusal{"frequency-chart --from 1996-01-01", "applies to trend"},
                      Refusal{"frequency-chart --to 1991-10-10",
                              "outside the history, which runs from 1991-10-11 to 1997-02-26"},
                      Refusal{"trend --from 1997-02-27",
                              "outside the history, which runs from 1991-10-11 to 1997-02-26"},
                      Refusal{"trend --from 1997-02-30", "not a date; write it as YYYY-MM-DD"},
                      Refusal{"trend --from 26.02.1997", "not a date; write it as YYYY-MM-DD"},
                      Refusal{"overdue --colour red", "--colour"},
                      // What was typed is quoted with its control characters shown as "?".
                      Refusal{"\"$(printf 'fre\\033q')\"", "'fre?q' is not a window"}));

}  // namespace
}  // namespace lumora
