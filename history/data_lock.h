// One writer at a time: an advisory lock on a lock file next to history.sqlite3 (in
// $XDG_RUNTIME_DIR/lumora when the data folder cannot hold one), held by the program and by
// lumora-data import for as long as they may write.
#pragma once

#include <filesystem>

#include "base/result.h"

namespace lumora {

class DataLock {
 public:
  // Fails, with a message that names the directory, when another process holds the lock.
  static Result<DataLock> Acquire(const std::filesystem::path& dataDir);
  DataLock(DataLock&& other) noexcept;
  DataLock& operator=(DataLock&& other) noexcept;
  DataLock(const DataLock&) = delete;
  ~DataLock();

  // True when the failure of Acquire was that another process holds the lock.
  static bool HeldElsewhere(const std::filesystem::path& dataDir);

 private:
  explicit DataLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace lumora
