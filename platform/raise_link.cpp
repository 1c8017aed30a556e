// The raise socket: a Unix stream socket reached through /proc/self/fd, so that a data folder
// of any path length works, accepting only the user's own programs.
#include "platform/raise_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace lumora {

namespace {
constexpr std::string_view kRequest = "raise\n";
constexpr int kSendTimeoutMs = 500;  // a second start sends at once
constexpr int kBacklog = 4;

// An open folder, closed with the object.
class Folder {
 public:
  explicit Folder(const std::filesystem::path& dir)
      : fd_(::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
  ~Folder() {
    if (fd_ >= 0) ::close(fd_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  bool ok() const { return fd_ >= 0; }
  // The socket's address through the open folder: short whatever the folder's path.
  sockaddr_un Address() const {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path =
        "/proc/self/fd/" + std::to_string(fd_) + "/" + std::string(kRaiseSocketName);
    std::memcpy(address.sun_path, path.c_str(), std::min(path.size(), sizeof address.sun_path - 1));
    return address;
  }

 private:
  int fd_;
};

std::string Why() { return std::strerror(errno); }

bool FromThisUser(int connection) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         peer.uid == ::getuid();
}
}  // namespace

Result<RaiseListener> RaiseListener::Listen(const std::filesystem::path& dir) {
  const std::filesystem::path socket = dir / kRaiseSocketName;
  Folder folder(dir);
  if (!folder.ok()) return Error{"cannot open " + dir.string() + ": " + Why()};
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return Error{"cannot make the socket " + socket.string() + ": " + Why()};
  const sockaddr_un address = folder.Address();
  // We hold the lock, so a socket still there was left by a program that has ended.
  ::unlink(address.sun_path);
  const mode_t previous = ::umask(0077);  // the user's own programs only
  const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  ::umask(previous);
  if (bound != 0 || ::listen(fd, kBacklog) != 0) {
    const std::string why = Why();
    ::close(fd);
    return Error{"cannot listen on " + socket.string() + ": " + why};
  }
  return RaiseListener(fd, socket);
}

RaiseListener::RaiseListener(RaiseListener&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), socket_(std::move(other.socket_)) {}

RaiseListener& RaiseListener::operator=(RaiseListener&& other) noexcept {
  if (this != &other) {
    Stop();
    fd_ = std::exchange(other.fd_, -1);
    socket_ = std::move(other.socket_);
  }
  return *this;
}

RaiseListener::~RaiseListener() { Stop(); }

void RaiseListener::Stop() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  std::error_code ignored;
  std::filesystem::remove(socket_, ignored);
}

bool RaiseListener::TakeRequests() {
  bool raise = false;
  while (true) {
    const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (connection < 0) return raise;
    char text[16] = {};
    // The request is sent before the sender waits, so it has arrived or is on its way.
    pollfd ready{connection, POLLIN, 0};
    if (FromThisUser(connection) && ::poll(&ready, 1, kSendTimeoutMs) == 1) {
      const ssize_t got = ::recv(connection, text, sizeof text - 1, 0);
      raise =
          raise || (got > 0 && std::string_view(text, static_cast<std::size_t>(got)) == kRequest);
    }
    ::close(connection);
  }
}

Status AskToRaise(const std::filesystem::path& dir) {
  Folder folder(dir);
  if (!folder.ok()) return Error{"cannot open " + dir.string() + ": " + Why()};
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Error{"cannot make a socket: " + Why()};
  const sockaddr_un address = folder.Address();
  Status status;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    status = Error{"nobody listens on " + (dir / kRaiseSocketName).string() + ": " + Why()};
  } else if (::send(fd, kRequest.data(), kRequest.size(), MSG_NOSIGNAL) !=
             static_cast<ssize_t>(kRequest.size())) {
    status = Error{"cannot send to " + (dir / kRaiseSocketName).string() + ": " + Why()};
  }
  ::close(fd);
  return status;
}

}  // namespace lumora
