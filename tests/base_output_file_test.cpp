// Output files: what each kind of path holds after a write, after a failed write, and what the
// message says; standard output that cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "base/output_file.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// Reads until end of file, so on a pipe it returns only after the writer has closed its end. A
// file that can't be opened gives an empty string.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the next line of a test runs. An existing file is emptied first.
void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Uses lstat, so a link is reported as a link and not as its target. The result includes the file
// type bits: mask with 0777 for permissions, or use the S_IS macros for the type.
mode_t ModeOf(const fs::path& file) {
  struct stat st {};
  EXPECT_EQ(::lstat(file.c_str(), &st), 0) << file;
  return st.st_mode;
}

// Runs `body` in a child process (for limits and descriptors the test must not keep) and
// returns its exit code.
int InChild(const std::function<int()>& body) {
  // Without this flush the child would inherit text still in the stdio buffers and could write it
  // a second time.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  // _exit skips exit handlers and doesn't flush stdio, so text printed in `body` gets out only if
  // the code under test flushes it.
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by a signal gives 128 plus the signal number, for example 134 for SIGABRT, so a
  // crash can't pass for the small codes the bodies return.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Gives each test an empty folder of its own and removes it afterwards.
class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/lumora-output-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // With an error code remove_all reports a failed cleanup instead of throwing, and the test's
    // result stays as it was.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Every name in the folder tree, so a test sees any file a write left behind.
  std::set<std::string> Names() {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      names.insert(entry.path().lexically_relative(dir_).string());
    }
    return names;
  }

  fs::path dir_;
};

TEST_F(OutputFileTest, NewFileGetsTheBytesAndTheUsualPermissions) {
  const fs::path file = dir_ / "new.csv";
  ASSERT_TRUE(WriteOutputFile(file, "a,b\n").ok());
  EXPECT_EQ(ReadFile(file), "a,b\n");
  // The mask can be read only by setting it, so it is set to 0 and put back at once. With a mask
  // of 022 the expected mode is 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(ModeOf(file) & 0777, 0666 & ~mask);
  EXPECT_EQ(Names(), std::set<std::string>{"new.csv"});
}

TEST_F(OutputFileTest, ExistingFileIsReplacedAndKeepsItsPermissions) {
  const fs::path file = dir_ / "old.csv";
  // Longer than the new content, so writing over it without cutting the file would leave a visible
  // tail.
  WriteFile(file, "a much longer old content\n");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  ASSERT_TRUE(WriteOutputFile(file, "new\n").ok());
  EXPECT_EQ(ReadFile(file), "new\n");
  EXPECT_EQ(ModeOf(file) & 0777, 0640u);
  EXPECT_EQ(Names(), std::set<std::string>{"old.csv"});
}

// The link stays a link and the file it points to gets the bytes, however it is reached.
TEST_F(OutputFileTest, SymbolicLinksAreFollowedAndKept) {
  struct Case {
    const char* name;
    std::string target;  // where the chain of links ends, relative to the folder
    bool targetExists;
  };
  const Case cases[] = {
      {"link to a file", "real.csv", true},
      {"link to a name not taken yet", "dangling.csv", false},
      {"chain through another folder", "other/real.csv", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one folder, so each starts by emptying it.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "other");
    const fs::path target = dir_ / c.target;
    if (c.targetExists) WriteFile(target, "old\n");
    // dir/out.csv -> dir/hop -> target, both links relative.
    fs::create_symlink(fs::relative(target, dir_), dir_ / "hop");
    // A relative link is resolved from the folder that holds it, not from the working directory.
    fs::create_symlink("hop", dir_ / "out.csv");

    const Status written = WriteOutputFile(dir_ / "out.csv", "new\n");
    ASSERT_TRUE(written.ok()) << written.message();
    EXPECT_EQ(ReadFile(target), "new\n");
    EXPECT_TRUE(fs::is_symlink(dir_ / "out.csv"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "hop"));
    // symlink_status doesn't follow links, so this fails if the target itself has become one.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    std::set<std::string> expected{"out.csv", "hop", "other", c.target};
    EXPECT_EQ(Names(), expected);
  }
}

// Paths that cannot take the file: each refused naming the path and why, nothing created.
TEST_F(OutputFileTest, PathsThatCannotBeWrittenAreRefusedAndLeftAsTheyWere) {
  struct Case {
    const char* name;
    // A function and not a ready path, because the links and files it needs must be made after the
    // folder is emptied for the case.
    std::function<fs::path(const fs::path&)> make;  // makes the path in the folder
    const char* why;
  };
  // The 300-character name is over the 255 bytes that common Linux file systems allow for one
  // name.
  const Case cases[] = {
      {"a link loop",
       [](const fs::path& d) {
         fs::create_symlink("b", d / "a");
         fs::create_symlink("a", d / "b");
         return d / "a";
       },
       "Too many levels of symbolic links"},
      {"a folder",
       [](const fs::path& d) {
         fs::create_directory(d / "folder");
         return d / "folder";
       },
       "it is a folder"},
      {"a missing folder", [](const fs::path& d) { return d / "missing" / "out.csv"; },
       "No such file or directory"},
      {"a name longer than the system allows",
       [](const fs::path& d) { return d / std::string(300, 'n'); }, "File name too long"},
      {"a file inside a file",
       [](const fs::path& d) {
         WriteFile(d / "plain", "x");
         return d / "plain" / "out.csv";
       },
       "Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path path = c.make(dir_);
    // Taken after make, so what the case itself created counts as already there.
    const std::set<std::string> before = Names();
    const Status written = WriteOutputFile(path, "bytes\n");
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.message(), "Could not write " + path.string() + ": " + c.why + ".");
    EXPECT_EQ(Names(), before);
  }
}

TEST_F(OutputFileTest, DevicesAreWrittenDirectlyAndNeverReplaced) {
  EXPECT_TRUE(WriteOutputFile("/dev/null", "gone\n").ok());
  // /dev/full accepts being opened and fails each write with "No space left on device".
  const Status full = WriteOutputFile("/dev/full", "no room\n");
  ASSERT_FALSE(full.ok());
  EXPECT_EQ(full.message(), "Could not write /dev/full: No space left on device.");
  EXPECT_TRUE(S_ISCHR(ModeOf("/dev/full")));
  EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null")));
}

TEST_F(OutputFileTest, PipeIsWrittenDirectly) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a pipe for writing waits until someone opens it for reading, so the reader needs its
  // own thread.
  std::thread reader([&] { received = ReadFile(fifo); });
  const Status written = WriteOutputFile(fifo, "through the pipe\n");
  // Joined before the ASSERT: leaving the test with a running thread would end the program, and
  // `received` can be read only once the thread is done.
  reader.join();
  ASSERT_TRUE(written.ok()) << written.message();
  EXPECT_EQ(received, "through the pipe\n");
  EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
}

// Standard output as a path is the program's own output: a file it appends to stays the same
// file with what was in it before, and a pipe gets the bytes after what was printed.
TEST_F(OutputFileTest, StandardOutputAsAPathIsWrittenWhereItPoints) {
  const fs::path log = dir_ / "log.txt";
  WriteFile(log, "before\n");
  struct stat original {};
  ASSERT_EQ(::stat(log.c_str(), &original), 0);
  for (const char* path : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
    SCOPED_TRACE(path);
    const int code = InChild([&] {
      // With O_APPEND each write goes to the end, so the three children add their lines one after
      // another.
      const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND);
      ::dup2(fd, STDOUT_FILENO);
      // Has no newline and stays in the stdio buffer. It comes before the path in the log only if
      // WriteOutputFile flushes standard output first.
      std::printf("printed ");
      return WriteOutputFile(path, std::string(path) + "\n").ok() ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
  }
  EXPECT_EQ(ReadFile(log),
            "before\nprinted /dev/stdout\nprinted /dev/fd/1\nprinted /proc/self/fd/1\n");
  struct stat after {};
  ASSERT_EQ(::stat(log.c_str(), &after), 0);
  // The content alone could also match in a new file put in the old one's place; the inode number
  // tells the two apart.
  EXPECT_EQ(after.st_ino, original.st_ino) << "the file was replaced, not appended to";

  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const int code = InChild([&] {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    return WriteOutputFile("/dev/stdout", "piped\n").ok() ? 0 : 1;
  });
  ::close(fds[1]);
  char buffer[64] = {};
  // The child has already ended, and its six bytes fit in the pipe's buffer. As the parent has
  // closed its write end, a child that wrote nothing gives 0 here and not an endless wait.
  const ssize_t n = ::read(fds[0], buffer, sizeof buffer - 1);
  ::close(fds[0]);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "piped\n");
}

// A write that fails half way (here the file-size limit; a full disk alike) leaves the old file
// whole and no temporary file behind.
TEST_F(OutputFileTest, FailedWriteKeepsTheOldFileAndLeavesNothingBehind) {
  const fs::path file = dir_ / "history.csv";
  WriteFile(file, "the good old content\n");
  std::string message;
  const int code = InChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    // The write asks for 1000 bytes against a limit of 64. With SIGXFSZ ignored, going over the
    // limit is an error from the write and doesn't kill the child.
    const rlimit limit{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const Status written = WriteOutputFile(file, std::string(1000, 'x'));
    if (written.ok()) return 0;
    // 0 means the write succeeded, 1 that it failed with the expected message and 2 that the
    // message was another, so the test wants 1.
    return written.message() == "Could not write " + file.string() + ": File too large." ? 1 : 2;
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(ReadFile(file), "the good old content\n");
  EXPECT_EQ(Names(), std::set<std::string>{"history.csv"});
}

TEST_F(OutputFileTest, ReadOnlyFileIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  const fs::path file = dir_ / "kept.csv";
  WriteFile(file, "kept\n");
  // Only the file is read-only. The folder can still be written, so the system would allow a
  // rename over the file; the refusal has to come from the file's own permissions.
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  const Status written = WriteOutputFile(file, "new\n");
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.message(), "Could not write " + file.string() + ": Permission denied.");
  EXPECT_EQ(ReadFile(file), "kept\n");
}

TEST_F(OutputFileTest, ControlCharactersOfThePathAreShownAsQuestionMarks) {
  // The folder with this name doesn't exist, so the write fails and the message has to quote it.
  // The escape and bell characters each become one question mark; the printable "]0;title" stays.
  const Status written = WriteOutputFile(dir_ / "no\x1b]0;title\x07" / "x", "");
  ASSERT_FALSE(written.ok());
  EXPECT_NE(written.message().find("/no?]0;title?/x: No such file"), std::string::npos)
      << written.message();
}

TEST(StandardOutputTest, FailedWriteIsReported) {
  const int code = InChild([] {
    const int full = ::open("/dev/full", O_WRONLY);
    ::dup2(full, STDOUT_FILENO);
    // The result of printf is not looked at, so the failure has to come out of
    // FinishStandardOutput.
    std::printf("a summary nobody will see\n");
    const Status finished = FinishStandardOutput();
    if (finished.ok()) return 0;
    return finished.message().find("No space left on device") != std::string::npos ? 1 : 2;
  });
  EXPECT_EQ(code, 1);
  // The opposite case: /dev/null takes the text, so a check that failed every time would be caught
  // here.
  EXPECT_EQ(InChild([] {
              const int null = ::open("/dev/null", O_WRONLY);
              ::dup2(null, STDOUT_FILENO);
              std::printf("fine\n");
              return FinishStandardOutput().ok() ? 0 : 1;
            }),
            0);
}

}  // namespace
}  // namespace lumora
