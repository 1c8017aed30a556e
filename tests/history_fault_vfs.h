// A VFS over SQLite's default one that fails writes on demand, as a full disk does (for tests
// of the store where no small file system can be mounted), or reads, as a failing disk does.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>

namespace lumora {

// A VFS over SQLite's default one whose writes fail with "database or disk is full" while
// FailWrites is set: the disk filling up in the middle of a save.
struct FaultVfs {
  static inline bool FailWrites = false;
  // Reads fail, as on a failing disk, once this many more have succeeded; -1 never.
  static inline int ReadsBeforeFailing = -1;
  static inline sqlite3_vfs* Real = nullptr;

  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };

  static sqlite3_file* RealOf(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

  static const char* Name() {
    static sqlite3_vfs vfs = [] {
      Real = sqlite3_vfs_find(nullptr);
      sqlite3_vfs copy = *Real;
      copy.zName = "lumora-fault";
      copy.szOsFile = static_cast<int>(sizeof(File)) + Real->szOsFile;
      copy.xOpen = Open;
      return copy;
    }();
    static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    EXPECT_TRUE(registered);
    return vfs.zName;
  }

  static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    File* wrapper = reinterpret_cast<File*>(file);
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    wrapper->base.pMethods = nullptr;
    const int rc = Real->xOpen(Real, name, wrapper->real, flags, outFlags);
    if (wrapper->real->pMethods) wrapper->base.pMethods = &kMethods;
    return rc;
  }

  static int Close(sqlite3_file* f) { return RealOf(f)->pMethods->xClose(RealOf(f)); }
  static int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    if (ReadsBeforeFailing == 0) {
      errno = EIO;
      return SQLITE_IOERR_READ;
    }
    if (ReadsBeforeFailing > 0) --ReadsBeforeFailing;
    return RealOf(f)->pMethods->xRead(RealOf(f), buffer, amount, offset);
  }
  static int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    if (FailWrites) {
      errno = ENOSPC;  // as the system reports a full disk
      return SQLITE_FULL;
    }
    return RealOf(f)->pMethods->xWrite(RealOf(f), buffer, amount, offset);
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return RealOf(f)->pMethods->xTruncate(RealOf(f), size);
  }
  static int Sync(sqlite3_file* f, int flags) {
    return RealOf(f)->pMethods->xSync(RealOf(f), flags);
  }
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return RealOf(f)->pMethods->xFileSize(RealOf(f), size);
  }
  static int Lock(sqlite3_file* f, int level) {
    return RealOf(f)->pMethods->xLock(RealOf(f), level);
  }
  static int Unlock(sqlite3_file* f, int level) {
    return RealOf(f)->pMethods->xUnlock(RealOf(f), level);
  }
  static int CheckReservedLock(sqlite3_file* f, int* out) {
    return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out);
  }
  static int FileControl(sqlite3_file* f, int op, void* arg) {
    return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg);
  }
  static int SectorSize(sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); }
  static int DeviceCharacteristics(sqlite3_file* f) {
    return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f));
  }
  static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return RealOf(f)->pMethods->xShmMap(RealOf(f), region, size, extend, out);
  }
  static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, n, flags);
  }
  static void ShmBarrier(sqlite3_file* f) { RealOf(f)->pMethods->xShmBarrier(RealOf(f)); }
  static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return RealOf(f)->pMethods->xShmUnmap(RealOf(f), deleteFlag);
  }
  // No memory-mapped reads, so that every access goes through Read.
  static int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
  }
  static int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

  // In the order of sqlite3_io_methods, version 3.
  static constexpr sqlite3_io_methods kMethods = {3,
                                                  Close,
                                                  Read,
                                                  Write,
                                                  Truncate,
                                                  Sync,
                                                  FileSize,
                                                  Lock,
                                                  Unlock,
                                                  CheckReservedLock,
                                                  FileControl,
                                                  SectorSize,
                                                  DeviceCharacteristics,
                                                  ShmMap,
                                                  ShmLock,
                                                  ShmBarrier,
                                                  ShmUnmap,
                                                  Fetch,
                                                  Unfetch};
};

}  // namespace lumora
