// The settings file: a round trip, the tolerant reading of what a user or an older version
// may leave there, and a broken file reported and replaced.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/window_settings.h"
#include "tests/support/scoped_env.h"

namespace lumora {
namespace {

// Gives each test a fresh folder. The settings file lies in a subfolder that is not created here,
// so saving has to create it.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lumora-settings-XXXXXX").string();
    // mkdtemp() replaces the X's in place, hence the writable buffer, and pattern then holds the
    // real path.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "lumora" / "lumora.ini";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(const std::string& text) {
    std::filesystem::create_directories(file_.parent_path());
    std::ofstream(file_) << text;
  }
  std::filesystem::path dir_, file_;
};

TEST_F(SettingsFileTest, RoundTripKeepsScaleAndPosition) {
  // The scales have exact binary values (1.734375 is 111/64), so comparing with == is sound. Each
  // save after the first replaces an existing file.
  for (const WindowSettings& s : {WindowSettings{1.5, 120, -30}, WindowSettings{2.0, 0, 0},
                                  WindowSettings{1.734375, 5000, 7}}) {
    ASSERT_TRUE(SaveWindowSettings(file_, s).ok());
    const Result<WindowSettings> read = LoadWindowSettings(file_);
    ASSERT_TRUE(read.ok()) << read.message();
    EXPECT_EQ(*read, s);
  }
  EXPECT_FALSE(std::filesystem::exists(file_.string() + ".new"));
}

TEST_F(SettingsFileTest, MissingFileIsEmptySettings) {
  // Nothing was written, as on a first start: that is a success with no value set, not an error.
  const Result<WindowSettings> read = LoadWindowSettings(file_);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(*read, WindowSettings{});
}

TEST(WindowSettingsTest, ReadsWhatAPersonMightWrite) {
  // The scale of 9 belongs to another section and is ignored, as is the unknown key. Blanks and
  // carriage returns are trimmed, and the absent y stays empty.
  const Result<WindowSettings> read = ParseWindowSettings(
      "; mine\r\n[other]\nscale=9\n\n[ window ]\r\n  scale = 2.5 \r\nx=10\nlater=yes\n");
  ASSERT_TRUE(read.ok()) << read.message();
  EXPECT_EQ(*read, (WindowSettings{2.5, 10, std::nullopt}));
}

TEST(WindowSettingsTest, RefusesWhatItCannotTrust) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Comparisons with nan are false, so a plain "below the minimum" check would let it through. The
  // last literal writes E as \x45 because a bare E would be read as one more digit of \x7f.
  for (const Case& c :
       {Case{"[window]\nscale=big\n", "line 2: scale must be"},
        Case{"[window]\nscale=0.5\n", "line 2: scale must be"},
        Case{"[window]\nscale=nan\n", "line 2: scale must be"},
        Case{"[window]\nx=1.5\n", "line 2: x must be"}, Case{"[window\n", "line 1: a section name"},
        Case{"\x7f\x45LF garbage\n", "line 1: no key"}}) {
    const Result<WindowSettings> read = ParseWindowSettings(c.text);
    ASSERT_FALSE(read.ok()) << c.text;
    EXPECT_NE(read.message().find(c.message), std::string::npos) << read.message();
  }
}

TEST_F(SettingsFileTest, BrokenFileNamesItselfAndSaysItIsRewritten) {
  Write("[window]\nscale=\x01\x02\n");
  const Result<WindowSettings> read = LoadWindowSettings(file_);
  ASSERT_FALSE(read.ok());
  EXPECT_NE(read.message().find(file_.string()), std::string::npos);
  EXPECT_NE(read.message().find("written afresh"), std::string::npos);
  // The file has to go first, as a folder cannot be created under a name already taken.
  std::filesystem::remove(file_);
  std::filesystem::create_directory(file_);  // a folder where the file should be
  EXPECT_FALSE(LoadWindowSettings(file_).ok());
}

TEST(WindowSettingsTest, DefaultFileFollowsXdgConfigHome) {
  const ScopedEnv config("XDG_CONFIG_HOME", "/tmp/cfg");
  EXPECT_EQ(DefaultSettingsFile(), "/tmp/cfg/lumora/lumora.ini");
  // Not absolute: ignored, as the XDG base directory rules say.
  ::setenv("XDG_CONFIG_HOME", "relative", 1);
  const char* home = std::getenv("HOME");
  // HOME may be unset in a bare environment; the fallback path is then unknown here and goes
  // unchecked.
  if (home != nullptr) {
    EXPECT_EQ(DefaultSettingsFile(), std::filesystem::path(home) / ".config/lumora/lumora.ini");
  }
}

}  // namespace
}  // namespace lumora
