// An X display of a test's own: Xvfb on a display number it picks itself, processes started
// from argument vectors and ended by their id, and the xdotool questions the window tests ask.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace lumora::testing {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// Generous: the tests must pass on a slow, busy machine.
inline constexpr auto kWaitLimit = std::chrono::seconds(60);

// ---- Processes, always started from argument vectors and always ended by their id. ----

class ChildProcess {
 public:
  ChildProcess() = default;
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { Stop(); }

  pid_t pid() const { return pid_; }
  bool Running() const { return pid_ > 0; }

  // The exit status, or nullopt when it did not end within the limit.
  std::optional<int> Wait(std::chrono::milliseconds limit) {
    const auto deadline = SteadyClock::now() + limit;
    while (pid_ > 0) {
      int status = 0;
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      if (SteadyClock::now() > deadline) return std::nullopt;
      std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
  }

  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    if (!Wait(5s)) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

inline bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

[[noreturn]] inline void ExecOrDie(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

inline void QuietStandardStreams() {
  const int null = ::open("/dev/null", O_RDWR);
  if (null >= 0) {
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
}

// Reads what arrives on fd until `done` says enough, EOF, or the deadline.
inline std::string ReadUntil(int fd, SteadyClock::time_point deadline,
                             const std::function<bool(const std::string&)>& done) {
  std::string text;
  char buffer[256];
  while (!done(text)) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    if (left <= 0ms) break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// An X server of its own on a display number it picks itself, so parallel runs do not meet.
class Xvfb {
 public:
  // Empty display when it could not start.
  static std::unique_ptr<Xvfb> Start(int width, int height) {
    int fds[2];
    if (::pipe(fds) != 0) return nullptr;
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      // The server goes when the test process goes, even if it crashes.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      QuietStandardStreams();
      ExecOrDie({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                 std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp",
                 "-noreset"});
    }
    ::close(fds[1]);
    auto server = std::unique_ptr<Xvfb>(new Xvfb);
    server->process_ = std::make_unique<ChildProcess>(pid);
    const std::string number =
        ReadUntil(fds[0], SteadyClock::now() + kWaitLimit,
                  [](const std::string& t) { return t.find('\n') != std::string::npos; });
    ::close(fds[0]);
    if (number.empty() || number.find('\n') == std::string::npos) return nullptr;
    server->display_ = ":" + number.substr(0, number.find('\n'));
    return server;
  }

  const std::string& display() const { return display_; }

 private:
  Xvfb() = default;
  std::unique_ptr<ChildProcess> process_;
  std::string display_;
};

struct ToolRun {
  int exitCode = -1;
  std::string out;
};

// Runs a command on `display` and collects its standard output.
inline ToolRun RunTool(const std::vector<std::string>& args, const std::string& display) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[1]);
    ::setenv("DISPLAY", display.c_str(), 1);
    ExecOrDie(args);
  }
  ::close(fds[1]);
  ChildProcess tool(pid);
  ToolRun run;
  run.out =
      ReadUntil(fds[0], SteadyClock::now() + kWaitLimit, [](const std::string&) { return false; });
  ::close(fds[0]);
  run.exitCode = tool.Wait(kWaitLimit).value_or(-1);
  return run;
}

// The X window whose whole name is `name`, waiting until it is mapped: a click before that
// would go to the root window.
inline std::optional<std::string> FindWindow(const std::string& display, const std::string& name) {
  const auto deadline = SteadyClock::now() + kWaitLimit;
  while (SteadyClock::now() < deadline) {
    const ToolRun run =
        RunTool({"xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"}, display);
    if (run.exitCode == 0 && !run.out.empty()) return run.out.substr(0, run.out.find('\n'));
    std::this_thread::sleep_for(100ms);
  }
  return std::nullopt;
}

struct Size {
  int width = 0, height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

inline Size WindowSize(const std::string& display, const std::string& window) {
  const ToolRun run = RunTool({"xdotool", "getwindowgeometry", "--shell", window}, display);
  Size size;
  std::istringstream lines(run.out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("WIDTH=", 0) == 0) size.width = std::stoi(line.substr(6));
    if (line.rfind("HEIGHT=", 0) == 0) size.height = std::stoi(line.substr(7));
  }
  return size;
}

// Waits until the window has the wanted size (a resize reaches the X server a little later).
inline Size WaitForSize(const std::string& display, const std::string& window, Size wanted) {
  const auto deadline = SteadyClock::now() + kWaitLimit;
  Size size = WindowSize(display, window);
  while (!(size == wanted) && SteadyClock::now() < deadline) {
    std::this_thread::sleep_for(100ms);
    size = WindowSize(display, window);
  }
  return size;
}

// A real left click through the X server at window pixel (x, y).
inline void ClickThroughX(const std::string& display, const std::string& window, int x, int y) {
  ASSERT_EQ(RunTool({"xdotool", "mousemove", "--sync", "--window", window, std::to_string(x),
                     std::to_string(y), "click", "1"},
                    display)
                .exitCode,
            0);
}

}  // namespace lumora::testing
