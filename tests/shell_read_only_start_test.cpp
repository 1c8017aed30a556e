// The program started on storage it cannot write (a real tmpfs, mounted where the test may):
// it starts read-only and says why, the single-instance rule holds through the lock in
// $XDG_RUNTIME_DIR, and a save shows the "Draw Not Saved" dialog saying the history is
// read-only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <variant>

#include "history/history_store.h"
#include "platform/headless/headless_driver.h"
#include "shell/program.h"
#include "tests/support/scratch_mount.h"
#include "tests/support/scoped_env.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using testing::ScratchMount;

constexpr std::size_t kMountBytes = 512 * 1024;
constexpr int kOpenDataEntry = 1006;
constexpr int kEnterData = 1020;
constexpr int kSave = 1000;

// The centre of number n's cell on the data-entry grid.
void ClickNumber(HeadlessDriver& driver, int n) {
  const int c = (n - 1) / 7, r = (n - 1) % 7;
  ASSERT_TRUE(driver.ClientClick(41 * c + 92, 39 * r + 158).ok());
}

class ReadOnlyStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    std::optional<ScratchMount> made = ScratchMount::Make(kMountBytes, why);
    if (!made) GTEST_SKIP() << "no tmpfs can be mounted here (" << why << ")";
    mount_.emplace(std::move(*made));
    char pattern[] = "/tmp/lumora-runtime-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    runtime_ = pattern;
    runtimeEnv_.emplace("XDG_RUNTIME_DIR", runtime_.c_str());
    dir_ = mount_->path() / "data";
    // The history as an earlier run left it.
    ASSERT_TRUE(HistoryStore::Open(dir_).ok());
  }
  void TearDown() override {
    if (!mount_) return;
    runtimeEnv_.reset();
    fs::remove_all(runtime_);
  }

  // Starts the program, opens the data entry on the next draw and saves five numbers; returns
  // the dialog's reason.
  std::string SaveAndReadTheDialog(Program& program) {
    HeadlessDriver driver(program.desktop());
    EXPECT_TRUE(driver.PressButton(kOpenDataEntry).ok());
    EXPECT_TRUE(driver.PressButton(kEnterData).ok());
    for (int n : {3, 11, 17, 25, 33}) ClickNumber(driver, n);
    EXPECT_TRUE(driver.PressButton(kSave).ok());
    const std::optional<DialogView> dialog = program.desktop().OpenDialog();
    if (!dialog) {
      ADD_FAILURE() << "no dialog";
      return "";
    }
    EXPECT_EQ(dialog->caption, "Draw Not Saved");
    EXPECT_EQ(program.app().DrawCount(), 1053);
    return dialog->texts.size() > 1 ? dialog->texts[1] : "";
  }

  std::optional<ScratchMount> mount_;
  fs::path runtime_;
  std::optional<ScopedEnv> runtimeEnv_;
  fs::path dir_;
};

TEST_F(ReadOnlyStartTest, ReadOnlyStorageStartsReadOnlyAndRefusesSaves) {
  ASSERT_TRUE(mount_->RemountReadOnly());
  auto started = Program::Start({dir_, [] { return TimeOfDay{12, 0, 0, 0}; }});
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Program>>(started))
      << std::get<StartError>(started).message;
  Program& program = *std::get<std::unique_ptr<Program>>(started);
  EXPECT_NE(program.StartNotice().find("is open read-only, because it is on read-only storage"),
            std::string::npos)
      << program.StartNotice();

  // A second start finds the lock that the first took in the runtime folder.
  auto second = Program::Start({dir_, [] { return TimeOfDay{12, 0, 0, 0}; }});
  ASSERT_TRUE(std::holds_alternative<StartError>(second));
  EXPECT_EQ(std::get<StartError>(second).failure, StartFailure::DataInUse);

  const std::string reason = SaveAndReadTheDialog(program);
  EXPECT_NE(reason.find("the history is read-only, because it is on read-only storage"),
            std::string::npos)
      << reason;
  ASSERT_TRUE(mount_->RemountWritable());
}

TEST_F(ReadOnlyStartTest, FullDiskStartsReadOnlyAndSaysSo) {
  mount_->FillUp();
  auto started = Program::Start({dir_, [] { return TimeOfDay{12, 0, 0, 0}; }});
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Program>>(started))
      << std::get<StartError>(started).message;
  Program& program = *std::get<std::unique_ptr<Program>>(started);
  EXPECT_NE(program.StartNotice().find("because the disk was full when Lumora started"),
            std::string::npos)
      << program.StartNotice();
  const std::string reason = SaveAndReadTheDialog(program);
  EXPECT_NE(reason.find("the history is read-only, because the disk was full"), std::string::npos)
      << reason;
}

}  // namespace
}  // namespace lumora
