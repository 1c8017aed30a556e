// Output files written through a temporary file and a rename, and the check of standard output.
#include "base/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "base/text.h"

namespace lumora {

namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows before it gives up with ELOOP.
constexpr int kMaxLinksFollowed = 40;
// Temporary names tried before giving up: each is taken only if no file has it.
constexpr int kMaxTempNames = 100;
constexpr mode_t kNewFileMode = 0666;  // less the user's umask, as any new file
constexpr mode_t kPermissionBits = 0777;

std::string Shown(const fs::path& path) { return ShownText(path.string(), kMaxShownPath); }

Error WriteError(const fs::path& path, const std::string& why) {
  return Error{"Could not write " + Shown(path) + ": " + why + "."};
}

Error WriteError(const fs::path& path, int error) { return WriteError(path, std::strerror(error)); }

// Closes the descriptor on every path out of a function.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and tells how it went: some file systems report a failed write only here.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// 0 when every byte was written, otherwise the errno of the failure.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The program's standard output or error when `target` is that very file.
std::optional<int> StandardStreamOf(const struct stat& target) {
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat stream {};
    if (::fstat(fd, &stream) == 0 && SameFile(stream, target)) return fd;
  }
  return std::nullopt;
}

// The path with every symbolic link of its last part followed: the name a new file takes, so
// that a link keeps pointing where it pointed. A missing file ends the walk.
Result<fs::path> FollowLinks(const fs::path& path) {
  fs::path current = path;
  for (int followed = 0; followed <= kMaxLinksFollowed; ++followed) {
    struct stat link {};
    if (::lstat(current.c_str(), &link) != 0) {
      if (errno == ENOENT) return current;
      return WriteError(path, errno);
    }
    if (!S_ISLNK(link.st_mode)) return current;
    std::error_code error;
    const fs::path target = fs::read_symlink(current, error);
    if (error) return WriteError(path, error.message());
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return WriteError(path, ELOOP);
}

enum class Truncate { No, Yes };

Status WriteDirectly(const fs::path& path, std::string_view bytes, Truncate truncate) {
  const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (truncate == Truncate::Yes ? O_TRUNC : 0);
  FileDescriptor fd(::open(path.c_str(), flags));
  if (fd.get() < 0) return WriteError(path, errno);
  if (const int error = WriteAll(fd.get(), bytes); error != 0) return WriteError(path, error);
  if (fd.Close() != 0) return WriteError(path, errno);
  return Status::Ok();
}

Status WriteToStream(const fs::path& path, int fd, std::string_view bytes) {
  std::cout.flush();
  std::fflush(nullptr);  // what the program printed before comes first
  if (const int error = WriteAll(fd, bytes); error != 0) return WriteError(path, error);
  return Status::Ok();
}

// Makes the rename survive a power loss, as far as the folder allows.
void SyncFolder(const fs::path& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

// Writes `bytes` under a temporary name beside `file` and renames it over `file`. `existing` is
// the file that is there now, if any, whose permissions the new one keeps.
Status ReplaceFile(const fs::path& shownPath, const fs::path& file, std::string_view bytes,
                   const struct stat* existing) {
  // A file the user made read-only is not replaced behind their back.
  if (existing != nullptr && ::access(file.c_str(), W_OK) != 0) {
    return WriteError(shownPath, errno);
  }
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < kMaxTempNames; ++attempt) {
    // Short, so that it fits beside a file whose own name is as long as names may be.
    temp =
        folder / (".lumora-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp");
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd < 0 && errno != EEXIST) return WriteError(shownPath, errno);
  }
  if (fd < 0) return WriteError(shownPath, EEXIST);
  FileDescriptor written(fd);

  int error = 0;
  if (existing != nullptr && ::fchmod(fd, existing->st_mode & kPermissionBits) != 0) error = errno;
  if (error == 0) error = WriteAll(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (written.Close() != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), file.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());  // ours alone; the file itself is as it was
    return WriteError(shownPath, error);
  }
  SyncFolder(folder);
  return Status::Ok();
}

}  // namespace

Status WriteOutputFile(const fs::path& path, std::string_view bytes) {
  if (path.empty()) return Error{"Could not write a file: no file name was given."};
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) {
    // A name not taken yet (or a link to one): the file is made there.
    if (errno != ENOENT) return WriteError(path, errno);
    Result<fs::path> file = FollowLinks(path);
    if (!file) return file.status();
    return ReplaceFile(path, *file, bytes, nullptr);
  }
  if (S_ISDIR(target.st_mode)) return WriteError(path, "it is a folder");
  if (const std::optional<int> stream = StandardStreamOf(target)) {
    return WriteToStream(path, *stream, bytes);
  }
  if (!S_ISREG(target.st_mode)) return WriteDirectly(path, bytes, Truncate::No);

  Result<fs::path> file = FollowLinks(path);
  if (!file) return file.status();
  struct stat found {};
  // A link of the system's own (/proc/PID/fd/N) may name a file that no path reaches any more.
  if (::stat(file->c_str(), &found) != 0 || !SameFile(found, target)) {
    return WriteDirectly(path, bytes, Truncate::Yes);
  }
  return ReplaceFile(path, *file, bytes, &target);
}

Status FinishStandardOutput() {
  // The C stream first: it holds what std::cout printed, and its failure carries the reason.
  errno = 0;
  const bool flushFailed = std::fflush(stdout) != 0;
  const int error = errno;
  std::cout.flush();
  if (flushFailed || !std::cout || std::ferror(stdout) != 0) {
    std::string message = "Could not write to standard output";
    if (flushFailed && error != 0) message += std::string(": ") + std::strerror(error);
    return Error{message + "; what was printed is incomplete."};
  }
  return Status::Ok();
}

}  // namespace lumora
