// Errors at the edges (files, imports, saves) are values the caller must look at.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace lumora {

// A message a user can act on: what failed, where, and why.
struct Error {
  std::string message;
};

// Success, or an error. [[nodiscard]] so a failed save cannot be ignored by accident.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Error error) : error_(std::move(error)) {}
  static Status Ok() { return {}; }

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const std::string& message() const {
    assert(!ok());
    return error_->message;
  }

 private:
  std::optional<Error> error_;
};

// A value, or an error.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Error error) : value_(std::move(error)) {}

  bool ok() const { return std::holds_alternative<T>(value_); }
  explicit operator bool() const { return ok(); }
  T& value() {
    assert(ok());
    return std::get<T>(value_);
  }
  const T& value() const {
    assert(ok());
    return std::get<T>(value_);
  }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const std::string& message() const {
    assert(!ok());
    return std::get<Error>(value_).message;
  }
  Status status() const { return ok() ? Status::Ok() : Status(std::get<Error>(value_)); }

 private:
  std::variant<T, Error> value_;
};

}  // namespace lumora
