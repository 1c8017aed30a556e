// lumora-data as a user runs it: output, exit codes and messages of its three commands.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "history/data_lock.h"
#include "resources/embedded_files.h"
#include "tests/history_fixture.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

using fixture::ReadBytes;

// Drives lumora-data through the shell and checks the text, files and exit codes it leaves behind.
// Each call to Data captures both output streams in files under the test's temporary folder and
// returns them here with the exit code, or -1 if there was no normal exit. Data adds no data
// folder of its own, so a test names one in the arguments and passes the same path again to see
// what an earlier command stored.
struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

class LumoraDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lumora-tool-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs lumora-data with the arguments (no shell quoting needed for the temporary paths).
  ToolRun Data(const std::string& arguments) {
    const fs::path out = root_ / "stdout";
    const fs::path err = root_ / "stderr";
    // Arguments and paths are joined unquoted, so a space in either would split it into two
    // arguments.
    const std::string command = std::string(LUMORA_DATA_PATH) + " " + arguments + " >" +
                                out.string() + " 2>" + err.string();
    const int status = std::system(command.c_str());
    ToolRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadBytes(out);
    run.err = ReadBytes(err);
    return run;
  }

  fs::path root_;
};

TEST_F(LumoraDataTest, ExportImportCheckRoundTrip) {
  const ToolRun exported = Data("export --data-dir " + (root_ / "fresh").string());
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  // The folder "fresh" does not exist, so the export falls back to the built-in history.
  EXPECT_EQ(exported.out, EmbeddedText("initial_history.csv"));
  EXPECT_NE(exported.out.find("\n793,1996-02-29,"), std::string::npos);
  EXPECT_NE(exported.out.find("\n1052,1997-02-26,"), std::string::npos);

  const fs::path csv = root_ / "history.csv";
  ASSERT_EQ(
      Data("export --data-dir " + (root_ / "fresh").string() + " -o " + csv.string()).exitCode, 0);
  EXPECT_EQ(ReadBytes(csv), exported.out);
  const std::string other = (root_ / "other").string();
  const ToolRun imported = Data("import " + csv.string() + " --data-dir " + other);
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  const ToolRun checked = Data("check --data-dir " + other);
  ASSERT_EQ(checked.exitCode, 0) << checked.err;
  // Draw indexes start at 0, so a last index of 1052 means 1053 draws.
  EXPECT_NE(checked.out.find("draws: 1053"), std::string::npos) << checked.out;
  EXPECT_NE(checked.out.find("last: Wednesday February 26, 1997"), std::string::npos);
  // Closes the round trip: what was imported must export again as exactly the same bytes.
  EXPECT_EQ(Data("export --data-dir " + other).out, exported.out);
}

TEST_F(LumoraDataTest, RefusalsExitWithOneAndWriteNothing) {
  const fs::path csv = root_ / "bad.csv";
  std::ofstream(csv) << "index,date,n1,n2,n3,n4,n5\n0,1991-10-11,1,2,3,4,36\n";
  const std::string dir = (root_ / "data").string();
  const ToolRun refused = Data("import " + csv.string() + " --data-dir " + dir);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find(csv.string() + " line 2: \"36\""), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(dir));

  ASSERT_EQ(Data("export --data-dir " + dir + " -o " + (root_ / "good.csv").string()).exitCode, 0);
  // The result is kept in a local variable so that this process still holds the lock while the
  // import below runs.
  Result<DataLock> program = DataLock::Acquire(dir);
  ASSERT_TRUE(program.ok());
  const ToolRun locked = Data("import " + (root_ / "good.csv").string() + " --data-dir " + dir);
  EXPECT_EQ(locked.exitCode, 1);
  EXPECT_NE(locked.err.find("is in use by another Lumora program"), std::string::npos)
      << locked.err;

  // A wrong command line is a usage error, apart from every refusal.
  EXPECT_EQ(Data("import").exitCode, 2);
  // The line above lacks the file to import; this one names an unknown command.
  EXPECT_EQ(Data("frobnicate").exitCode, 2);
}

TEST_F(LumoraDataTest, EveryCommandHasHelp) {
  for (const char* command : {"--help", "export --help", "import --help", "check --help"}) {
    SCOPED_TRACE(command);
    const ToolRun help = Data(command);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Usage:"), std::string::npos) << help.out;
  }
  EXPECT_NE(Data("import --help").out.find("MM/DD/YYYY"), std::string::npos);
}

}  // namespace
}  // namespace lumora
