// The store on storage that cannot take writes: a full disk and a read-only file system, each
// a real tmpfs where the test may mount one (as root), and a full disk as an injected write
// fault where it may not. The history opens read-only, every save says why, the start leaves
// no file behind, and the lock moves to $XDG_RUNTIME_DIR when the data folder cannot hold it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "history/data_commands.h"
#include "history/data_lock.h"
#include "history/history_store.h"
#include "tests/history_fault_vfs.h"
#include "tests/history_fixture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_mount.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using fixture::ReadBytes;
using testing::ScratchMount;

// Every scratch mount gets 524,288 bytes, which must hold the built-in history plus one saved
// draw, because tests save there before filling the disk or making it read-only.
constexpr std::size_t kMountBytes = 512 * 1024;

// Name and size of every file under a folder.
std::string Listing(const fs::path& dir) {
  // Two listings match only if paths, file sizes and iteration order all agree. Folders are listed
  // too, without a size, so a stray empty folder shows up. A change of content at equal size does
  // not, which is why the tests also compare the history file's bytes.
  std::string listing;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    listing += entry.path().string();
    if (entry.is_regular_file()) listing += " " + std::to_string(entry.file_size());
    listing += "\n";
  }
  return listing;
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Opens the store and saves one draw, so that the history is the built-in one plus that draw.
std::vector<Draw> HistoryWithOneSave(const fs::path& dir) {
  // The store is closed when this function returns, so callers can fill, remount or lock the
  // folder with no handle of it left open. A failed open yields an empty vector, since ASSERT
  // cannot be used in a function that returns a value.
  Result<HistoryStore> store = HistoryStore::Open(dir);
  EXPECT_TRUE(store.ok()) << store.message();
  if (!store.ok()) return {};
  DrawHistory history = HistoryFromGame(*store->Load());
  YearTable table = BuildYearTable(history);
  EXPECT_TRUE(store->StoreDraw(history, table, 261, Draw{3, 11, 17, 25, 33}).ok());
  return history.DrawArchive;
}

// Every way of writing is refused with the reason, and memory stays as it was.
void ExpectSavesRefused(HistoryStore& store, const std::string& reason) {
  // The history must still load while saving is refused; the loaded game is also the yardstick for
  // the comparison after the loop.
  Result<Game> game = store.Load();
  ASSERT_TRUE(game.ok()) << game.message();
  DrawHistory history = HistoryFromGame(*game);
  YearTable table = BuildYearTable(history);
  // Both attempts share one history and table, so a refused save that had still altered the draws
  // in memory would show in the comparison below.
  for (int row : {261, 260}) {
    const Status saved = store.StoreDraw(history, table, row, Draw{1, 2, 3, 4, 5});
    ASSERT_FALSE(saved.ok());
    // A substring match, so a caller may pass just the start of the reason: "the disk was full"
    // also fits "the disk was full when Lumora started".
    EXPECT_NE(saved.message().find("the history is read-only, because " + reason),
              std::string::npos)
        << saved.message();
    EXPECT_NE(saved.message().find("Nothing was changed"), std::string::npos);
  }
  EXPECT_EQ(history.DrawArchive, game->draws);
  const Status replaced = store.ReplaceAll(BuiltInGame());
  ASSERT_FALSE(replaced.ok());
  EXPECT_NE(replaced.message().find("read-only"), std::string::npos) << replaced.message();
}

// Sets or clears the immutable attribute of a folder (chattr +i), where the file system and
// the user's rights allow it.
bool SetImmutable(const fs::path& dir, bool immutable) {
  // Fails for a folder that does not exist, and the false that follows is harmless to TearDown,
  // which calls this for tests that never made a "data" folder.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    // Only the one bit changes, and the folder's other attributes are written back as read:
    // 0x80000 becomes 0x80010 when set and 0x80000 again when cleared.
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

class StoreStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lumora-storage-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    // The switch is static and outlives the test, so it is reset here, where it also happens after
    // an ASSERT has ended the test early.
    FaultVfs::FailWrites = false;
    // Must come before remove_all, which cannot delete entries from an immutable folder and would
    // throw.
    SetImmutable(root_ / "data", false);
    fs::remove_all(root_);
  }

  fs::path root_;
};

// A macro because GTEST_SKIP returns from the function it stands in, which has to be the test
// itself. MOUNT_OR_SKIP(disk) declares whydisk and the optional disk in the test's scope, so it
// needs a place where several statements may stand, not the body of an unbraced if.
#define MOUNT_OR_SKIP(name)                                                      \
  std::string why##name;                                                         \
  std::optional<ScratchMount> name = ScratchMount::Make(kMountBytes, why##name); \
  if (!name)                                                                     \
  GTEST_SKIP() << "no tmpfs can be mounted here (" << why##name << "); "         \
               << "the injected write fault below stands in for it"

TEST_F(StoreStorageTest, FullDiskAtStartOpensReadOnlyAndLeavesNothingBehind) {
  MOUNT_OR_SKIP(disk);
  const fs::path dir = disk->path() / "data";
  const std::vector<Draw> draws = HistoryWithOneSave(dir);
  const fs::path file = HistoryFile(dir);
  disk->FillUp();
  const std::string bytes = ReadBytes(file);
  // Taken after FillUp, so that whatever filling the disk adds counts as present beforehand.
  const std::string listing = Listing(disk->path());
  {
    Result<HistoryStore> store = HistoryStore::Open(dir);
    ASSERT_TRUE(store.ok()) << store.message();
    EXPECT_EQ(store->ReadOnlyReason(), "the disk was full when Lumora started");
    ExpectSavesRefused(*store, "the disk was full");
    // Checked once with the store open and once after it has closed, to catch files that exist
    // only while it is in use as well as those left by closing.
    EXPECT_EQ(Listing(disk->path()), listing) << "the start left files on the full disk";
  }
  EXPECT_EQ(Listing(disk->path()), listing);
  EXPECT_EQ(ReadBytes(file), bytes);

  // What an interrupted start on a full disk used to leave: an empty log and a few bytes of
  // shared memory. The tools read the history all the same, and change nothing.
  disk->MakeRoom();
  // Room is made first because even these few bytes could not be written to a full disk.
  WriteBytes(file.string() + "-wal", "");
  WriteBytes(file.string() + "-shm", "abc");
  disk->FillUp();
  const std::string leftovers = Listing(disk->path());
  Result<std::string> checked = CheckHistory(dir);
  ASSERT_TRUE(checked.ok()) << checked.message();
  // The built-in history has 1053 draws, and the one saved by HistoryWithOneSave makes 1054.
  // Counted from zero it has index 1053, as the exported line below shows.
  EXPECT_NE(checked->find("draws: 1054"), std::string::npos) << *checked;
  Result<std::string> exported = ExportHistory(dir);
  ASSERT_TRUE(exported.ok()) << exported.message();
  // The newlines on both sides make this match one whole line of the export, not part of a longer
  // one.
  EXPECT_NE(exported->find("\n1053,1997-02-27,3,11,17,25,33\n"), std::string::npos);
  EXPECT_EQ(Listing(disk->path()), leftovers);

  // With room again the program saves as before.
  disk->MakeRoom();
  // The empty log and the short shared memory file are still in place here, so this open also has
  // to cope with them.
  Result<HistoryStore> store = HistoryStore::Open(dir);
  ASSERT_TRUE(store.ok()) << store.message();
  EXPECT_EQ(store->ReadOnlyReason(), "");
  DrawHistory history = HistoryFromGame(*store->Load());
  EXPECT_EQ(history.DrawArchive, draws);
  YearTable table = BuildYearTable(history);
  EXPECT_TRUE(store->StoreDraw(history, table, 261, Draw{1, 2, 3, 4, 5}).ok());
}

TEST_F(StoreStorageTest, StoreOfTheFirstVersionOnAFullDiskIsShownReadOnlyAndNotUpgraded) {
  MOUNT_OR_SKIP(disk);
  const fs::path dir = disk->path() / "data";
  fs::create_directories(dir);
  fs::copy_file(fs::path(LUMORA_SOURCE_DIR) / "tests/fixtures/store/schema1-history.sqlite3",
                HistoryFile(dir));
  disk->FillUp();
  const std::string bytes = ReadBytes(HistoryFile(dir));
  const std::string listing = Listing(disk->path());
  {
    Result<HistoryStore> store = HistoryStore::Open(dir);
    ASSERT_TRUE(store.ok()) << store.message();
    EXPECT_EQ(store->ReadOnlyReason(), "the disk was full when Lumora started");
    // The old store is readable in its own schema, without the upgrade that a writable disk would
    // allow.
    EXPECT_EQ(store->Load()->draws.size(), 1054u);
  }
  EXPECT_EQ(Listing(disk->path()), listing);
  EXPECT_EQ(ReadBytes(HistoryFile(dir)), bytes);
}

TEST_F(StoreStorageTest, FirstStartOnAFullDiskIsRefusedAndLeavesNoFile) {
  MOUNT_OR_SKIP(disk);
  // The disk is full before the data folder exists, so the listing below also proves that no empty
  // "data" folder stays behind.
  disk->FillUp();
  const std::string listing = Listing(disk->path());
  Result<HistoryStore> store = HistoryStore::Open(disk->path() / "data");
  ASSERT_FALSE(store.ok());
  EXPECT_NE(store.message().find("full"), std::string::npos) << store.message();
  EXPECT_NE(store.message().find((disk->path() / "data" / "history.sqlite3").string()),
            std::string::npos)
      << store.message();
  EXPECT_EQ(Listing(disk->path()), listing);
}

TEST_F(StoreStorageTest, ReadOnlyStorageOpensReadOnlyWithTheLockInTheRuntimeFolder) {
  MOUNT_OR_SKIP(medium);
  const fs::path dir = medium->path() / "data";
  const std::vector<Draw> draws = HistoryWithOneSave(dir);
  // Works only while no file on the mount is open for writing, hence after HistoryWithOneSave has
  // closed its store.
  ASSERT_TRUE(medium->RemountReadOnly());
  const std::string listing = Listing(medium->path());
  const std::string bytes = ReadBytes(HistoryFile(dir));

  // Lies under root_, outside the read-only mount, so the lock has somewhere writable to go.
  const fs::path runtime = root_ / "runtime";
  fs::create_directories(runtime);
  const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.c_str());
  {
    Result<DataLock> lock = DataLock::Acquire(dir);
    ASSERT_TRUE(lock.ok()) << lock.message();
    EXPECT_TRUE(fs::exists(runtime / "lumora"));
    EXPECT_TRUE(DataLock::HeldElsewhere(dir));
    // A second lock is refused even within the same process, while the first is still held.
    Result<DataLock> second = DataLock::Acquire(dir);
    ASSERT_FALSE(second.ok());
    EXPECT_NE(second.message().find("in use by another Lumora program"), std::string::npos)
        << second.message();

    Result<HistoryStore> store = HistoryStore::Open(dir);
    ASSERT_TRUE(store.ok()) << store.message();
    EXPECT_EQ(store->ReadOnlyReason(), "it is on read-only storage");
    EXPECT_EQ(store->Load()->draws, draws);
    ExpectSavesRefused(*store, "it is on read-only storage");
    Result<std::string> checked = CheckHistory(dir);
    EXPECT_TRUE(checked.ok()) << checked.message();
  }
  // The lock was released at the end of the block above; asked any earlier, this would be true.
  EXPECT_FALSE(DataLock::HeldElsewhere(dir));
  EXPECT_EQ(Listing(medium->path()), listing);
  EXPECT_EQ(ReadBytes(HistoryFile(dir)), bytes);
  ASSERT_TRUE(medium->RemountWritable());
}

TEST_F(StoreStorageTest, ImmutableFolderOpensReadOnlyWithTheLockInTheRuntimeFolder) {
  const fs::path dir = root_ / "data";
  const std::vector<Draw> draws = HistoryWithOneSave(dir);
  // The history had to be created before this point, since an immutable folder takes no new files.
  if (!SetImmutable(dir, true)) GTEST_SKIP() << "no immutable folders here";
  const std::string listing = Listing(dir);
  const fs::path runtime = root_ / "runtime";
  fs::create_directories(runtime);
  const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.c_str());
  {
    Result<DataLock> lock = DataLock::Acquire(dir);
    EXPECT_TRUE(lock.ok()) << lock.message();
    EXPECT_TRUE(fs::exists(runtime / "lumora"));
    EXPECT_TRUE(DataLock::HeldElsewhere(dir));
    Result<HistoryStore> store = HistoryStore::Open(dir);
    ASSERT_TRUE(store.ok()) << store.message();
    EXPECT_EQ(store->ReadOnlyReason(), "its folder may not be written");
    EXPECT_EQ(store->Load()->draws, draws);
    ExpectSavesRefused(*store, "its folder may not be written");
  }
  EXPECT_EQ(Listing(dir), listing);
  EXPECT_TRUE(SetImmutable(dir, false));
}

// Where no file system can be mounted: every write fails as on a full disk from the start on.
TEST_F(StoreStorageTest, WritesFailingAtStartOpenReadOnlyAndLeaveNothingBehind) {
  const fs::path dir = root_ / "data";
  const std::vector<Draw> draws = HistoryWithOneSave(dir);
  const std::string bytes = ReadBytes(HistoryFile(dir));
  const std::string listing = Listing(dir);
  StoreOptions options;
  options.vfs = FaultVfs::Name();
  // Switched on only after the history has been saved and its bytes recorded; from here on, stores
  // opened with these options meet failing writes.
  FaultVfs::FailWrites = true;
  {
    Result<HistoryStore> store = HistoryStore::Open(dir, options);
    ASSERT_TRUE(store.ok()) << store.message();
    EXPECT_EQ(store->ReadOnlyReason(), "the disk was full when Lumora started");
    ExpectSavesRefused(*store, "the disk was full");
  }
  EXPECT_EQ(Listing(dir), listing);
  EXPECT_EQ(ReadBytes(HistoryFile(dir)), bytes);

  const fs::path fresh = root_ / "fresh";
  Result<HistoryStore> first = HistoryStore::Open(fresh, options);
  ASSERT_FALSE(first.ok());
  EXPECT_NE(first.message().find("full"), std::string::npos) << first.message();
  // The refused first start must remove even the folder it made. Listing would throw on a missing
  // folder, but the streamed message is evaluated only when the check fails, and then the folder
  // exists.
  EXPECT_FALSE(fs::exists(fresh)) << Listing(fresh);
}

}  // namespace
}  // namespace lumora
