// What the three programs share, as a user meets it: --help, --version and a wrong command line;
// file-system errors and a lost standard output as messages with exit 1, never an abort;
// output paths that are not regular files kept as they are; and lumora without a display.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "resources/embedded_files.h"
#include "support/headless_program.h"
#include "support/process_run.h"
#include "tests/history_fixture.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using testing::ProcessRun;
using testing::RunProgram;
using testing::TempDataDir;

struct Tool {
  const char* path;
  const char* name;
  std::vector<std::string> needed;  // what a command line needs besides options
};
const Tool kTools[] = {
    {LUMORA_PROGRAM_PATH, "lumora", {}},
    {LUMORA_DATA_PATH, "lumora-data", {"check"}},
    {LUMORA_SHOT_PATH, "lumora-shot", {"-"}},
};

// What the last catch of every main prints: none of the cases here may reach it.
constexpr const char* kInternalError = "internal error";
// A folder name longer than any file system allows (255 bytes).
constexpr std::size_t kOverlongName = 300;

// True when a terminal shows the text as it stands: printable lines, no escape sequence.
bool IsShowable(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\n') || byte == 0x7f) return false;
  }
  return true;
}

// A store whose schema names a table with terminal escapes (clear the screen, set the title)
// and cannot be parsed, so that SQLite's error text quotes that name.
void WriteCraftedStore(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(db, "CREATE TABLE t(a); PRAGMA user_version = 2; PRAGMA writable_schema = ON",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_stmt* update = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE sqlite_master SET name = ?, sql = 'CREATE TABLE (((' ",
                               -1, &update, nullptr),
            SQLITE_OK);
  const std::string name = "\x1b]0;owned\x07\x1b[2J" + std::string(1000, 'X');
  sqlite3_bind_text(update, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
  sqlite3_finalize(update);
  sqlite3_close(db);
}

bool IsCharacterDevice(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(xdg_);
    fs::create_directories(runtime_);
    std::ofstream(goodCsv_, std::ios::binary) << EmbeddedText("initial_history.csv");
  }

  // The environment every run gets: its own data folder, and a runtime folder without a
  // Wayland compositor, so a desktop the tests run on is never found.
  std::vector<std::string> Env(std::vector<std::string> extra = {}) const {
    extra.push_back("XDG_DATA_HOME=" + xdg_.string());
    extra.push_back("XDG_RUNTIME_DIR=" + runtime_.string());
    return extra;
  }
  ProcessRun Run(std::vector<std::string> argv, const std::string& input = "",
                 std::vector<std::string> extraEnv = {}, const fs::path& stdoutTo = {}) {
    return RunProgram(argv, input, Env(std::move(extraEnv)), scratch_.path(), stdoutTo);
  }
  ProcessRun Data(std::vector<std::string> arguments, const fs::path& stdoutTo = {}) {
    arguments.insert(arguments.begin(), LUMORA_DATA_PATH);
    return Run(arguments, "", {}, stdoutTo);
  }
  ProcessRun Shot(const std::string& script, const fs::path& stdoutTo = {}) {
    return Run({LUMORA_SHOT_PATH, "--data-dir", (scratch_.path() / "shot").string(), "-"}, script,
               {}, stdoutTo);
  }

  TempDataDir scratch_;
  fs::path xdg_ = scratch_.path() / "xdg";
  fs::path runtime_ = scratch_.path() / "run";
  fs::path goodCsv_ = scratch_.path() / "good.csv";
};

TEST_F(ToolTest, HelpVersionAndAWrongOption) {
  for (const Tool& tool : kTools) {
    SCOPED_TRACE(tool.name);
    const ProcessRun help = Run({tool.path, "--help"});
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_NE(help.out.find(std::string("Usage: ") + tool.name), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");

    const ProcessRun version = Run({tool.path, "--version"});
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, std::string(tool.name) + " " + std::string(ProgramVersion()) + "\n");
    EXPECT_EQ(version.err, "");

    std::vector<std::string> wrongLine = {tool.path, "--no-such-option"};
    wrongLine.insert(wrongLine.end(), tool.needed.begin(), tool.needed.end());
    const ProcessRun wrong = Run(wrongLine);
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.starts_with(std::string(tool.name) + ": ")) << wrong.err;
    EXPECT_NE(wrong.err.find("--no-such-option"), std::string::npos) << wrong.err;
    EXPECT_NE(wrong.err.find("Usage:"), std::string::npos) << wrong.err;
    EXPECT_EQ(wrong.out, "");
  }
  EXPECT_TRUE(fs::is_empty(xdg_)) << "no data folder for a command line alone";
}

// Where no display shows a window, lumora says so in one line and ends before it takes the
// lock or creates the history; it would otherwise run unseen and hold the data folder.
TEST_F(ToolTest, WithoutADisplayLumoraSaysSoAndTouchesNothing) {
  constexpr std::string_view kNoDesktop = "Lumora needs a graphical desktop: ";
  struct Case {
    const char* what;
    std::vector<std::string> env;
    std::string reason;
  };
  const Case cases[] = {
      {"DISPLAY and WAYLAND_DISPLAY unset",
       {},
       "no display found (DISPLAY and WAYLAND_DISPLAY are not set)"},
      {"DISPLAY naming no server", {"DISPLAY=:4242"}, "no X server answers at DISPLAY=:4242"},
      {"WAYLAND_DISPLAY naming no compositor",
       {"WAYLAND_DISPLAY=lumora-test-none"},
       "no Wayland compositor answers at WAYLAND_DISPLAY=lumora-test-none"},
      {"both naming nothing",
       {"DISPLAY=:4242", "WAYLAND_DISPLAY=lumora-test-none"},
       "neither the X server at DISPLAY=:4242 nor the Wayland compositor at "
       "WAYLAND_DISPLAY=lumora-test-none answers"},
      {"DISPLAY holding terminal escapes",
       {"DISPLAY=\x1b]0;x\x07:1"},
       "no X server answers at DISPLAY=?]0;x?:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProcessRun run = Run({LUMORA_PROGRAM_PATH}, "", c.env);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err, std::string(kNoDesktop) + c.reason + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(fs::is_empty(xdg_)) << "no data folder, no history, no lock file";
  }
}

// Paths the system refuses (a link loop where the history is, a name too long for any file
// system) are messages that name the path, exit 1; no exception reaches the last catch.
TEST_F(ToolTest, FileSystemErrorsAreMessagesNamingThePath) {
  const fs::path loopDir = scratch_.path() / "loop" / "lumora";
  fs::create_directories(loopDir);
  const fs::path loop = loopDir / "history.sqlite3";
  fs::create_symlink("history.sqlite3", loop);
  const fs::path longDir = scratch_.path() / std::string(kOverlongName, 'd');
  const fs::path fresh = scratch_.path() / "fresh";
  const fs::path exported = scratch_.path() / "out.csv";
  const fs::path shotDir = scratch_.path() / "shot";

  struct Case {
    std::vector<std::string> argv;
    std::string input;
    std::vector<std::string> env;
    fs::path named;
  };
  const std::string data = LUMORA_DATA_PATH, shot = LUMORA_SHOT_PATH;
  // An explicit video driver takes lumora past the display check to its history.
  const std::string driver = "SDL_VIDEODRIVER=lumora-test-no-display";
  const Case cases[] = {
      {{data, "check", "--data-dir", loopDir}, "", {}, loop},
      {{data, "export", "--data-dir", loopDir}, "", {}, loop},
      {{data, "export", "--data-dir", loopDir, "-o", exported}, "", {}, loop},
      {{data, "import", goodCsv_, "--data-dir", loopDir}, "", {}, loop},
      {{shot, "--data-dir", loopDir, "-"}, "state\n", {}, loop},
      {{LUMORA_PROGRAM_PATH},
       "",
       {driver, "XDG_DATA_HOME=" + loopDir.parent_path().string()},
       loop},
      {{data, "check", "--data-dir", longDir}, "", {}, longDir},
      {{data, "export", "--data-dir", longDir}, "", {}, longDir},
      {{data, "import", goodCsv_, "--data-dir", longDir}, "", {}, longDir},
      {{data, "export", "--data-dir", fresh, "-o", longDir / "out.csv"}, "", {}, longDir},
      {{data, "import", longDir / "in.csv", "--data-dir", fresh}, "", {}, longDir},
      {{shot, "--data-dir", longDir, "-"}, "state\n", {}, longDir},
      {{shot, "--data-dir", shotDir, longDir / "script"}, "", {}, longDir},
      {{shot, "--data-dir", shotDir, "-"},
       "shot " + (longDir / "x.png").string() + "\n",
       {},
       longDir},
      {{LUMORA_PROGRAM_PATH}, "", {driver, "XDG_DATA_HOME=" + longDir.string()}, longDir},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.argv) line += fs::path(a).filename().string() + " ";
    SCOPED_TRACE(line + c.input);
    const ProcessRun run = RunProgram(c.argv, c.input, c.env, scratch_.path());
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find(c.named.string()), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(kInternalError), std::string::npos) << run.err;
    EXPECT_EQ(fs::read_symlink(loop), "history.sqlite3");
  }
  EXPECT_FALSE(fs::exists(exported));
  EXPECT_FALSE(fs::exists(fresh / "history.sqlite3"));
}

// Outside text a message quotes (SQLite's error about a crafted store, a script line, an
// option's value) shows no control character and is cut short: it can neither steer the
// terminal nor flood it.
TEST_F(ToolTest, MessagesQuoteOutsideTextWithoutControlCharactersAndCutShort) {
  const fs::path crafted = xdg_ / "lumora";
  fs::create_directories(crafted);
  WriteCraftedStore(crafted / "history.sqlite3");
  const std::string escapes = "\x1b]0;owned\x07\x1b[2J";
  const std::string data = LUMORA_DATA_PATH, shot = LUMORA_SHOT_PATH;
  struct Case {
    std::vector<std::string> argv;
    std::string input;
    int exitCode;
  };
  const Case cases[] = {
      {{data, "check", "--data-dir", crafted}, "", 1},
      {{data, "export", "--data-dir", crafted}, "", 1},
      {{shot, "--data-dir", crafted, "-"}, "state\n", 1},
      {{LUMORA_PROGRAM_PATH}, "", 1},
      {{shot, "--data-dir", scratch_.path() / "shot", "-"},
       "key " + escapes + std::string(1 << 20, 'K') + "\n",
       2},
      {{shot, "--clock", escapes + std::string(1 << 16, '9'), "-"}, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fs::path(c.argv.front()).filename().string() + " " +
                 (c.argv.size() > 1 ? c.argv[1] : ""));
    const ProcessRun run = Run(c.argv, c.input, {"SDL_VIDEODRIVER=lumora-test-no-display"});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_TRUE(IsShowable(run.err)) << run.err;
    EXPECT_LT(run.err.size(), 1000u) << run.err;
    EXPECT_EQ(run.err.find(kInternalError), std::string::npos) << run.err;
  }
}

// A standard output that takes nothing (a full disk) is a failure with a message, whatever
// the tool printed.
TEST_F(ToolTest, LostStandardOutputIsExitOneWithAMessage) {
  const fs::path full = "/dev/full";
  if (!IsCharacterDevice(full)) GTEST_SKIP() << "this system has no /dev/full";
  const std::string fresh = (scratch_.path() / "fresh").string();
  const std::string data = LUMORA_DATA_PATH;
  const std::vector<std::vector<std::string>> commands = {
      {data, "check", "--data-dir", fresh},
      {data, "export", "--data-dir", fresh},
      {data, "import", goodCsv_, "--data-dir", fresh},
      {data, "--version"},
      {LUMORA_SHOT_PATH, "--data-dir", fresh, "-"},
      {LUMORA_SHOT_PATH, "--help"},
      {LUMORA_PROGRAM_PATH, "--version"},
  };
  for (const std::vector<std::string>& argv : commands) {
    SCOPED_TRACE(argv[1]);
    const ProcessRun run = Run(argv, "state\n", {}, full);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("ould not write"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(kInternalError), std::string::npos) << run.err;
  }
}

// A device, the tool's own standard output and a link are written where they point and stay
// what they were; a failed write to a device leaves it in place.
TEST_F(ToolTest, OutputPathsThatAreNotRegularFilesAreKept) {
  const std::string csv(EmbeddedText("initial_history.csv"));
  const std::string fresh = (scratch_.path() / "fresh").string();

  const ProcessRun toStdout = Data({"export", "--data-dir", fresh, "-o", "/dev/stdout"});
  EXPECT_EQ(toStdout.exitCode, 0) << toStdout.err;
  EXPECT_EQ(toStdout.out, csv);

  if (IsCharacterDevice("/dev/null")) {
    const ProcessRun toNull = Data({"export", "--data-dir", fresh, "-o", "/dev/null"});
    EXPECT_EQ(toNull.exitCode, 0) << toNull.err;
    const ProcessRun shotToNull = Shot("shot /dev/null\n");
    EXPECT_EQ(shotToNull.exitCode, 0) << shotToNull.err;
    EXPECT_TRUE(IsCharacterDevice("/dev/null"));
  }
  if (IsCharacterDevice("/dev/full")) {
    const ProcessRun shotToFull = Shot("shot /dev/full\n");
    EXPECT_EQ(shotToFull.exitCode, 1);
    EXPECT_NE(shotToFull.err.find("/dev/full"), std::string::npos) << shotToFull.err;
    EXPECT_TRUE(IsCharacterDevice("/dev/full")) << "a failed shot never removes its path";
  }

  const fs::path target = scratch_.path() / "target.csv", link = scratch_.path() / "link.csv";
  std::ofstream(target) << "old\n";
  fs::create_symlink(target.filename(), link);
  const ProcessRun toLink = Data({"export", "--data-dir", fresh, "-o", link});
  EXPECT_EQ(toLink.exitCode, 0) << toLink.err;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fixture::ReadBytes(target), csv);

  const fs::path png = scratch_.path() / "shot.png", pngLink = scratch_.path() / "link.png";
  fs::create_symlink(png.filename(), pngLink);
  const ProcessRun shotToLink = Shot("shot " + pngLink.string() + "\n");
  EXPECT_EQ(shotToLink.exitCode, 0) << shotToLink.err;
  EXPECT_TRUE(fs::is_symlink(pngLink));
  EXPECT_TRUE(fixture::ReadBytes(png).starts_with("\x89PNG\r\n\x1a\n"));
}

}  // namespace
}  // namespace lumora
