// The single-writer lock: flock on DIR/history.sqlite3.lock, or on a file in $XDG_RUNTIME_DIR
// when DIR is on read-only storage. flock belongs to the open file, so the lock goes away with
// the process however it ends, and two opens conflict even in one process.
#include "history/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "history/store_files.h"

namespace lumora {
namespace {

std::filesystem::path LockFile(const std::filesystem::path& dataDir) {
  return dataDir / "history.sqlite3.lock";
}

// Where the lock of dataDir lives when its folder can hold none (read-only storage):
// $XDG_RUNTIME_DIR/lumora/history-HASH.lock, HASH of the folder's full path, so that every
// program on that folder finds the same file. Empty without a usable runtime folder.
std::filesystem::path RuntimeLockFile(const std::filesystem::path& dataDir) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] != '/') return {};
  std::error_code error;
  std::filesystem::path folder = std::filesystem::weakly_canonical(dataDir, error);
  if (error) folder = std::filesystem::absolute(dataDir, error);
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const unsigned char c : folder.string()) hash = (hash ^ c) * 1099511628211ull;
  char name[40];
  std::snprintf(name, sizeof name, "history-%016llx.lock", static_cast<unsigned long long>(hash));
  return std::filesystem::path(runtime) / "lumora" / name;
}

// The data folder cannot hold a new file.
bool StorageRefuses(int cause) { return cause == EROFS || cause == EACCES || cause == EPERM; }

}  // namespace

Result<DataLock> DataLock::Acquire(const std::filesystem::path& dataDir) {
  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  if (error) {
    return Error{"Could not create the data folder " + ShownPath(dataDir) + ": " + error.message() +
                 "."};
  }
  std::filesystem::path file = LockFile(dataDir);
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 && StorageRefuses(errno)) {
    // A lock file already there serves on read-only storage too: flock needs no write access.
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      const std::filesystem::path runtime = RuntimeLockFile(dataDir);
      if (runtime.empty()) {
        return Error{"Could not create the lock file " + ShownPath(file) +
                     ": its folder is read-only, and XDG_RUNTIME_DIR names no folder for it "
                     "instead."};
      }
      file = runtime;
      std::filesystem::create_directories(file.parent_path(), error);
      std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all, error);
      fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    }
  }
  if (fd < 0) {
    return Error{"Could not open the lock file " + ShownPath(file) + ": " + std::strerror(errno) +
                 "."};
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int cause = errno;
    ::close(fd);
    if (cause == EWOULDBLOCK) {
      return Error{"The history in " + ShownPath(dataDir) +
                   " is in use by another Lumora program. Close that program and try again."};
    }
    return Error{"Could not lock " + ShownPath(file) + ": " + std::strerror(cause) + "."};
  }
  return DataLock(fd);
}

bool DataLock::HeldElsewhere(const std::filesystem::path& dataDir) {
  int fd = ::open(LockFile(dataDir).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const std::filesystem::path runtime = RuntimeLockFile(dataDir);
    if (!runtime.empty()) fd = ::open(runtime.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) return false;  // no lock file: nobody has locked this directory yet
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // releases the lock if this call took it
  return held;
}

DataLock::DataLock(DataLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataLock& DataLock::operator=(DataLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DataLock::~DataLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace lumora
