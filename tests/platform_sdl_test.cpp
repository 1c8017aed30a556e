// The SDL2 window on a real X display: Xvfb started by the test, a real click through the X
// server (xdotool) at two scales, the title following the active window, and no display.
#include <fcntl.h>
#include <stdlib.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop.h"
#include "platform/screen_scale.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/window.h"
#include "platform/window_settings.h"

namespace lumora {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// Generous: the tests must pass on a slow, busy machine.
constexpr auto kWaitLimit = 60s;
constexpr int kScreenForScaleTwo[2] = {1400, 1000};  // fits 2 x 640 x 480, not 3 x

constexpr int kOpenButton = 1000;
constexpr int kQuitButton = 1013;
constexpr const char* kMainCaption = "Lumora SDL Demo";
constexpr const char* kChildCaption = "Lumora SDL Child";

// ---- The demo program: a main window whose button opens a child; the child's ends it. ----

class ChildWindow : public Window {
 public:
  ChildWindow(Desktop& desktop, Window* parent, int reportFd)
      : Window(desktop, parent, kChildCaption, WindowStyle::Caption), reportFd_(reportFd) {
    AddButton(kQuitButton, "Quit", 300, 300, 120, 40);
  }
  void OnCommand(int id) override;

 private:
  int reportFd_;
};

class MainDemoWindow : public Window {
 public:
  MainDemoWindow(Desktop& desktop, int reportFd)
      : Window(desktop, nullptr, kMainCaption,
               WindowStyle::Caption | WindowStyle::SystemMenu | WindowStyle::MinimiseBox),
        reportFd_(reportFd) {
    AddButton(kOpenButton, "Open", 60, 200, 120, 40);
  }
  void Paint(Canvas& canvas) override { canvas.FillBox(10, 10, 200, 100, 2, palette::Red); }
  void OnCommand(int id) override {
    Report(reportFd_, id);
    if (id == kOpenButton)
      desktop().Open(std::make_unique<ChildWindow>(desktop(), this, reportFd_));
  }
  // Each command is written at once, so the test sees it even if the program hangs later.
  static void Report(int fd, int id) {
    if (fd < 0) return;
    const std::string text = std::to_string(id) + " ";
    [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
  }

 private:
  int reportFd_;
};

void ChildWindow::OnCommand(int id) {
  MainDemoWindow::Report(reportFd_, id);
  if (id == kQuitButton) Parent()->Close();
}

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

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

[[noreturn]] void ExecOrDie(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

void QuietStandardStreams() {
  const int null = ::open("/dev/null", O_RDWR);
  if (null >= 0) {
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
}

// Reads what arrives on fd until `done` says enough, EOF, or the deadline.
std::string ReadUntil(int fd, SteadyClock::time_point deadline,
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
ToolRun RunTool(const std::vector<std::string>& args, const std::string& display) {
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
std::optional<std::string> FindWindow(const std::string& display, const std::string& name) {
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

Size WindowSize(const std::string& display, const std::string& window) {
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
Size WaitForSize(const std::string& display, const std::string& window, Size wanted) {
  const auto deadline = SteadyClock::now() + kWaitLimit;
  Size size = WindowSize(display, window);
  while (!(size == wanted) && SteadyClock::now() < deadline) {
    std::this_thread::sleep_for(100ms);
    size = WindowSize(display, window);
  }
  return size;
}

// A real left click through the X server at window pixel (x, y).
void ClickThroughX(const std::string& display, const std::string& window, int x, int y) {
  ASSERT_EQ(RunTool({"xdotool", "mousemove", "--sync", "--window", window, std::to_string(x),
                     std::to_string(y), "click", "1"},
                    display)
                .exitCode,
            0);
}

Point Centre(const Rect& r) { return {r.left + r.Width() / 2, r.top + r.Height() / 2}; }

// Where the demo's buttons are on the 640 x 480 screen, asked of the same windows headless.
struct DemoLayout {
  Point open, quit;
  Rect quitRect;
};
DemoLayout LayoutOfDemo() {
  Desktop desktop;
  Window& main = desktop.Open(std::make_unique<MainDemoWindow>(desktop, -1));
  desktop.Update();
  DemoLayout layout{};
  layout.open = Centre(desktop.ButtonOnScreen(kOpenButton).value());
  desktop.Open(std::make_unique<ChildWindow>(desktop, &main, -1));
  desktop.Update();
  layout.quitRect = desktop.ButtonOnScreen(kQuitButton).value();
  layout.quit = Centre(layout.quitRect);
  return layout;
}

class SdlOnXvfbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool"}) {
      if (!OnPath(tool)) {
        GTEST_SKIP() << "\n\n*** " << tool << " IS NOT INSTALLED: THE SDL2 WINDOW IS NOT TESTED."
                     << " Run scripts/deps (it installs xvfb and xdotool). ***\n";
      }
    }
    xvfb_ = Xvfb::Start(kScreenForScaleTwo[0], kScreenForScaleTwo[1]);
    ASSERT_NE(xvfb_, nullptr) << "Xvfb did not start";
  }

  // Runs the demo program on the SDL2 backend in a child process; its commands come back
  // through a pipe.
  // Each present writes one byte on a second pipe. With a settings file, the program's
  // messages go to `errFile`.
  void StartDemo(const std::filesystem::path& settings = {},
                 const std::filesystem::path& errFile = {}) {
    int fds[2];
    int presents[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::pipe(presents), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      ::close(presents[0]);
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      ::setenv("DISPLAY", xvfb_->display().c_str(), 1);
      ::setenv("SDL_VIDEODRIVER", "x11", 1);
      int code = 0;
      {
        Desktop desktop;
        desktop.Open(std::make_unique<MainDemoWindow>(desktop, fds[1]));
        SdlOptions options;
        options.appName = "Lumora";
        options.onPresent = [fd = presents[1]](Rect) {
          [[maybe_unused]] const ssize_t written = ::write(fd, "p", 1);
        };
        options.settingsFile = settings;
        std::ofstream err(errFile.empty() ? std::filesystem::path("/dev/null") : errFile);
        err << std::unitbuf;  // read by the test while the program runs
        code = RunSdl(desktop, options, err);
      }
      ::_exit(code);
    }
    ::close(fds[1]);
    ::close(presents[1]);
    reportFd_ = fds[0];
    presentFd_ = presents[0];
    demo_ = std::make_unique<ChildProcess>(pid);
  }

  // Presents since the last call, read after a pause in which the program settles.
  int PresentsSince() {
    std::this_thread::sleep_for(300ms);
    const std::string text =
        ReadUntil(presentFd_, SteadyClock::now() + 200ms, [](const std::string&) { return false; });
    return static_cast<int>(text.size());
  }

  void TearDown() override {
    demo_.reset();  // before the X server it draws on
    xvfb_.reset();
    if (reportFd_ >= 0) ::close(reportFd_);
    if (presentFd_ >= 0) ::close(presentFd_);
  }

  std::string Commands() {
    return ReadUntil(reportFd_, SteadyClock::now() + 5s, [](const std::string&) { return false; });
  }

  std::unique_ptr<Xvfb> xvfb_;
  std::unique_ptr<ChildProcess> demo_;
  int reportFd_ = -1;
  int presentFd_ = -1;
};

TEST_F(SdlOnXvfbTest, RealClicksAtTwoScalesReachTheButtonsAndEndTheProgram) {
  const DemoLayout layout = LayoutOfDemo();
  StartDemo();
  const std::string& display = xvfb_->display();

  // The window is titled with the active window's caption, at the largest scale that fits.
  const std::optional<std::string> window = FindWindow(display, kMainCaption);
  ASSERT_TRUE(window.has_value()) << "no window titled " << kMainCaption;
  const Size atTwo = WaitForSize(display, *window, {2 * kScreenWidth, 2 * kScreenHeight});
  ASSERT_EQ(atTwo, (Size{2 * kScreenWidth, 2 * kScreenHeight}));

  // A click at scale 2 lands on the framebuffer pixel under it: the Open button.
  ClickThroughX(display, *window, 2 * layout.open.x, 2 * layout.open.y);
  ASSERT_TRUE(FindWindow(display, kChildCaption).has_value())
      << "the title did not follow the child window the click opened";

  // Ctrl+Minus steps down to 1.5, then to 1.
  ASSERT_EQ(RunTool({"xdotool", "key", "--clearmodifiers", "ctrl+minus"}, display).exitCode, 0);
  ASSERT_EQ(WaitForSize(display, *window, {960, 720}), (Size{960, 720}));
  ASSERT_EQ(RunTool({"xdotool", "key", "--clearmodifiers", "ctrl+minus"}, display).exitCode, 0);
  ASSERT_EQ(WaitForSize(display, *window, {kScreenWidth, kScreenHeight}),
            (Size{kScreenWidth, kScreenHeight}));
  // Ctrl+Plus goes back up to 1.5, where the Quit button's top left pixel is hit exactly.
  ASSERT_EQ(RunTool({"xdotool", "key", "--clearmodifiers", "ctrl+plus"}, display).exitCode, 0);
  ASSERT_EQ(WaitForSize(display, *window, {960, 720}), (Size{960, 720}));
  const Rect quitRect = layout.quitRect;
  const Rect corner = screen_scale::WindowPixelsOf(screen_scale::PictureIn({960, 720}),
                                                   {quitRect.left, quitRect.top});

  // The child's Quit button closes the main window, which ends the program.
  ClickThroughX(display, *window, corner.left, corner.top);
  const std::optional<int> exitCode = demo_->Wait(kWaitLimit);
  ASSERT_TRUE(exitCode.has_value()) << "the program did not end after Quit";
  EXPECT_EQ(*exitCode, kSdlExitOk);
  EXPECT_EQ(Commands(), std::to_string(kOpenButton) + " " + std::to_string(kQuitButton) + " ");
}

TEST_F(SdlOnXvfbTest, ClickOutsideTheButtonDoesNothing) {
  const DemoLayout layout = LayoutOfDemo();
  StartDemo();
  const std::string& display = xvfb_->display();
  const std::optional<std::string> window = FindWindow(display, kMainCaption);
  ASSERT_TRUE(window.has_value());
  ASSERT_EQ(WaitForSize(display, *window, {2 * kScreenWidth, 2 * kScreenHeight}),
            (Size{2 * kScreenWidth, 2 * kScreenHeight}));
  // Where the button would be if the mouse were not mapped back through the scale.
  ClickThroughX(display, *window, layout.open.x, layout.open.y);
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(demo_->Running());
  EXPECT_FALSE(FindWindow(display, kMainCaption).value_or("").empty());
  demo_.reset();
  EXPECT_EQ(Commands(), "");
}

TEST_F(SdlOnXvfbTest, KeysThroughXMoveTheFocusAndPressAButton) {
  StartDemo();
  const std::string& display = xvfb_->display();
  const std::optional<std::string> window = FindWindow(display, kMainCaption);
  ASSERT_TRUE(window.has_value());
  // The pointer over the window gives it the keyboard on a display without a window manager.
  ASSERT_EQ(
      RunTool({"xdotool", "mousemove", "--sync", "--window", *window, "5", "5"}, display).exitCode,
      0);
  ASSERT_EQ(RunTool({"xdotool", "key", "--clearmodifiers", "Tab", "Return"}, display).exitCode, 0);
  EXPECT_TRUE(FindWindow(display, kChildCaption).has_value())
      << "Tab and Enter did not press the Open button";
  demo_.reset();
  EXPECT_EQ(Commands(), std::to_string(kOpenButton) + " ");
}

TEST_F(SdlOnXvfbTest, PresentsOnlyWhenPixelsChange) {
  const DemoLayout layout = LayoutOfDemo();
  StartDemo();
  const std::string& display = xvfb_->display();
  const std::optional<std::string> window = FindWindow(display, kMainCaption);
  ASSERT_TRUE(window.has_value());
  ASSERT_EQ(WaitForSize(display, *window, {2 * kScreenWidth, 2 * kScreenHeight}),
            (Size{2 * kScreenWidth, 2 * kScreenHeight}));
  EXPECT_GE(PresentsSince(), 1) << "the first frame";

  // Pointer moves over the client area, a key that does nothing, and an idle second.
  for (int step = 0; step < 20; ++step) {
    ASSERT_EQ(RunTool({"xdotool", "mousemove", "--sync", "--window", *window,
                       std::to_string(700 + 10 * step), std::to_string(600 + 5 * step)},
                      display)
                  .exitCode,
              0);
  }
  ASSERT_EQ(RunTool({"xdotool", "key", "--clearmodifiers", "F5"}, display).exitCode, 0);
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(PresentsSince(), 0) << "moves, a dead key and idling presented something";

  // A click that opens a window presents it; moving on over the new window does not.
  ClickThroughX(display, *window, 2 * layout.open.x, 2 * layout.open.y);
  ASSERT_TRUE(FindWindow(display, kChildCaption).has_value());
  const int afterClick = PresentsSince();
  EXPECT_GE(afterClick, 1);
  EXPECT_LE(afterClick, 3) << "press, release and the new window's paint at most";
  ASSERT_EQ(RunTool({"xdotool", "mousemove", "--sync", "--window", *window, "30", "900"}, display)
                .exitCode,
            0);
  EXPECT_EQ(PresentsSince(), 0);
}

// A folder of the test's own, removed with it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumora-sdl-XXXXXX").string();
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    path_ = pattern;
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(SdlOnXvfbTest, ScaleIsRememberedAndABrokenSettingsFileIsRewritten) {
  TempDir dir;
  const std::filesystem::path settings = dir.path() / "lumora" / "lumora.ini";
  const std::filesystem::path err = dir.path() / "err.txt";
  std::filesystem::create_directories(settings.parent_path());
  std::ofstream(settings) << "[window]\nscale=huge\n";
  StartDemo(settings, err);
  const std::string& display = xvfb_->display();
  std::optional<std::string> window = FindWindow(display, kMainCaption);
  ASSERT_TRUE(window.has_value());
  // Broken: the first start's pick, one line on stderr, and a good file in its place.
  ASSERT_EQ(WaitForSize(display, *window, {1280, 960}), (Size{1280, 960}));
  std::this_thread::sleep_for(300ms);
  const std::string message = FileText(err);
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  EXPECT_NE(message.find(settings.string()), std::string::npos) << message;
  const Result<WindowSettings> rewritten = LoadWindowSettings(settings);
  ASSERT_TRUE(rewritten.ok()) << FileText(settings);
  EXPECT_EQ(rewritten->scale, 2.0);

  // Ctrl+Minus to 1.5; the next start opens at 1.5 where this one was left.
  ASSERT_EQ(RunTool({"xdotool", "mousemove", "--sync", "--window", *window, "300", "300"}, display)
                .exitCode,
            0);
  ASSERT_EQ(RunTool({"xdotool", "key", "--clearmodifiers", "ctrl+minus"}, display).exitCode, 0);
  ASSERT_EQ(WaitForSize(display, *window, {960, 720}), (Size{960, 720}));
  demo_.reset();
  const Result<WindowSettings> kept = LoadWindowSettings(settings);
  ASSERT_TRUE(kept.ok());
  EXPECT_EQ(kept->scale, 1.5);
  ASSERT_TRUE(kept->x.has_value() && kept->y.has_value());

  StartDemo(settings, err);
  window = FindWindow(display, kMainCaption);
  ASSERT_TRUE(window.has_value());
  EXPECT_EQ(WaitForSize(display, *window, {960, 720}), (Size{960, 720}));
}

TEST_F(SdlOnXvfbTest, AResizedWindowKeepsFourByThreeAndClicksStillLand) {
  const DemoLayout layout = LayoutOfDemo();
  StartDemo();
  const std::string& display = xvfb_->display();
  const std::optional<std::string> window = FindWindow(display, kMainCaption);
  ASSERT_TRUE(window.has_value());
  ASSERT_EQ(RunTool({"xdotool", "windowsize", "--sync", *window, "1000", "1000"}, display).exitCode,
            0);
  ASSERT_EQ(WaitForSize(display, *window, {1000, 1000}), (Size{1000, 1000}));
  std::this_thread::sleep_for(300ms);
  // The picture is 1000 x 750 between bars of 125 pixels: the Open button's top left pixel.
  const Rect picture = screen_scale::PictureIn({1000, 1000});
  ASSERT_EQ(picture, (Rect{0, 125, 1000, 875}));
  const Rect open = screen_scale::WindowPixelsOf(picture, layout.open);
  ClickThroughX(display, *window, open.left, open.top);
  EXPECT_TRUE(FindWindow(display, kChildCaption).has_value());
  demo_.reset();
  EXPECT_EQ(Commands(), std::to_string(kOpenButton) + " ");
}

// CPU seconds a process has used so far, from /proc.
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Fields after the command name, which is in parentheses and may hold blanks.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::vector<std::string> values{std::istream_iterator<std::string>(fields), {}};
  if (values.size() < 13) return -1;
  const double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
  return (std::stod(values[11]) + std::stod(values[12])) / ticks;  // utime + stime
}

TEST_F(SdlOnXvfbTest, IdleWindowSleeps) {
  StartDemo();
  ASSERT_TRUE(FindWindow(xvfb_->display(), kMainCaption).has_value());
  std::this_thread::sleep_for(500ms);  // let the first paint settle
  const double before = CpuSeconds(demo_->pid());
  ASSERT_GE(before, 0);
  std::this_thread::sleep_for(4s);
  // A loop that polled would burn most of the four seconds; one that waits burns none.
  EXPECT_LT(CpuSeconds(demo_->pid()) - before, 0.5);
}

// Restores an environment variable when the test ends.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SdlNoDisplayTest, WithoutADisplayItSaysSoAndReturnsOne) {
  // x11 named, so SDL cannot fall back on another video driver that needs no display.
  ScopedEnv driver("SDL_VIDEODRIVER", "x11");
  ScopedEnv display("DISPLAY", nullptr);
  Desktop desktop;
  desktop.Open(std::make_unique<MainDemoWindow>(desktop, -1));
  std::ostringstream err;
  EXPECT_EQ(RunSdl(desktop, "lumora", err), kSdlExitNoDisplay);
  EXPECT_NE(err.str().find("Lumora needs a graphical display"), std::string::npos) << err.str();
  EXPECT_FALSE(desktop.Finished());
}

}  // namespace
}  // namespace lumora
