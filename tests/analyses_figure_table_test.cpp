// The forms a figure table is written in read back as what was put in: CSV through an RFC 4180
// reader, JSON through Python's json module, tab-separated text split at tabs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analyses/figure_table.h"

namespace lumora {
namespace {

using Records = std::vector<std::vector<std::string>>;

// RFC 4180: records end in CRLF, a quoted field may hold commas, CRLF and doubled quotes.
Records ReadCsv(const std::string& text) {
  // The checks inside are EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without
  // a value and so need a void function.
  Records records;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // The doubled quote must be tested before the closing one. In "break ""q""" the last three
      // quotes are a pair, which gives one quote character, and then the end of the field.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      EXPECT_TRUE(field.empty()) << "a quote inside an unquoted field";
      quoted = true;
    } else if (c == ',') {
      record.push_back(field);
      field.clear();
    } else if (c == '\r') {
      // Outside quotes a CR ends both the field and the record, and its LF is skipped below.
      // Inside quotes both characters are plain text and never get here.
      EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "CR without LF";
      record.push_back(field);
      field.clear();
      records.push_back(record);
      record.clear();
      ++i;
    } else {
      EXPECT_NE(c, '\n') << "a bare LF ends no record";
      field += c;
    }
  }
  EXPECT_FALSE(quoted);
  // Fields and records are stored only when their separator arrives, so anything left over shows
  // that the closing CRLF is absent.
  EXPECT_TRUE(record.empty() && field.empty()) << "the last record has no CRLF";
  return records;
}

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(line);
  while (std::getline(in, part, separator)) parts.push_back(part);
  // getline reports no empty part after a final separator: "a" and a tab would give one part
  // instead of two. An empty line gives no parts at all.
  if (!line.empty() && line.back() == separator) parts.emplace_back();
  return parts;
}

// A table with what a writer gets wrong: a comma, quotes, a line break, a backslash, a figure
// shown as undefined, a negative zero and a blank field.
FigureTable AwkwardTable() {
  FigureTable table;
  // Title entries differ in kind, text or number, which shows in JSON as a quoted or a bare value.
  table.title = {{"window", TextCell("Regression Analyzer")},
                 {"number", NumberCell(7)},
                 {"note", TextCell("say \"hi\", then\\go")}};
  table.columns = {"period", "Cor", "Freq %", "text"};
  // Decimals are given as the text to be shown, so their trailing zeros and the sign of "-0.00"
  // are part of what the writers must keep.
  table.rows = {
      {TextCell("Past Year"), DecimalCell("-0.0123"), DecimalCell("14.62"), TextCell("a,b")},
      {TextCell("Past 3 Weeks"), MissingCell("--.---"), DecimalCell("-0.00"),
       TextCell("line\nbreak \"q\"")},
      {TextCell(""), DecimalCell("1.0000"), DecimalCell("100.00"), TextCell("")},
  };
  return table;
}

TEST(FigureTableForms, CsvReadsBackAsHeaderAndRows) {
  const FigureTable table = AwkwardTable();
  const Records records = ReadCsv(FormatCsv(table));
  // One header record and three rows; the title is not part of the CSV. The line break inside a
  // cell must not add a fifth record.
  ASSERT_EQ(records.size(), 1 + table.rows.size());
  EXPECT_EQ(records[0], table.columns);
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    ASSERT_EQ(records[r + 1].size(), table.columns.size()) << "row " << r;
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      // CSV has no types, so the text shown is what counts: the undefined figure comes back as
      // "--.---" and not as an empty field.
      EXPECT_EQ(records[r + 1][c], table.rows[r][c].text) << "row " << r << " column " << c;
    }
  }
}

TEST(FigureTableForms, JsonReadsBackThroughAJsonReader) {
  const FigureTable table = AwkwardTable();
  // The process id keeps test runs at the same time from writing to one another's file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("lumora-table-" + std::to_string(::getpid()));
  // The temporary stream closes at the end of this statement, so the whole text is on disk before
  // Python opens it.
  std::ofstream(file) << FormatJson(table);
  // Python prints what it read in a form this test can compare exactly.
  const std::string command =
      "python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); "
      "print(repr(sorted((k, v) for k, v in d.items() if k not in (\"columns\", \"rows\")))); "
      "print(repr(d[\"columns\"])); "
      "[print(repr([r[c] for c in d[\"columns\"]])) for r in d[\"rows\"]]' " +
      file.string();
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string read;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) read += buffer;
  // pclose waits for Python to end, so the file may be removed only after it.
  const int status = ::pclose(pipe);
  std::filesystem::remove(file);
  // json.load ends Python with an error status when the text is not valid JSON, so a malformed
  // file stops the test here.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read;
  // repr makes the types visible: 7 has no quotes, the undefined figure is None (JSON null), and
  // -0.0 keeps its sign. Title entries are members beside "columns" and "rows", sorted here so
  // that their order does not matter, and each row is an object keyed by column name.
  EXPECT_EQ(read,
            "[('note', 'say \"hi\", then\\\\go'), ('number', 7), ('window', 'Regression "
            "Analyzer')]\n"
            "['period', 'Cor', 'Freq %', 'text']\n"
            "['Past Year', -0.0123, 14.62, 'a,b']\n"
            "['Past 3 Weeks', None, -0.0, 'line\\nbreak \"q\"']\n"
            "['', 1.0, 100.0, '']\n");
}

TEST(FigureTableForms, TabSeparatedHasTitleHeaderAndOneLineARow) {
  const FigureTable table = AwkwardTable();
  std::istringstream in(FormatTabSeparated(table));
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  // The window's name stands alone; later entries are written as name and value, joined by
  // semicolons.
  EXPECT_EQ(line, "Regression Analyzer; number: 7; note: say \"hi\", then\\go");
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(Split(line, '\t'), table.columns);
  std::vector<std::vector<std::string>> rows;
  while (std::getline(in, line)) rows.push_back(Split(line, '\t'));
  ASSERT_EQ(rows.size(), table.rows.size());
  // A line break inside a cell would start a new row: it becomes a blank.
  EXPECT_EQ(rows[1],
            (std::vector<std::string>{"Past 3 Weeks", "--.---", "-0.00", "line break \"q\""}));
  // Blank first and last cells must keep their tabs, or the row would lose columns; Split restores
  // the last one.
  EXPECT_EQ(rows[2], (std::vector<std::string>{"", "1.0000", "100.00", ""}));
}

TEST(FigureTableForms, TextAlignsNumbersRightAndTextsLeft) {
  FigureTable table;
  table.title = {{"window", TextCell("Frequency Analyzer")}, {"draws", NumberCell(260)}};
  table.columns = {"number", "name", "share %"};
  table.rows = {{NumberCell(1), TextCell("one"), DecimalCell("13.46")},
                {NumberCell(35), TextCell("thirty-five"), MissingCell("--.--")},
                {NumberCell(100), TextCell("x"), DecimalCell("5.00")}};
  // Each column is as wide as its longest entry, header included, with two blanks between columns:
  // 6 for "number", 11 for "thirty-five", 7 for "share %". The undefined figure is aligned right
  // like the decimals around it.
  EXPECT_EQ(FormatText(table),
            "Frequency Analyzer; draws: 260\n"
            "\n"
            "number  name         share %\n"
            "     1  one            13.46\n"
            "    35  thirty-five    --.--\n"
            "   100  x               5.00\n");
}

}  // namespace
}  // namespace lumora
