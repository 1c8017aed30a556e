// What a screenshot costs: the main window's screen encoded by the PNG writer the program used
// before (libpng's simplified writer, 8-bit RGB, zlib's default level) and by the one it uses
// now, side by side; and lumora-shot as a whole process, started with one shot of the main
// window, against its 12 ms target.
#include <benchmark/benchmark.h>
#include <png.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_floor.h"
#include "history/game.h"
#include "platform/desktop.h"
#include "platform/png_writer.h"
#include "shell/app.h"

extern char** environ;

namespace lumora {
namespace {

// The screen the program shows at start: the main window over the built-in history.
const Surface& MainScreen() {
  static const Surface screen = [] {
    Desktop desktop;
    App app(desktop, HistoryFromGame(BuiltInScheduleGame(BuiltInDraws())), nullptr,
            [] { return TimeOfDay{}; });
    app.Start();
    desktop.Update();
    return desktop.Screen();
  }();
  return screen;
}

// The writer the program had before: the picture as RGB bytes, libpng's simplified interface
// with its default settings.
std::vector<std::uint8_t> EncodeAsBefore(const Surface& surface) {
  std::vector<png_byte> rgb;
  rgb.reserve(static_cast<std::size_t>(surface.Width()) * surface.Height() * 3);
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) {
      const Colour c = surface.At(x, y);
      rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface.Width());
  image.height = static_cast<png_uint_32>(surface.Height());
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
  std::vector<std::uint8_t> png(size);
  png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr);
  png_image_free(&image);
  png.resize(size);
  return png;
}

void BM_EncodeMainScreen_BeforeRgb(benchmark::State& state) {
  const Surface& screen = MainScreen();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> png = EncodeAsBefore(screen);
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeMainScreen_BeforeRgb)->Unit(benchmark::kMillisecond);

void BM_EncodeMainScreen_NowPalette(benchmark::State& state) {
  const Surface& screen = MainScreen();
  std::size_t bytes = 0;
  for (auto _ : state) {
    Result<std::vector<std::uint8_t>> png = EncodePng(screen);
    bytes = png ? png->size() : 0;
    benchmark::DoNotOptimize(png);
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeMainScreen_NowPalette)->Unit(benchmark::kMillisecond);

// lumora-shot next to this benchmark program, as the build puts them.
std::string ShotProgram() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "lumora-shot").string();
}

// A folder in memory when the system has one, so that the figure is the program's own time and
// not how long a busy disk takes to sync the store and the picture.
std::filesystem::path ScratchFolder() {
  const std::filesystem::path memory = "/dev/shm";
  std::error_code error;
  return std::filesystem::is_directory(memory, error) ? memory
                                                      : std::filesystem::temp_directory_path();
}

// Runs lumora-shot on `script` in a data folder of its own, the history already created by a
// first run; each iteration is one whole process, timed from start to exit.
void RunShotProcess(benchmark::State& state, const std::string& scriptText) {
  const std::string program = ShotProgram();
  if (!std::filesystem::exists(program)) {
    state.SkipWithError("lumora-shot is not built next to lumora-bench");
    return;
  }
  std::string pattern = (ScratchFolder() / "lumora-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::filesystem::path dir = pattern;
  const std::string script = (dir / "script").string();
  std::ofstream(script) << scriptText;
  const std::string data = (dir / "data").string();
  std::vector<std::string> args{program, "--data-dir", data, "--clock", "12:34:56.78", script};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  auto run = [&](double& cpuMs) {
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
      return false;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
            (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  double cpuMs = 0, cpuTotal = 0;
  if (!run(cpuMs)) state.SkipWithError("lumora-shot failed");  // creates the history
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!run(cpuMs)) {
      state.SkipWithError("lumora-shot failed");
      break;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    cpuTotal += cpuMs;
  }
  state.counters["cpu_ms"] =
      cpuTotal / std::max<double>(1, static_cast<double>(state.iterations()));
  state.counters["target_ms"] = 12;
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

void BM_ShotProcess_MainWindow(benchmark::State& state) {
  const std::string shot =
      (ScratchFolder() / ("lumora-bench-" + std::to_string(getpid()) + ".png")).string();
  RunShotProcess(state, "shot " + shot + "\n");
  std::filesystem::remove(shot);
}
BENCHMARK(BM_ShotProcess_MainWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same process without the shot: what starting and ending the program costs alone.
void BM_ShotProcess_NoShot(benchmark::State& state) { RunShotProcess(state, "# no shot\n"); }
BENCHMARK(BM_ShotProcess_NoShot)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumora
