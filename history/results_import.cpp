// Reading a results file from disk in bounded pieces, and handing its game to the store.
#include "history/results_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "base/text.h"

namespace lumora {
namespace {

// Turns a results file on disk into a checked plan, words that plan as text, and replaces the
// stored history with it. Planning opens the file once and does each check and read on that one
// descriptor, passing the bytes in 64 KiB pieces to a ResultsReader. The size seen at the start is
// compared with the bytes read before the reader is asked for its result. Planning takes no store,
// so a plan can be shown and confirmed before PerformImport changes anything.
constexpr std::size_t kReadPieceBytes = 64 * 1024;

std::string FileName(const std::filesystem::path& file) { return ShownPath(file); }

std::string DateWithDay(const Date& date) {
  return std::string(FormatDateText(date).view()) + " (" + IsoDate(date) + ")";
}

// Closes the file however the reading ends.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  // A copy would close the same descriptor a second time, perhaps after the number had been given
  // to another file.
  OpenFile(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

Result<ImportPlan> PlanImport(const std::filesystem::path& file, const ImportOptions& options) {
  const std::string name = FileName(file);
  // Not blocking, so that a FIFO or a device is refused instead of waited on.
  OpenFile in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (in.fd() < 0) return Error{"Could not read " + name + ": " + std::strerror(errno) + "."};
  struct stat status {};
  if (::fstat(in.fd(), &status) != 0) {
    return Error{"Could not read " + name + ": " + std::strerror(errno) + "."};
  }
  if (S_ISDIR(status.st_mode)) return Error{name + " is a folder, not a results file."};
  if (!S_ISREG(status.st_mode)) {
    return Error{name + " is not a regular file: save the results as a file and import that."};
  }
  // Cast only after the regular file check, because st_size is the length of the contents only for
  // such a file. Exactly 67,108,864 bytes still passes.
  const auto size = static_cast<std::uintmax_t>(status.st_size);
  if (size > kMaxResultsFileBytes) {
    return Error{name + " is " + std::to_string(size) + " bytes, larger than any results file of " +
                 std::to_string(kMaxDrawCount) + " draws could be (at most " +
                 std::to_string(kMaxResultsFileBytes) + " bytes): is it the right file?"};
  }

  // The options are const, so the date goes into a copy. A date the caller gave wins over the
  // clock.
  ImportOptions dated = options;
  if (!dated.today) dated.today = Today();
  ResultsReader reader(dated);
  std::array<char, kReadPieceBytes> piece{};
  std::uintmax_t total = 0;
  while (true) {
    const ssize_t got = ::read(in.fd(), piece.data(), piece.size());
    if (got < 0) {
      // A signal came before any byte was read, so nothing is lost by reading again.
      if (errno == EINTR) continue;
      return Error{"Could not read " + name + ": " + std::strerror(errno) + "."};
    }
    if (got == 0) break;
    total += static_cast<std::uintmax_t>(got);
    // A file that grows while it is read is not read past its limit.
    if (total > kMaxResultsFileBytes) break;
    reader.Add(std::string_view(piece.data(), static_cast<std::size_t>(got)));
  }
  // Growing and shrinking both end here: 1,000 bytes at fstat and 900 read is refused. So is the
  // stop at the limit above, since size passed that limit and total is then larger. Checked before
  // Finish, so a file cut short is not taken for a complete one.
  if (total != size) {
    return Error{"Could not read " + name +
                 " whole (it changed while it was read): import it "
                 "again when it is complete."};
  }
  Result<ResultsReading> reading = reader.Finish();
  if (!reading) return Error{name + " " + reading.message() + "."};
  ImportPlan plan;
  plan.file = file;
  plan.reading = std::move(*reading);
  return plan;
}

Status PerformImport(HistoryStore& store, const ImportPlan& plan) {
  return store.ReplaceAll(plan.game());
}

// Needs a plan with at least one draw, because the first and last dates are taken with front() and
// back().
std::string PlanSummary(const ImportPlan& plan) {
  std::string text = "draws: " + std::to_string(plan.DrawCount()) + "\n";
  text += "first: " + DateWithDay(plan.FirstDate()) + "\n";
  text += "last: " + DateWithDay(plan.LastDate()) + "\n";
  text += "draw days: ";
  text += plan.game().schedule == Schedule::BuiltIn
              ? "the built-in schedule (mon,tue,wed,thu,fri)\n"
              : DrawDaysText(plan.DrawDays()) + "\n";
  text += "order in the file: ";
  text += plan.reading.newestFirst ? "newest first\n" : "oldest first\n";
  text += "warnings: " + std::to_string(plan.reading.warningCount) + "\n";
  for (const std::string& warning : plan.reading.warnings) text += "  " + warning + "\n";
  // The list is capped while the count is not: with 27 warnings and 20 listed, the last line reads
  // "and 7 more".
  if (plan.reading.warningCount > plan.reading.warnings.size()) {
    text += "  and " + std::to_string(plan.reading.warningCount - plan.reading.warnings.size()) +
            " more\n";
  }
  return text;
}

std::int32_t Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so March 2024 arrives as 124 and 2.
  return DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace lumora
