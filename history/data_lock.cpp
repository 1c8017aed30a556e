// The single-writer lock: flock on DIR/history.sqlite3.lock. flock belongs to the open file, so
// the lock goes away with the process however it ends, and two opens conflict even in one process.
#include "history/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

namespace lumora {
namespace {

std::filesystem::path LockFile(const std::filesystem::path& dataDir) {
  return dataDir / "history.sqlite3.lock";
}

}  // namespace

Result<DataLock> DataLock::Acquire(const std::filesystem::path& dataDir) {
  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  if (error) {
    return Error{"Could not create the data folder " + dataDir.string() + ": " + error.message() +
                 "."};
  }
  const std::filesystem::path file = LockFile(dataDir);
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    return Error{"Could not open the lock file " + file.string() + ": " + std::strerror(errno) +
                 "."};
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int cause = errno;
    ::close(fd);
    if (cause == EWOULDBLOCK) {
      return Error{"The history in " + dataDir.string() +
                   " is in use by another Lumora program. Close that program and try again."};
    }
    return Error{"Could not lock " + file.string() + ": " + std::strerror(cause) + "."};
  }
  return DataLock(fd);
}

bool DataLock::HeldElsewhere(const std::filesystem::path& dataDir) {
  const int fd = ::open(LockFile(dataDir).c_str(), O_RDWR | O_CLOEXEC);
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
