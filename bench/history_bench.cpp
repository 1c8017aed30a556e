// The history store's two costs that users feel: loading the largest history at start, and
// saving one draw so that it survives a power loss (counted in fsyncs and transactions).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>

#include "history/history_store.h"

// Every fsync and fdatasync of the process, SQLite's included (it syncs through fdatasync, and
// the directory of a new log file too), counted and passed on to the C library.
namespace {
std::atomic<long> gSyncs{0};

template <typename Function>
Function RealFunction(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" int fsync(int fd) {
  static const auto real = RealFunction<int (*)(int)>("fsync");
  ++gSyncs;
  return real(fd);
}

extern "C" int fdatasync(int fd) {
  static const auto real = RealFunction<int (*)(int)>("fdatasync");
  ++gSyncs;
  return real(fd);
}

namespace lumora {
namespace {

namespace fs = std::filesystem;

// Counts write transactions: each takes the write lock of the write-ahead log (lock 0 of its
// shared memory) exactly once. A VFS named "lumora-count" over the default one, which replaces
// only the shared-memory lock of each file it opens.
struct TransactionCounter {
  static inline std::atomic<long> writeLocks{0};
  static inline const sqlite3_io_methods* realMethods = nullptr;
  static inline sqlite3_io_methods countingMethods{};
  static inline sqlite3_vfs* real = nullptr;

  static const char* Name() {
    static sqlite3_vfs vfs = [] {
      real = sqlite3_vfs_find(nullptr);
      sqlite3_vfs copy = *real;
      copy.zName = "lumora-count";
      copy.xOpen = Open;
      return copy;
    }();
    static const int registered = sqlite3_vfs_register(&vfs, 0);
    (void)registered;
    return vfs.zName;
  }

  static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    const int rc = real->xOpen(real, name, file, flags, outFlags);
    if (rc == SQLITE_OK && file->pMethods && file->pMethods->iVersion >= 2) {
      if (!realMethods) {
        realMethods = file->pMethods;
        countingMethods = *realMethods;
        countingMethods.xShmLock = ShmLock;
      }
      if (file->pMethods == realMethods) file->pMethods = &countingMethods;
    }
    return rc;
  }

  static int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    if (offset == 0 && (flags & SQLITE_SHM_LOCK) && (flags & SQLITE_SHM_EXCLUSIVE)) ++writeLocks;
    return realMethods->xShmLock(file, offset, n, flags);
  }
};

// A temporary data folder, removed at the end.
struct TempDataDir {
  fs::path path;
  TempDataDir() {
    char pattern[] = "/tmp/lumora-bench-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempDataDir() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

std::vector<Draw> SampleDraws(int count) {
  std::vector<Draw> draws;
  draws.reserve(static_cast<std::size_t>(count));
  for (int j = 0; j < count; ++j) {
    const std::uint8_t first = static_cast<std::uint8_t>(1 + j % 31);
    draws.push_back({first, static_cast<std::uint8_t>(first + 1),
                     static_cast<std::uint8_t>(first + 2), static_cast<std::uint8_t>(first + 3),
                     static_cast<std::uint8_t>(first + 4)});
  }
  return draws;
}

// Start-up with the largest history: open (validating every row), load, ring, year table.
void BM_LoadLargestHistory(benchmark::State& state) {
  TempDataDir dir;
  {
    Result<HistoryStore> store = HistoryStore::Open(dir.path);
    if (!store || !store->ReplaceAll(BuiltInScheduleGame(SampleDraws(kMaxDrawCount))).ok()) {
      state.SkipWithError("could not write the history");
      return;
    }
  }
  // What the program does at start: open (validation included), load, build the year table.
  // Closing the store, with its checkpoint, belongs to the end of a run and is left out.
  for (auto _ : state) {
    std::optional<Result<HistoryStore>> store(HistoryStore::Open(dir.path));
    Result<Game> game = (*store)->Load();
    DrawHistory history = HistoryFromGame(std::move(*game));
    YearTable table = BuildYearTable(history);
    benchmark::DoNotOptimize(table);
    state.PauseTiming();
    store.reset();
    state.ResumeTiming();
  }
  state.counters["draws"] = kMaxDrawCount;
  state.counters["target_ms"] = 30;
}
BENCHMARK(BM_LoadLargestHistory)->Unit(benchmark::kMillisecond);

// One new draw saved durably, from a freshly opened store on, so the first save of a run is
// among those counted, and enough saves that an automatic checkpoint would have come due. What
// the store does at open and close instead (checkpoint, the log's header) is counted apart.
void BM_StoreNewDrawDurably(benchmark::State& state) {
  TempDataDir dir;
  { (void)HistoryStore::Open(dir.path); }  // the built-in history
  StoreOptions options;
  options.vfs = TransactionCounter::Name();
  const long beforeOpen = gSyncs;
  Result<HistoryStore> store = HistoryStore::Open(dir.path, options);
  if (!store) {
    state.SkipWithError(store.message().c_str());
    return;
  }
  const long openSyncs = gSyncs - beforeOpen;
  DrawHistory history = HistoryFromGame(*store->Load());
  YearTable table = BuildYearTable(history);
  long firstSave = -1;
  long laterSyncs = 0;
  long mostLater = 0;
  const long locksBefore = TransactionCounter::writeLocks;
  int j = 0;
  for (auto _ : state) {
    const long before = gSyncs;
    const std::uint8_t first = static_cast<std::uint8_t>(1 + j++ % 31);
    const Draw draw{first, static_cast<std::uint8_t>(first + 1),
                    static_cast<std::uint8_t>(first + 2), static_cast<std::uint8_t>(first + 3),
                    static_cast<std::uint8_t>(first + 4)};
    if (!store->StoreDraw(history, table, kYearRows, draw).ok()) {
      state.SkipWithError("a save failed");
      return;
    }
    const long syncs = gSyncs - before;
    if (firstSave < 0) {
      firstSave = syncs;
    } else {
      laterSyncs += syncs;
      mostLater = std::max(mostLater, syncs);
    }
  }
  const long transactions = TransactionCounter::writeLocks - locksBefore;
  const long beforeClose = gSyncs;
  store = Error{"closed"};
  state.counters["fsyncs_open"] = static_cast<double>(openSyncs);
  state.counters["fsyncs_close"] = static_cast<double>(gSyncs - beforeClose);
  const double saves = static_cast<double>(state.iterations());
  state.counters["fsyncs_first_save"] = static_cast<double>(firstSave);
  state.counters["fsyncs_per_later_save"] = static_cast<double>(laterSyncs) / (saves - 1);
  state.counters["fsyncs_max_later"] = static_cast<double>(mostLater);
  state.counters["transactions_per_save"] = static_cast<double>(transactions) / saves;
}
BENCHMARK(BM_StoreNewDrawDurably)->Unit(benchmark::kMillisecond)->Iterations(1500);

}  // namespace
}  // namespace lumora
