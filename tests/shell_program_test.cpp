// The built programs as a user runs them: lumora-shot on a script, its errors and exit codes,
// a second lumora, a data directory in use, and a store that cannot be read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "history/data_lock.h"
#include "support/headless_program.h"
#include "support/process_run.h"

namespace lumora {
namespace {

using testing::ProcessRun;
using testing::RunProgram;
using testing::TempDataDir;
namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, so a comparison with the text written earlier
// is exact. A file that cannot be opened gives an empty string, which fails such a comparison
// instead of passing it.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each test gets a scratch directory of its own, but the runs within one test share it: a second
// Shot finds the store the first one left. Tests that plant a file or take a lock must do so
// before the run that should meet it.
class ProgramTest : public ::testing::Test {
 protected:
  TempDataDir scratch;
  // Built from scratch, so it must stay declared after it. Nothing creates the directory here;
  // tests that need it beforehand make it themselves.
  fs::path dataDir = scratch.path() / "data";

  // Runs the script with the clock fixed, so that output depending on the time repeats. Extra
  // arguments go before the closing "-", which stands where a script path would and makes the
  // program take the text handed to RunProgram.
  ProcessRun Shot(const std::string& script, std::vector<std::string> extraArgs = {}) {
    std::vector<std::string> argv = {LUMORA_SHOT_PATH, "--data-dir", dataDir.string(), "--clock",
                                     "10:20:30.40"};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    argv.push_back("-");
    return RunProgram(argv, script, {}, scratch.path());
  }
  // lumora keeps its history in $XDG_DATA_HOME/lumora. A video driver SDL does not have means
  // no display, so a lumora that goes past its start-up ends at once with code 1.
  ProcessRun Lumora() {
    fs::create_directories(scratch.path() / "xdg");
    return RunProgram({LUMORA_PROGRAM_PATH}, "",
                      {"XDG_DATA_HOME=" + (scratch.path() / "xdg").string(),
                       "SDL_VIDEODRIVER=lumora-test-no-display"},
                      scratch.path());
  }
  // Must name the same place as the XDG_DATA_HOME set in Lumora(), or a lock or store planted here
  // would not meet the program.
  fs::path LumoraDataDir() { return scratch.path() / "xdg" / "lumora"; }
};

// A closing newline adds no empty entry: "a\nb\n" gives two lines and empty text none. The tests
// can therefore count `state` commands by the size of the result.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(ProgramTest, TypicalRoadThroughLumoraShot) {
  const ProcessRun run = Shot(
      "# the regression window, number 17, back to the main window\n"
      "button 1001\n"
      "menu 617\n"
      "state\n"
      "button 1013\n"
      "state\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> states = Lines(run.out);
  ASSERT_EQ(states.size(), 2u) << run.out;
  EXPECT_NE(states[0].find("\"ViewState\":2,\"TestedNumber\":17"), std::string::npos) << states[0];
  EXPECT_NE(states[0].find("\"caption\":\"Regression Analyzer\",\"menu\":\"menu2\""),
            std::string::npos);
  // Item 12 is the About box; it and items 109 to 118 are disabled while the analysis window is
  // open.
  EXPECT_NE(states[0].find("\"disabled\":[12,109,110,111,112,113,114,115,116,117,118]"),
            std::string::npos);
  // The number chosen in the window outlives it: ViewState is back to 0, TestedNumber still 17.
  EXPECT_NE(states[1].find("\"ViewState\":0,\"TestedNumber\":17"), std::string::npos) << states[1];
  EXPECT_NE(states[1].find("\"DrawCount\":1053"), std::string::npos);
  EXPECT_TRUE(fs::exists(dataDir / "history.sqlite3")) << "created from the built-in history";
}

// The first run creates the store and the second finds it there, so the ticket must depend on
// neither.
TEST_F(ProgramTest, FixedClockGivesTheSameTicketOnEveryRun) {
  const ProcessRun first = Shot("state\n");
  const ProcessRun second = Shot("state\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // Cuts from the key up to, but not including, the closing bracket. If the key is missing, substr
  // throws and the test fails, so two absent tickets never count as equal.
  const auto ticket = [](const std::string& state) {
    const std::size_t at = state.find("\"RandomSet\":");
    return state.substr(at, state.find(']', at) - at);
  };
  EXPECT_EQ(ticket(first.out), ticket(second.out));
}

TEST_F(ProgramTest, CloseEndsTheProgramWithAnAnalysisWindowOpen) {
  const ProcessRun run = Shot("button 1005\nclose\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Here two windows are open above the main one, the date selection and its follow-on. The
  // `state` after `close` is the script's fourth line, hence the number looked for in the error.
  const ProcessRun after = Shot("button 1004\nbutton 1020\nclose\nstate\n");
  EXPECT_EQ(after.exitCode, 2) << "nothing is left to ask after the program ended";
  EXPECT_NE(after.err.find("line 4"), std::string::npos) << after.err;
}

TEST_F(ProgramTest, ScriptErrorsStopTheRunNamingTheLine) {
  struct Case {
    std::string_view badLine;
  };
  // Four kinds of error: a button that is not there, an unknown command, a menu item of a window
  // that is not open (617 works after button 1001), and a click with one coordinate.
  for (const Case& c :
       {Case{"button 9999"}, Case{"frobnicate 3"}, Case{"menu 617"}, Case{"click 10"}}) {
    SCOPED_TRACE(std::string(c.badLine));
    // The comment line counts too, so the bad line is the third. Of the two `state` commands only
    // the first may print.
    const ProcessRun run = Shot("state\n# a comment\n" + std::string(c.badLine) + "\nstate\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("line 3"), std::string::npos) << run.err;
    EXPECT_EQ(Lines(run.out).size(), 1u) << "the run stops at the bad line";
  }
}

TEST_F(ProgramTest, BadCommandLinesAreRefused) {
  // Calls RunProgram directly because Shot always passes a valid clock and a script. Code 2 stands
  // for a wrong command line, code 1 below for a script file that cannot be read.
  const ProcessRun badClock =
      RunProgram({LUMORA_SHOT_PATH, "--data-dir", dataDir.string(), "--clock", "25:99", "-"},
                 "state\n", {}, scratch.path());
  EXPECT_EQ(badClock.exitCode, 2);
  EXPECT_NE(badClock.err.find("--clock"), std::string::npos) << badClock.err;

  const ProcessRun noScript =
      RunProgram({LUMORA_SHOT_PATH, "--data-dir", dataDir.string()}, "", {}, scratch.path());
  EXPECT_EQ(noScript.exitCode, 2) << noScript.err;

  const ProcessRun missing = RunProgram({LUMORA_SHOT_PATH, "--data-dir", dataDir.string(),
                                         (scratch.path() / "no-such-script").string()},
                                        "", {}, scratch.path());
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("no-such-script"), std::string::npos) << missing.err;
}

TEST_F(ProgramTest, SecondLumoraEndsAtOnceAndLumoraShotSaysTheDataIsInUse) {
  // Without a display a lumora that starts fully ends with code 1: the control case.
  const ProcessRun alone = Lumora();
  EXPECT_EQ(alone.exitCode, 1) << alone.err;
  EXPECT_NE(alone.err.find("display"), std::string::npos) << alone.err;

  // Taken only after the control run has ended, and held by the test process while the second
  // lumora runs. Code 0 then differs from the control's 1, which shows that the program stopped
  // before it reached the display.
  Result<DataLock> held = DataLock::Acquire(LumoraDataDir());
  ASSERT_TRUE(held.ok()) << held.message();
  const ProcessRun second = Lumora();
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(second.err, "") << "a second start shows nothing";

  Result<DataLock> heldShot = DataLock::Acquire(dataDir);
  ASSERT_TRUE(heldShot.ok()) << heldShot.message();
  const ProcessRun shot = Shot("state\n");
  EXPECT_EQ(shot.exitCode, 1);
  EXPECT_NE(shot.err.find("in use"), std::string::npos) << shot.err;
  EXPECT_EQ(shot.out, "");
}

TEST_F(ProgramTest, UnreadableStoreIsNamedAndLeftUnchanged) {
  const std::string garbage = "this is not a database\n";
  for (const fs::path& dir : {dataDir, LumoraDataDir()}) {
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // either program starts.
    std::ofstream(dir / "history.sqlite3", std::ios::binary) << garbage;
  }
  const ProcessRun shot = Shot("state\n");
  EXPECT_EQ(shot.exitCode, 1);
  EXPECT_NE(shot.err.find((dataDir / "history.sqlite3").string()), std::string::npos) << shot.err;
  EXPECT_EQ(shot.out, "");
  EXPECT_EQ(ReadAll(dataDir / "history.sqlite3"), garbage);

  const ProcessRun lumora = Lumora();
  EXPECT_EQ(lumora.exitCode, 1);
  EXPECT_NE(lumora.err.find((LumoraDataDir() / "history.sqlite3").string()), std::string::npos)
      << lumora.err;
  // Code 1 alone would not tell this refusal from the missing display, which ends with the same
  // code.
  EXPECT_EQ(lumora.err.find("display"), std::string::npos) << "refused before any window";
  EXPECT_EQ(ReadAll(LumoraDataDir() / "history.sqlite3"), garbage);
}

// A file dropped on the window through lumora-shot's `drop`: the question, OK, and the new game
// in the state, on disk and in the next start.
TEST_F(ProgramTest, DroppedResultsFileThroughLumoraShot) {
  const fs::path file =
      fs::path(LUMORA_SOURCE_DIR) / "tests/fixtures/results/quoted_extra_columns_newest_first.csv";
  // The first `state` is taken while the question is still open, the second after button 1, its
  // OK. The count must therefore stay at 1053 in the first and be 270 only in the second.
  const ProcessRun run = Shot("drop " + file.string() + "\nstate\nbutton 1\nstate\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> states = Lines(run.out);
  ASSERT_EQ(states.size(), 2u) << run.out;
  EXPECT_NE(states[0].find("\"caption\":\"Import Results\""), std::string::npos) << states[0];
  EXPECT_NE(states[0].find("the 270 draws from quoted_extra_columns_newest_first.csv?"),
            std::string::npos)
      << states[0];
  EXPECT_NE(states[0].find("\"DrawCount\":1053"), std::string::npos);
  EXPECT_NE(states[1].find("\"DrawCount\":270"), std::string::npos) << states[1];
  EXPECT_NE(states[1].find("\"dialog\":null"), std::string::npos) << states[1];
  EXPECT_TRUE(fs::exists(dataDir / "history.sqlite3.bak"));

  // A new process on the same directory, without a drop: the date selection opens on the newest
  // draw, so its date proves that the import was stored. Days below ten are padded to two places,
  // hence the double space.
  const ProcessRun again = Shot("button 1004\nstate\n");
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_NE(again.out.find("\"SelectedDateText\":\"Saturday October  2, 2010\""), std::string::npos)
      << again.out;
}

}  // namespace
}  // namespace lumora
