#pragma once

// The answer of a forwarding operation of the wrapper: a value (nothing for
// an operation without one), or the standard failure the module object's
// call ended with.
// Threads: a plain value.

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace quorin::googlesignin {

template <class T>
class CallResult {
 public:
  static CallResult success(T value) { return CallResult(std::move(value), nullptr); }
  static CallResult failure(std::exception_ptr error) { return CallResult(std::nullopt, std::move(error)); }

  bool hasError() const { return error_ != nullptr; }
  const std::exception_ptr& error() const { return error_; }
  T& value() { return *value_; }

 private:
  CallResult(std::optional<T> value, std::exception_ptr error) : value_(std::move(value)), error_(std::move(error)) {}

  std::optional<T> value_;
  std::exception_ptr error_;
};

template <>
class CallResult<void> {
 public:
  static CallResult success() { return CallResult(nullptr); }
  static CallResult failure(std::exception_ptr error) { return CallResult(std::move(error)); }

  bool hasError() const { return error_ != nullptr; }
  const std::exception_ptr& error() const { return error_; }

 private:
  explicit CallResult(std::exception_ptr error) : error_(std::move(error)) {}

  std::exception_ptr error_;
};

}  // namespace quorin::googlesignin
