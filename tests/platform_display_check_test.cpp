// The display check on a real X server (Xvfb started by the test) and where none answers: a
// desktop that is there is never refused, and the check leaves nothing of SDL running.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/sdl/display_check.h"
#include "tests/support/scoped_env.h"

namespace lumora {
namespace {

// An X server on a display number it picks itself (-displayfd), stopped with the object.
class Xvfb {
 public:
  Xvfb() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // gone with the test, even after a crash
      alarm(300);
      const std::string fd = std::to_string(fds[1]);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", nullptr);
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty() && c == '\n') display_ = ":" + number;
  }
  ~Xvfb() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  Xvfb(const Xvfb&) = delete;
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;  // empty when the server did not start
};

TEST(DisplayCheckTest, ARunningXServerIsADisplay) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
  const Xvfb server;
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  const ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  const ScopedEnv display("DISPLAY", server.display().c_str());
  const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  const Status found = CheckDisplay();
  EXPECT_TRUE(found.ok()) << found.message();
  EXPECT_EQ(SDL_WasInit(0), 0u) << "the check leaves SDL as it found it";
}

TEST(DisplayCheckTest, ADriverNamedByTheUserIsTheirChoice) {
  const ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  const ScopedEnv display("DISPLAY", nullptr);
  const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  EXPECT_TRUE(CheckDisplay().ok());
}

TEST(DisplayCheckTest, AnXServerThatDoesNotAnswerIsNamed) {
  const ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  const ScopedEnv display("DISPLAY", ":4243");
  const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  const ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
  const Status found = CheckDisplay();
  ASSERT_FALSE(found.ok());
  EXPECT_EQ(found.message(),
            "Lumora needs a graphical desktop: no X server answers at DISPLAY=:4243");
  EXPECT_EQ(SDL_WasInit(0), 0u);
}

}  // namespace
}  // namespace lumora
