#pragma once

// The task layer of asynchronous module functions.
//
// Contract:
// - An asynchronous body is a `Task<T>`: a C++20 coroutine (Asio's awaitable)
//   that the module interface starts on the shared concurrent executor. It
//   waits for completion handlers with `co_await` and Asio's
//   `asio::use_awaitable` (or `asio::async_initiate`), so no thread blocks
//   while it waits; it resumes on the executor. Work that would block an
//   executor thread for long (a file copy) runs on a thread of its own that
//   the task awaits (appframework/OwnThread.h).
// - `CancellationError` is the task layer's standard cancellation failure. A
//   body throws it when its work was cancelled; the bundle's promise is then
//   rejected with the code "cancelled".
// Threads: a task runs on threads of the shared concurrent executor, one at a
// time; the error is a plain value.

#include <asio/awaitable.hpp>

#include <stdexcept>

namespace appframework {

template <class T>
using Task = asio::awaitable<T>;

class CancellationError : public std::runtime_error {
 public:
  CancellationError() : std::runtime_error("the task was cancelled") {}
};

}  // namespace appframework
