// The SDL2 window on a real X display: Xvfb started by the test, a real click through the X
// server (xdotool) at two scales, the title following the active window, and no display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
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

#include <SDL.h>

#include "platform/desktop.h"
#include "platform/screen_scale.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/window.h"
#include "platform/window_settings.h"
#include "tests/support/x_display.h"
#include "tests/support/scoped_env.h"

// Xlib below defines KeyPress as one of its event types.
namespace lumora {
using DemoKeyPress = KeyPress;
}  // namespace lumora

// Last: Xlib's macros (Status, None, Bool) would rename what the headers above declare.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace lumora {
namespace {

using namespace std::chrono_literals;
using namespace lumora::testing;
constexpr int kScreenForScaleTwo[2] = {1400, 1000};  // fits 2 x 640 x 480, not 3 x

constexpr int kOpenButton = 1000;
constexpr int kQuitButton = 1013;
constexpr int kDigitReport = 5000;
constexpr int kTimerReport = 9999;
constexpr int kTimerMs = 300;
constexpr const char* kMainCaption = "Lumora SDL Demo";
constexpr const char* kChildCaption = "Lumora SDL Child";
constexpr const char* kDemoCopyText = "number\ttimes drawn\n7\t39\n";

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
  // A digit reports itself and sets a timer that reports when it is due.
  bool OnKey(const DemoKeyPress& key) override {
    if (key.key != Key::Digit) return false;
    Report(reportFd_, kDigitReport + (key.letter - '0'));
    SetTimer(kTimerMs);
    return true;
  }
  void OnTimer() override { Report(reportFd_, kTimerReport); }
  std::optional<std::string> CopyText() const override { return kDemoCopyText; }
  void OnDropFile(const std::string& path) override {
    if (reportFd_ < 0) return;
    const std::string text = "drop:" + path + " ";
    [[maybe_unused]] const ssize_t written = ::write(reportFd_, text.data(), text.size());
  }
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

TEST_F(SdlOnXvfbTest, ATimerFiresWhileTheLoopSleeps) {
  StartDemo();
  const std::string& display = xvfb_->display();
  const std::optional<std::string> window = FindWindow(display, kMainCaption);
  ASSERT_TRUE(window.has_value());
  ASSERT_EQ(
      RunTool({"xdotool", "mousemove", "--sync", "--window", *window, "5", "5"}, display).exitCode,
      0);
  ASSERT_EQ(RunTool({"xdotool", "key", "7"}, display).exitCode, 0);
  const std::string reports =
      ReadUntil(reportFd_, SteadyClock::now() + kWaitLimit,
                [](const std::string& t) { return t.find("9999") != std::string::npos; });
  EXPECT_EQ(reports, std::to_string(kDigitReport + 7) + " " + std::to_string(kTimerReport) + " ");
}

TEST_F(SdlOnXvfbTest, FirstStartPicksTheLargestStepAndCtrlZeroTheLargestWholeScale) {
  // 1366 x 768: 1.5 fits (960 x 720), 2 does not; the largest whole scale is 1.
  xvfb_ = Xvfb::Start(1366, 768);
  ASSERT_NE(xvfb_, nullptr);
  StartDemo();
  const std::string& display = xvfb_->display();
  const std::optional<std::string> window = FindWindow(display, kMainCaption);
  ASSERT_TRUE(window.has_value());
  ASSERT_EQ(WaitForSize(display, *window, {960, 720}), (Size{960, 720}));
  ASSERT_EQ(
      RunTool({"xdotool", "mousemove", "--sync", "--window", *window, "300", "300"}, display)
          .exitCode,
      0);
  ASSERT_EQ(RunTool({"xdotool", "key", "--clearmodifiers", "ctrl+plus"}, display).exitCode, 0);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(WindowSize(display, *window), (Size{960, 720})) << "a step that does not fit";
  ASSERT_EQ(RunTool({"xdotool", "key", "--clearmodifiers", "ctrl+0"}, display).exitCode, 0);
  EXPECT_EQ(WaitForSize(display, *window, {640, 480}), (Size{640, 480}));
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

// What another X client finds on the clipboard, asked through SDL in this process while the
// demo, which owns the selection, runs; empty when nothing came within the limit.
std::string ClipboardThroughX(const std::string& display, const std::string& expected) {
  const std::string previous = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
  ::setenv("DISPLAY", display.c_str(), 1);
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  std::string text;
  if (SDL_Init(SDL_INIT_VIDEO) == 0) {
    const auto deadline = SteadyClock::now() + kWaitLimit;
    while (text != expected && SteadyClock::now() < deadline) {
      if (char* got = SDL_GetClipboardText()) {
        text = got;
        SDL_free(got);
      }
      if (text != expected) std::this_thread::sleep_for(100ms);
    }
    SDL_Quit();
  }
  ::setenv("DISPLAY", previous.c_str(), 1);
  return text;
}

TEST_F(SdlOnXvfbTest, CtrlCPutsTheWindowsCopyTextOnTheClipboard) {
  StartDemo();
  const std::string& display = xvfb_->display();
  const std::optional<std::string> window = FindWindow(display, kMainCaption);
  ASSERT_TRUE(window.has_value());
  ASSERT_EQ(
      RunTool({"xdotool", "mousemove", "--sync", "--window", *window, "5", "5"}, display).exitCode,
      0);
  ASSERT_EQ(RunTool({"xdotool", "key", "--clearmodifiers", "ctrl+c"}, display).exitCode, 0);
  EXPECT_EQ(ClipboardThroughX(display, kDemoCopyText), kDemoCopyText);
  // Ctrl+C is a copy, not the letter c: no command reached the window.
  demo_.reset();
  EXPECT_EQ(Commands(), "");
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

// A file dragged from a file manager and dropped on `window` (decimal X id), through the X
// server's drag-and-drop protocol (XDND version 5) with this process as the drag source, which
// hands over `uri` as text/uri-list. False when the window did not take the drop in time.
bool DropThroughX(const std::string& display, const std::string& window, const std::string& uri) {
  ::Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  const ::Window target = std::stoul(window);
  const ::Window root = DefaultRootWindow(x);
  const ::Window source = XCreateSimpleWindow(x, root, 0, 0, 1, 1, 0, 0, 0);
  const auto atom = [&](const char* name) { return XInternAtom(x, name, False); };
  const Atom selection = atom("XdndSelection");
  const Atom uriList = atom("text/uri-list");
  XSetSelectionOwner(x, selection, source, CurrentTime);
  const auto send = [&](const char* type, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = x;
    event.xclient.window = target;
    event.xclient.message_type = atom(type);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(source);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(x, target, False, NoEventMask, &event);
    XFlush(x);
  };
  // Waits for the client message `type` to the source, answering the target's request for the
  // dropped data on the way.
  const auto await = [&](const char* type) {
    const Atom wanted = atom(type);
    const auto deadline = SteadyClock::now() + kWaitLimit;
    while (SteadyClock::now() < deadline) {
      while (XPending(x) > 0) {
        XEvent event{};
        XNextEvent(x, &event);
        if (event.type == ClientMessage && event.xclient.message_type == wanted) return true;
        if (event.type != SelectionRequest) continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.display = x;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        reply.xselection.property = None;
        if (request.target == uriList) {
          XChangeProperty(x, request.requestor, request.property, uriList, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(uri.data()),
                          static_cast<int>(uri.size()));
          reply.xselection.property = request.property;
        }
        XSendEvent(x, request.requestor, False, NoEventMask, &reply);
        XFlush(x);
      }
      std::this_thread::sleep_for(10ms);
    }
    return false;
  };

  int rootX = 0, rootY = 0;
  ::Window child = 0;
  XTranslateCoordinates(x, target, root, 100, 100, &rootX, &rootY, &child);
  send("XdndEnter", 5L << 24, static_cast<long>(uriList), None, None);
  send("XdndPosition", 0, (static_cast<long>(rootX) << 16) | rootY, CurrentTime,
       static_cast<long>(atom("XdndActionCopy")));
  bool dropped = await("XdndStatus");
  if (dropped) {
    send("XdndDrop", 0, CurrentTime, 0, 0);
    dropped = await("XdndFinished");
  }
  XDestroyWindow(x, source);
  XCloseDisplay(x);
  return dropped;
}

TEST_F(SdlOnXvfbTest, FileDroppedThroughXReachesTheTopWindow) {
  StartDemo();
  const std::string& display = xvfb_->display();
  const std::optional<std::string> window = FindWindow(display, kMainCaption);
  ASSERT_TRUE(window.has_value());
  ASSERT_TRUE(DropThroughX(display, *window, "file:///tmp/Lotto%20results.csv\r\n"));
  const std::string expected = "drop:/tmp/Lotto results.csv ";
  EXPECT_EQ(ReadUntil(reportFd_, SteadyClock::now() + kWaitLimit,
                      [&](const std::string& text) { return text == expected; }),
            expected);
}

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
