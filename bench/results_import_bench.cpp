// Importing a results file: the time to read the largest history, and the peak memory of an
// import whatever the file holds (measured in a child process, so the figure is the import's
// alone; the target is under 100 MB).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "history/results_import.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

fs::path BenchFile(const std::string& name) {
  return fs::temp_directory_path() / ("lumora-bench-" + std::to_string(::getpid()) + "-" + name);
}

// 32,767 draws on every day from 1930, as a result site writes them: quoted, with extra columns.
const fs::path& LargestHistoryFile() {
  static const fs::path file = [] {
    const fs::path path = BenchFile("largest.csv");
    std::ofstream out(path, std::ios::binary);
    out << "\"Draw\",\"Draw Date\",\"Ball 1\",\"Ball 2\",\"Ball 3\",\"Ball 4\",\"Ball "
           "5\",\"Jackpot\"\n";
    const int first = DayNumber(1930, 1, 1);
    for (int k = 0; k < kMaxDrawCount; ++k) {
      const Date date = DateOfDay(first + k);
      out << '"' << k + 1 << "\",\"" << date.month << '/' << date.day << '/' << date.year << '"';
      for (int i = 0; i < 5; ++i) out << ",\"" << (k + 7 * i) % 35 + 1 << '"';
      out << ",\"$1,000,000\"\n";
    }
    return path;
  }();
  return file;
}

// 64 MiB of one line repeated: what no results file holds.
fs::path HostileFile(const std::string& name, const std::string& line) {
  const fs::path path = BenchFile(name);
  if (!fs::exists(path)) {
    std::ofstream out(path, std::ios::binary);
    for (std::uintmax_t written = 0; written + line.size() <= kMaxResultsFileBytes;
         written += line.size()) {
      out << line;
    }
  }
  return path;
}

ImportOptions Options() {
  ImportOptions options;
  options.allowFuture = true;
  return options;
}

void BM_ImportLargestHistory(benchmark::State& state) {
  const fs::path& file = LargestHistoryFile();
  for (auto _ : state) {
    Result<ImportPlan> plan = PlanImport(file, Options());
    if (!plan) state.SkipWithError(plan.message().c_str());
    benchmark::DoNotOptimize(plan);
  }
  state.counters["draws"] = kMaxDrawCount;
}
BENCHMARK(BM_ImportLargestHistory)->Unit(benchmark::kMillisecond);

// The peak resident memory of a child that plans the import of `file`, in MB.
double ChildPeakMegabytes(const fs::path& file) {
  const pid_t child = ::fork();
  if (child == 0) {
    Result<ImportPlan> plan = PlanImport(file, Options());
    ::_exit(plan.ok() ? 0 : 1);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KB
}

void BM_ImportPeakMemory(benchmark::State& state) {
  const fs::path files[] = {
      LargestHistoryFile(),
      HostileFile("commas.csv", std::string(998, ',') + "\n"),
      HostileFile("dates.csv", std::string("2009-01-07,").append(987, '1').substr(0, 998) + "\n"),
      HostileFile("draws.csv", "2009-01-07,1,2,3,4,5\n"),
  };
  const fs::path& file = files[state.range(0)];
  double peak = 0;
  for (auto _ : state) peak = ChildPeakMegabytes(file);
  state.counters["peak_MB"] = peak;
  state.SetLabel(file.filename().string());
}
BENCHMARK(BM_ImportPeakMemory)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

// The files are large; remove them when the benchmarks end.
struct RemoveBenchFiles {
  ~RemoveBenchFiles() {
    for (const char* name : {"largest.csv", "commas.csv", "dates.csv", "draws.csv"}) {
      std::error_code ignored;
      fs::remove(BenchFile(name), ignored);
    }
  }
} removeBenchFiles;

}  // namespace
}  // namespace lumora
