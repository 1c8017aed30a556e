// The lumora program's own window under a real window manager (openbox in Xvfb): one title
// bar (ours) with the icon, a caption that moves the window, the control box and the minimise
// box, and a second start that brings the running window to the front.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/bitmap.h"
#include "tests/support/x_display.h"

namespace lumora {
namespace {

using namespace lumora::testing;

constexpr int kScreen[2] = {1400, 1000};  // the first start picks scale 2 here
constexpr int kScale = 2;
constexpr const char* kTitle = "Lumora 'Vantle 5' Lottery Analyzer";

class TempHome {
 public:
  TempHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumora-wm-XXXXXX").string();
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    path_ = pattern;
  }
  ~TempHome() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct Position {
  int x = 0, y = 0;
};

Position WindowPosition(const std::string& display, const std::string& window) {
  const ToolRun run = RunTool({"xdotool", "getwindowgeometry", "--shell", window}, display);
  Position at;
  std::istringstream lines(run.out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("X=", 0) == 0) at.x = std::stoi(line.substr(2));
    if (line.rfind("Y=", 0) == 0) at.y = std::stoi(line.substr(2));
  }
  return at;
}

std::string Property(const std::string& display, const std::string& window, const char* name) {
  return RunTool({"xprop", "-id", window, name}, display).out;
}

// The window's id as xdotool and xprop print it: decimal.
std::string ActiveWindow(const std::string& display) {
  const ToolRun run = RunTool({"xdotool", "getactivewindow"}, display);
  return run.out.substr(0, run.out.find('\n'));
}

class LumoraUnderOpenboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "openbox", "xprop"}) {
      if (!OnPath(tool)) {
        GTEST_SKIP() << "\n\n*** " << tool << " IS NOT INSTALLED: THE WINDOW UNDER A WINDOW "
                     << "MANAGER IS NOT TESTED. Run scripts/deps. ***\n";
      }
    }
    xvfb_ = Xvfb::Start(kScreen[0], kScreen[1]);
    ASSERT_NE(xvfb_, nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      QuietStandardStreams();
      ::setenv("DISPLAY", xvfb_->display().c_str(), 1);
      ::setenv("HOME", home_.path().c_str(), 1);
      ExecOrDie({"openbox", "--sm-disable"});
    }
    openbox_ = std::make_unique<ChildProcess>(pid);
    // Openbox is managing once it has named itself on the root window.
    const auto deadline = SteadyClock::now() + kWaitLimit;
    while (
        RunTool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, display()).out.find("window id") ==
        std::string::npos) {
      ASSERT_LT(SteadyClock::now(), deadline) << "openbox did not start";
      std::this_thread::sleep_for(100ms);
    }
  }

  void TearDown() override {
    programs_.clear();
    openbox_.reset();
    xvfb_.reset();
  }

  const std::string& display() const { return xvfb_->display(); }

  // Starts lumora with its history and settings under `home`; returns its process.
  ChildProcess& StartLumora(const std::filesystem::path& home) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      QuietStandardStreams();
      ::setenv("DISPLAY", display().c_str(), 1);
      // As a user starts it: the display check finds X11 itself.
      ::unsetenv("SDL_VIDEODRIVER");
      ::unsetenv("WAYLAND_DISPLAY");
      ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
      ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
      ExecOrDie({LUMORA_PROGRAM_PATH});
    }
    programs_.push_back(std::make_unique<ChildProcess>(pid));
    return *programs_.back();
  }

  // The visible window of process `pid`, once mapped.
  std::optional<std::string> WindowOf(pid_t pid) {
    const auto deadline = SteadyClock::now() + kWaitLimit;
    while (SteadyClock::now() < deadline) {
      const ToolRun run = RunTool({"xdotool", "search", "--all", "--onlyvisible", "--pid",
                                   std::to_string(pid), "--name", "Lumora"},
                                  display());
      if (run.exitCode == 0 && !run.out.empty()) return run.out.substr(0, run.out.find('\n'));
      std::this_thread::sleep_for(100ms);
    }
    return std::nullopt;
  }

  // Waits until `window` is the one the window manager calls active.
  bool BecomesActive(const std::string& window) {
    const auto deadline = SteadyClock::now() + kWaitLimit;
    while (SteadyClock::now() < deadline) {
      if (ActiveWindow(display()) == window) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  void Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    ASSERT_EQ(RunTool(args, display()).exitCode, 0);
  }

  TempHome home_;
  std::unique_ptr<Xvfb> xvfb_;
  std::unique_ptr<ChildProcess> openbox_;
  std::vector<std::unique_ptr<ChildProcess>> programs_;
};

// Window pixel (x, y) of screen pixel (x, y) of the 640 x 480 picture at the first scale.
std::string At(int screenPixel) { return std::to_string(screenPixel * kScale + 1); }

TEST_F(LumoraUnderOpenboxTest, OneTitleBarOursWithTheIcon) {
  ChildProcess& lumora = StartLumora(home_.path());
  const std::optional<std::string> window = WindowOf(lumora.pid());
  ASSERT_TRUE(window.has_value());
  // No decoration of the window manager: its frame adds nothing around our window.
  std::string extents = Property(display(), *window, "_NET_FRAME_EXTENTS");
  const auto deadline = SteadyClock::now() + kWaitLimit;
  while (extents.find("= ") == std::string::npos && SteadyClock::now() < deadline) {
    std::this_thread::sleep_for(100ms);
    extents = Property(display(), *window, "_NET_FRAME_EXTENTS");
  }
  EXPECT_NE(extents.find("= 0, 0, 0, 0"), std::string::npos) << extents;

  // The icon "LU", 32 x 32, pixel for pixel (opaque ARGB).
  const std::string icon =
      RunTool({"xprop", "-id", *window, "-f", "_NET_WM_ICON", "32c", " = $0+", "_NET_WM_ICON"},
              display())
          .out;
  ASSERT_NE(icon.find("= 32, 32, "), std::string::npos) << icon.substr(0, 200);
  std::istringstream values(icon.substr(icon.find("= ") + 2));
  std::vector<unsigned long> argb;
  std::string value;
  while (std::getline(values, value, ',')) argb.push_back(std::stoul(value, nullptr, 0));
  ASSERT_EQ(argb.size(), 2u + 32 * 32);
  const Surface& lu = ResourceBitmap("LU").pixels;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      ASSERT_EQ(argb[2 + y * 32 + x], 0xFF000000ul | lu.Row(y)[x]) << x << "," << y;
    }
  }
}

// The screen as a screenshot shows it: `import` writes the root window as a binary PPM.
struct Screenshot {
  int width = 0, height = 0;
  std::string rgb;
  std::array<int, 3> At(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
    return {static_cast<unsigned char>(rgb[at]), static_cast<unsigned char>(rgb[at + 1]),
            static_cast<unsigned char>(rgb[at + 2])};
  }
};

std::optional<Screenshot> TakeScreenshot(const std::string& display) {
  const ToolRun run = RunTool({"import", "-window", "root", "-depth", "8", "ppm:-"}, display);
  std::istringstream in(run.out);
  std::string magic;
  Screenshot shot;
  int maxValue = 0;
  if (!(in >> magic >> shot.width >> shot.height >> maxValue) || magic != "P6" || maxValue != 255) {
    return std::nullopt;
  }
  in.get();
  shot.rgb.assign(std::istreambuf_iterator<char>(in), {});
  if (shot.rgb.size() != static_cast<std::size_t>(shot.width) * shot.height * 3)
    return std::nullopt;
  return shot;
}

TEST_F(LumoraUnderOpenboxTest, AScreenshotShowsOneTitleBar) {
  if (!OnPath("import")) GTEST_SKIP() << "no import (imagemagick)";
  ChildProcess& lumora = StartLumora(home_.path());
  const std::optional<std::string> window = WindowOf(lumora.pid());
  ASSERT_TRUE(window.has_value());
  ASSERT_TRUE(BecomesActive(*window));
  std::this_thread::sleep_for(500ms);
  const Position at = WindowPosition(display(), *window);
  const std::optional<Screenshot> shot = TakeScreenshot(display());
  ASSERT_TRUE(shot.has_value());
  ASSERT_GE(at.y, 0);
  // Our caption bar, active dark blue, fills the window's top rows at scale 2 (screen rows 1..17
  // of the picture); above the window there is only the desktop, no title bar of openbox.
  const int x = at.x + kScale * 30;
  const std::array<int, 3> caption{0, 0, 128};
  for (int row = 1; row < 17; ++row) {
    EXPECT_EQ(shot->At(x, at.y + kScale * row), caption) << "caption row " << row;
  }
  const std::array<int, 3> desktop = shot->At(5, 5);
  for (int y = std::max(0, at.y - 30); y < at.y; ++y) {
    EXPECT_EQ(shot->At(x, y), desktop) << "above the window, y " << y;
  }
}

TEST_F(LumoraUnderOpenboxTest, DraggingOurCaptionMovesTheWindow) {
  ChildProcess& lumora = StartLumora(home_.path());
  const std::optional<std::string> window = WindowOf(lumora.pid());
  ASSERT_TRUE(window.has_value());
  ASSERT_TRUE(BecomesActive(*window));
  const Position before = WindowPosition(display(), *window);
  // Press on the caption text, move in steps, let go.
  Xdotool({"mousemove", "--sync", "--window", *window, At(320), At(8)});
  Xdotool({"mousedown", "1"});
  for (int step = 1; step <= 10; ++step) {
    Xdotool({"mousemove_relative", "--sync", "--", "-6", "4"});
  }
  Xdotool({"mouseup", "1"});
  Position after = WindowPosition(display(), *window);
  const auto deadline = SteadyClock::now() + kWaitLimit;
  while (after.x == before.x && SteadyClock::now() < deadline) {
    std::this_thread::sleep_for(100ms);
    after = WindowPosition(display(), *window);
  }
  EXPECT_NEAR(after.x - before.x, -60, 8);
  EXPECT_NEAR(after.y - before.y, 40, 8);
  EXPECT_FALSE(lumora.Wait(300ms).has_value()) << "a drag must not end or click anything";
}

TEST_F(LumoraUnderOpenboxTest, ControlBoxCloseEndsTheProgram) {
  ChildProcess& lumora = StartLumora(home_.path());
  const std::optional<std::string> window = WindowOf(lumora.pid());
  ASSERT_TRUE(window.has_value());
  ASSERT_TRUE(BecomesActive(*window));
  // Its system menu opens under the control box; Close is its item.
  Xdotool({"mousemove", "--sync", "--window", *window, At(9), At(9), "click", "1"});
  std::this_thread::sleep_for(300ms);
  Xdotool({"key", "Down", "Return"});
  const std::optional<int> code = lumora.Wait(kWaitLimit);
  ASSERT_TRUE(code.has_value()) << "the control box's Close did not end the program";
  EXPECT_EQ(*code, 0);
}

TEST_F(LumoraUnderOpenboxTest, MinimiseBoxMinimisesAndASecondStartBringsItBack) {
  ChildProcess& lumora = StartLumora(home_.path());
  const std::optional<std::string> window = WindowOf(lumora.pid());
  ASSERT_TRUE(window.has_value());
  ASSERT_TRUE(BecomesActive(*window));
  Xdotool({"mousemove", "--sync", "--window", *window, At(630), At(9), "click", "1"});
  const auto deadline = SteadyClock::now() + kWaitLimit;
  while (Property(display(), *window, "WM_STATE").find("Iconic") == std::string::npos) {
    ASSERT_LT(SteadyClock::now(), deadline) << "the minimise box did not minimise";
    std::this_thread::sleep_for(100ms);
  }
  ChildProcess& second = StartLumora(home_.path());
  const std::optional<int> code = second.Wait(kWaitLimit);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 0);
  EXPECT_TRUE(BecomesActive(*window)) << "the second start did not bring the window back";
  EXPECT_NE(Property(display(), *window, "WM_STATE").find("Normal"), std::string::npos);
}

TEST_F(LumoraUnderOpenboxTest, SecondStartRaisesTheRunningWindowAndExitsZero) {
  TempHome other;
  ChildProcess& first = StartLumora(home_.path());
  const std::optional<std::string> firstWindow = WindowOf(first.pid());
  ASSERT_TRUE(firstWindow.has_value());
  // Another Lumora, on a history of its own, comes up over it.
  ChildProcess& cover = StartLumora(other.path());
  const std::optional<std::string> coverWindow = WindowOf(cover.pid());
  ASSERT_TRUE(coverWindow.has_value());
  ASSERT_TRUE(BecomesActive(*coverWindow));

  ChildProcess& second = StartLumora(home_.path());
  const std::optional<int> code = second.Wait(kWaitLimit);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 0);
  EXPECT_TRUE(BecomesActive(*firstWindow)) << "the running window did not come to the front";
  // On top in the window manager's stacking order too.
  const std::string stacking =
      RunTool({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"}, display()).out;
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%lx", std::stoul(*firstWindow));
  EXPECT_EQ(stacking.substr(stacking.rfind(", ") + 2, std::string(hex).size()), hex) << stacking;
  EXPECT_TRUE(first.Running());
}

}  // namespace
}  // namespace lumora
