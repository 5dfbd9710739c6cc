#pragma once

// The host's one task model: every asynchronous body, on whichever thread it
// runs, is a `Task<T>`, Asio's awaitable (a C++20 coroutine).
//
// Contract:
// - A task runs on the executor it is spawned on (`asio::co_spawn`), and
//   every step of it, after every wait, resumes there: asynchronous module
//   functions on the shared concurrent executor (appframework/
//   ConcurrentExecutor.h), bodies that belong to the main thread on the main
//   queue's executor (`foundation::MainQueue::shared().executor()`).
// - Moving to another thread is explicit: `co_await runOn(executor, task)`
//   (appframework/RunOn.h) runs `task` there and resumes the awaiting task
//   on its own executor. Awaiting another task directly runs it on the
//   awaiting task's executor.
// - A task waits for a completion handler with `co_await` (appframework/
//   AwaitCompletion.h, or Asio's `asio::use_awaitable`), so no thread blocks
//   while it waits; whichever thread calls the handler, the task resumes on
//   its executor. Work that would block an executor thread for long (a file
//   copy) runs on a thread of its own that the task awaits
//   (appframework/OwnThread.h).
// - A task whose executor no longer runs work (the main queue closed) is
//   destroyed without resuming: its frames and their locals are released.
// - `CancellationError` is the task layer's standard cancellation failure. A
//   body throws it when its work was cancelled; the bundle's promise is then
//   rejected with the code "cancelled".
// Threads: a task runs on threads of its executor, one step at a time; the
// error is a plain value.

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
