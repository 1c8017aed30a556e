// A small file system of its own for a test, where the system lets one be mounted (as root):
// a tmpfs of a few hundred KiB that can be filled up or made read-only, in a mount namespace of
// the test process alone, so that nothing stays mounted whatever happens to the test.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace lumora::testing {

class ScratchMount {
 public:
  // A tmpfs of `bytes` at a new folder under /tmp, or none where mounting is not allowed.
  static std::optional<ScratchMount> Make(std::size_t bytes, std::string& why) {
    if (!PrivateMounts(why)) return std::nullopt;
    char pattern[] = "/tmp/lumora-mount-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
      why = std::strerror(errno);
      return std::nullopt;
    }
    const std::string size = "size=" + std::to_string(bytes);
    if (::mount("lumora-test", pattern, "tmpfs", 0, size.c_str()) != 0) {
      why = std::string("mount: ") + std::strerror(errno);
      ::rmdir(pattern);
      return std::nullopt;
    }
    return ScratchMount(pattern);
  }
  ScratchMount(ScratchMount&& other) noexcept : path_(std::move(other.path_)) {
    other.path_.clear();
  }
  ScratchMount(const ScratchMount&) = delete;
  ~ScratchMount() {
    if (path_.empty()) return;
    ::umount2(path_.c_str(), MNT_DETACH);
    ::rmdir(path_.c_str());
  }

  const std::filesystem::path& path() const { return path_; }

  // Writes a filler file until the file system has no byte left.
  void FillUp() const {
    std::ofstream filler(path_ / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
  }
  void MakeRoom() const { std::filesystem::remove(path_ / "filler"); }

  bool RemountReadOnly() const {
    return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  bool RemountWritable() const {
    return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT, nullptr) == 0;
  }

 private:
  explicit ScratchMount(std::filesystem::path path) : path_(std::move(path)) {}

  // Mounts of this process alone from here on, once per process.
  static bool PrivateMounts(std::string& why) {
    static const std::string failure = [] {
      if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
      if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return std::string("private mounts: ") + std::strerror(errno);
      }
      return std::string();
    }();
    why = failure;
    return failure.empty();
  }

  std::filesystem::path path_;
};

}  // namespace lumora::testing
