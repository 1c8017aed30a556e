// The files around a history on disk.
#include "history/store_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>
#include <vector>

#include "base/text.h"

namespace lumora {
namespace {

// A write-ahead log's header, and each frame's header before its page.
constexpr std::uintmax_t kLogHeaderBytes = 32;
constexpr std::uintmax_t kFrameHeaderBytes = 24;
// The smallest page SQLite writes; a log shorter than one frame of it holds no frame.
constexpr std::uintmax_t kSmallestPage = 512;

// The process id of a creation's temporary file name FILE.new.PID (with -journal, -wal or -shm
// after it), or 0 when the name is not one.
long CreationPid(const std::string& name, const std::string& prefix) {
  // For the prefix "history.sqlite3.new.", the name "history.sqlite3.new.4711-wal" leaves
  // "4711-wal" and gives 4711.
  if (!name.starts_with(prefix)) return 0;
  std::string_view rest = std::string_view(name).substr(prefix.size());
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    if (rest.ends_with(suffix)) {
      rest.remove_suffix(std::strlen(suffix));
      break;
    }
  }
  long pid = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
  // The digits must fill the whole rest, so "12a" is refused, as is a number too large for long.
  // Zero and negative values are refused because kill takes them for process groups.
  if (error != std::errc() || end != rest.data() + rest.size() || pid <= 0) return 0;
  return pid;
}

bool ProcessRuns(long pid) {
  // EPERM: it runs, as another user's process.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

// Joined as strings, because the path operator / would make the suffix a name inside a folder.
std::filesystem::path LogFile(const std::filesystem::path& file) { return file.string() + "-wal"; }
std::filesystem::path JournalFile(const std::filesystem::path& file) {
  return file.string() + "-journal";
}
std::filesystem::path SharedMemoryFile(const std::filesystem::path& file) {
  return file.string() + "-shm";
}

bool NameExists(const std::filesystem::path& file) {
  struct stat info {};
  // lstat does not follow links, so a link that leads nowhere still counts as a name in use. An
  // error other than ENOENT also counts as existing: only a clear "no such name" gives false.
  return ::lstat(file.c_str(), &info) == 0 || errno != ENOENT;
}

// stat follows links, so a link to a regular file passes.
Status CheckRegularFile(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) {
    // Saved at once, since the lstat below may overwrite errno.
    const int cause = errno;
    struct stat link {};
    if (cause == ENOENT && ::lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      return Error{"it is a symbolic link that leads nowhere"};
    }
    if (cause == ELOOP) return Error{"it is a symbolic link that leads back to itself"};
    return Error{std::string("it cannot be looked at (") + std::strerror(cause) + ")"};
  }
  if (S_ISREG(info.st_mode)) return Status::Ok();
  if (S_ISDIR(info.st_mode)) return Error{"it is a folder, not a file"};
  if (S_ISFIFO(info.st_mode)) return Error{"it is a named pipe, not a file"};
  if (S_ISSOCK(info.st_mode)) return Error{"it is a socket, not a file"};
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return Error{"it is a device, not a file"};
  return Error{"it is not a regular file"};
}

bool LogHoldsFrames(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(LogFile(file), error);
  // The error is tested first because file_size returns the largest possible value when it fails,
  // which would pass as a huge log. A missing log therefore gives false, and the smallest size
  // that counts is 32 + 24 + 512 = 568 bytes.
  return !error && size >= kLogHeaderBytes + kFrameHeaderBytes + kSmallestPage;
}

bool HasLogOrJournal(const std::filesystem::path& file) {
  // A journal counts by its name alone, even when empty, while a log must be long enough for a
  // frame.
  return LogHoldsFrames(file) || NameExists(JournalFile(file));
}

void RemoveLeftoversOfCreations(const std::filesystem::path& file) {
  const std::string prefix = file.filename().string() + ".new.";
  std::error_code error;
  std::vector<std::filesystem::path> leftovers;
  for (std::filesystem::directory_iterator it(file.parent_path(), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    const long pid = CreationPid(name, prefix);
    // This process's own files are passed over, as a creation may be under way, and so are those
    // of another process that still runs.
    if (pid != 0 && pid != static_cast<long>(::getpid()) && !ProcessRuns(pid)) {
      leftovers.push_back(it->path());
    }
  }
  // Removed only after the walk, because changing a directory while iterating over it leaves open
  // what the iterator reports. A file that cannot be removed is skipped without a message.
  for (const std::filesystem::path& leftover : leftovers) {
    std::filesystem::remove(leftover, error);
  }
}

// Syncing a directory makes the names created, renamed or removed in it last through a power loss,
// which syncing a file alone need not do. It is a best effort: the caller is not told of a
// failure.
void SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace lumora
