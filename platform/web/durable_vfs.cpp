// A shim VFS: every call goes to the default VFS; a sync of a database or its write-ahead log
// then waits for web_backend.js to copy the data folder to IndexedDB.
#include "platform/web/durable_vfs.h"

#include <sqlite3.h>

#include <cstring>

extern "C" {
// web_backend.js: copies the data folder to IndexedDB, waiting for it; 1 when the browser
// confirmed the write.
int lumora_web_sync_storage();
}

namespace lumora {
namespace {

// Puts a thin layer between SQLite and its default VFS so that a commit waits for the browser's
// storage. UseDurableBrowserStorage finds the default VFS, keeps it in realVfs and registers
// durableVfs in front of it. Open then builds each file as a pair, ours and the real one behind
// it, and the file methods reach the real one through Real(). Sync alone does more than forward:
// for files marked at opening it also asks the page to copy the data folder, and turns a refusal
// into an I/O error. The registration has to come before the databases that need it are opened.
constexpr const char* kVfsName = "lumora-browser";

// Our file, followed in the same allocation by the default VFS's file it forwards to.
struct DurableFile {
  // Must stay the first member: SQLite knows only sqlite3_file pointers, and the casts in Real,
  // Sync and Open rely on both structs starting at the same address.
  sqlite3_file base;
  // Points just past this struct into the same block, so it is never freed on its own.
  sqlite3_file* real;
  bool keep;  // a database or its log: a sync must reach the browser's storage
};

// Null until UseDurableBrowserStorage has found the default VFS; Open and the other VFS calls use
// it unchecked.
sqlite3_vfs* realVfs = nullptr;
// Static because SQLite keeps the pointer after registration and links the struct into its own
// list.
sqlite3_vfs durableVfs{};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<DurableFile*>(file)->real; }

// Closes the real file only: ours holds no other resource, and the memory of both belongs to
// SQLite.
int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
// The real sync goes first, and if it fails its own error is returned and no copy is started.
// Files without the mark, such as a rollback journal or a temporary file, are done after the real
// sync.
int Sync(sqlite3_file* f, int flags) {
  const int rc = Real(f)->pMethods->xSync(Real(f), flags);
  if (rc != SQLITE_OK || !reinterpret_cast<DurableFile*>(f)->keep) return rc;
  // An error here makes SQLite treat the commit as failed instead of reporting data as kept that
  // the browser did not confirm.
  return lumora_web_sync_storage() != 0 ? SQLITE_OK : SQLITE_IOERR_FSYNC;
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

const sqlite3_io_methods kMethods = {
    .iVersion = 3,
    .xClose = Close,
    .xRead = Read,
    .xWrite = Write,
    .xTruncate = Truncate,
    .xSync = Sync,
    .xFileSize = FileSize,
    .xLock = Lock,
    .xUnlock = Unlock,
    .xCheckReservedLock = CheckReservedLock,
    .xFileControl = FileControl,
    .xSectorSize = SectorSize,
    .xDeviceCharacteristics = DeviceCharacteristics,
    .xShmMap = ShmMap,
    .xShmLock = ShmLock,
    .xShmBarrier = ShmBarrier,
    .xShmUnmap = ShmUnmap,
    .xFetch = Fetch,
    .xUnfetch = Unfetch,
};

// Opens the real file in the space behind ours. The VFS argument is ignored here and in the calls
// below, because the default VFS has to be handed its own struct, not ours.
int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* ours = reinterpret_cast<DurableFile*>(file);
  // SQLite calls xClose after a failed open if the methods are set, so they stay null until the
  // real file has its own.
  ours->base.pMethods = nullptr;
  ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
  // The flags tell the kind of file only at opening, so the answer is stored for later syncs.
  ours->keep = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0;
  const int rc = realVfs->xOpen(realVfs, name, ours->real, flags, outFlags);
  // The real file's methods decide which of ours SQLite may call.
  if (ours->real->pMethods != nullptr) ours->base.pMethods = &kMethods;
  return rc;
}

// Forwards only: a deletion starts no copy to the browser by itself.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  return realVfs->xDelete(realVfs, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return realVfs->xAccess(realVfs, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return realVfs->xFullPathname(realVfs, name, size, out);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
  return realVfs->xRandomness(realVfs, size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) { return realVfs->xSleep(realVfs, microseconds); }
int CurrentTime(sqlite3_vfs*, double* out) { return realVfs->xCurrentTime(realVfs, out); }
int LastError(sqlite3_vfs*, int size, char* out) {
  return realVfs->xGetLastError(realVfs, size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return realVfs->xCurrentTimeInt64(realVfs, out);
}

}  // namespace

bool UseDurableBrowserStorage() {
  if (realVfs != nullptr) return true;
  // Has to run before the registration below: afterwards a null name finds this VFS itself, and
  // its calls would forward to themselves without end.
  sqlite3_vfs* found = sqlite3_vfs_find(nullptr);
  // Version 2 brought xCurrentTimeInt64, which CurrentTimeInt64 calls without a check.
  if (found == nullptr || found->iVersion < 2) return false;
  realVfs = found;
  durableVfs.iVersion = 2;
  // SQLite allocates this many bytes for each file, so both structs must fit: with 12 bytes for
  // ours and 100 for the default's it is 112, and the real file starts at byte 12.
  durableVfs.szOsFile = static_cast<int>(sizeof(DurableFile)) + found->szOsFile;
  durableVfs.mxPathname = found->mxPathname;
  durableVfs.zName = kVfsName;
  durableVfs.xOpen = Open;
  durableVfs.xDelete = Delete;
  durableVfs.xAccess = Access;
  durableVfs.xFullPathname = FullPathname;
  durableVfs.xRandomness = Randomness;
  durableVfs.xSleep = Sleep;
  durableVfs.xCurrentTime = CurrentTime;
  durableVfs.xGetLastError = LastError;
  durableVfs.xCurrentTimeInt64 = CurrentTimeInt64;
  // The 1 makes it the default, so databases opened without naming a VFS go through it.
  return sqlite3_vfs_register(&durableVfs, 1) == SQLITE_OK;
}

}  // namespace lumora
