// Ctrl+C in the analysis windows of the whole program: the window's figure table goes to the
// clipboard as tab-separated text, and not one pixel of the screen changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "analyses/frequency.h"
#include "support/headless_program.h"

namespace lumora {
namespace {

using testing::HeadlessProgram;
using testing::TempDataDir;

// The two cases that press this have their table one window deeper: 1004 or 1007 opens a date
// selection, and this button opens the chart or graph from there.
constexpr int kOpenFollowOn = 1020;
constexpr KeyPress kCopy{Key::Copy, 0, false};

// Updates the desktop before reading, so a repaint that the key press left pending is painted and
// shows up in the comparison. The rows are joined into one flat vector, which lets a single ==
// compare two screens.
std::vector<std::uint32_t> WholeScreen(Desktop& desktop) {
  desktop.Update();
  const Surface& screen = desktop.Screen();
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < screen.Height(); ++y) {
    pixels.insert(pixels.end(), screen.Row(y), screen.Row(y) + screen.Width());
  }
  return pixels;
}

// std::getline drops the newline and adds no empty line after a final one, so "a\nb" and "a\nb\n"
// both give two lines. An empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct CopyCase {
  const char* caption;
  std::vector<int> buttons;  // from the main window
  const char* header;        // the clipboard's second line
  // Data rows only. The title and the header come before them, so 35 rows mean 37 lines on the
  // clipboard.
  std::size_t rows;
};

class CopyFigures : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyFigures, CtrlCCopiesTheTableAndLeavesTheScreen) {
  const CopyCase& c = GetParam();
  // Declared before the program and therefore destroyed after it, so the directory outlives the
  // program that uses it.
  TempDataDir dir;
  HeadlessProgram program{dir.path()};
  for (int id : c.buttons) program.Button(id);
  ASSERT_EQ(program.Top().Caption(), c.caption);

  const std::vector<std::uint32_t> before = WholeScreen(program.desktop());
  program.driver().Key(kCopy);
  EXPECT_EQ(WholeScreen(program.desktop()), before);

  ASSERT_TRUE(program.driver().Clipboard().has_value());
  const std::vector<std::string> lines = Lines(*program.driver().Clipboard());
  ASSERT_EQ(lines.size(), 2 + c.rows);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // rest of the title line is left open.
  EXPECT_EQ(lines[0].rfind(c.caption, 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], c.header);
  // The searched text has no closing quote, because the title goes on after the caption.
  EXPECT_NE(program.driver().StateJson().find("\"clipboard\":\"" + std::string(c.caption)),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    AnalysisWindows, CopyFigures,
    ::testing::Values(
        CopyCase{"Frequency Analyzer", {1000}, "number\ttimes drawn\tshare %", 35},
        CopyCase{"Regression Analyzer",
                 {1001},
                 "period\tdraws\tReg.Factor\tCor\tR2 %\tFreq %\texpected %",
                 5},
        CopyCase{"Conjunction Analyzer", {1002}, "number\ttimes drawn with the number", 34},
        CopyCase{"'OVERDUE' Chart",
                 {1003},
                 "number\trating\tsegment 1\tsegment 2\tsegment 3\tsegment 4\tsegment 5",
                 35},
        CopyCase{
            "Patterns", {1005}, "column\tindex\tdate\tn1\tn2\tn3\tn4\tn5\tholds the number", 260},
        CopyCase{"Frequency Chart", {1004, kOpenFollowOn}, "number\ttimes drawn\tshare %", 35},
        CopyCase{"Trend Graph", {1007, kOpenFollowOn}, "index\tdate\tdrawn\tlevel", 600},
        CopyCase{"Skipping Habit Table", {1008}, "gap\ttimes", 100},
        CopyCase{"Random Numbers Generator", {1009}, "n1\tn2\tn3\tn4\tn5", 1}));

TEST(CopyFiguresOf, FrequencyAnalyzerCopiesTheCountsOfItsBars) {
  TempDataDir dir;
  HeadlessProgram program{dir.path()};
  program.Button(1000);
  program.Button(720);  // 6 Weeks
  program.driver().Key(kCopy);
  // A missing clipboard becomes an empty text with no lines, so the size check below fails cleanly
  // instead of an empty optional being read.
  const std::vector<std::string> lines = Lines(program.driver().Clipboard().value_or(""));
  ASSERT_EQ(lines.size(), 37u);
  EXPECT_EQ(lines[0],
            "Frequency Analyzer; period: Past 6 Weeks - 30 Draws; from: 1997-01-16; to: "
            "1997-02-26; draws: 30");
  // The 4 has to select the same period as button 720 above; changing just one of them would
  // compare counts of different periods.
  const FrequencyResult shown = ComputeFrequency(program.app().table(), 4);
  for (int n = 1; n <= kNumbers; ++n) {
    // Number n stands at index n + 1, after title and header: 1 is in lines[2] and 35 in
    // lines[36], the last of the 37.
    std::istringstream row(lines[static_cast<std::size_t>(n + 1)]);
    std::string number, count;
    std::getline(row, number, '\t');
    std::getline(row, count, '\t');
    EXPECT_EQ(number, std::to_string(n));
    EXPECT_EQ(count, std::to_string(shown.NumberCount[n])) << n;
  }
}

TEST(CopyFiguresOf, MainWindowAndOpenMenusCopyNothing) {
  TempDataDir dir;
  HeadlessProgram program{dir.path()};
  program.driver().Key(kCopy);
  EXPECT_FALSE(program.driver().Clipboard().has_value());
  EXPECT_NE(program.driver().StateJson().find("\"clipboard\":null"), std::string::npos);

  // With the menu bar open the key goes to the menu, which has no use for it.
  program.Button(1000);
  program.driver().Key({Key::F10, 0, false});
  // This window does copy its table when no menu is open, so the empty clipboard below proves
  // something only if the menu really opened.
  ASSERT_TRUE(program.desktop().MenuOpen());
  program.driver().Key(kCopy);
  EXPECT_FALSE(program.driver().Clipboard().has_value());
}

}  // namespace
}  // namespace lumora
