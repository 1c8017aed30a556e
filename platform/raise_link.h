// A second start brings the running window to the front: the running program listens on a
// small local socket beside its lock, and a second start sends it one request there.
#pragma once

#include <filesystem>

#include "base/result.h"

namespace lumora {

// The socket's name in the folder of the lock.
inline constexpr const char* kRaiseSocketName = "history.sqlite3.raise";

class RaiseListener {
 public:
  // Listens in `dir`; call it only while holding the folder's lock, since a socket left by a
  // program that ended without cleaning up is replaced. The error says why it could not listen
  // (the program runs on without answering second starts).
  static Result<RaiseListener> Listen(const std::filesystem::path& dir);
  RaiseListener(RaiseListener&& other) noexcept;
  RaiseListener& operator=(RaiseListener&& other) noexcept;
  RaiseListener(const RaiseListener&) = delete;
  ~RaiseListener();  // stops listening and removes the socket

  // Readable when a second start is waiting.
  int fd() const { return fd_; }
  // Takes every waiting request without blocking; true when at least one came from a program
  // of this user asking to raise.
  bool TakeRequests();

 private:
  RaiseListener(int fd, std::filesystem::path socket) : fd_(fd), socket_(std::move(socket)) {}
  void Stop();
  int fd_ = -1;
  std::filesystem::path socket_;
};

// Asks the program listening in `dir` to come to the front; an error when nobody listens.
Status AskToRaise(const std::filesystem::path& dir);

}  // namespace lumora
