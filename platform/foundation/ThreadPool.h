#pragma once

// A fixed number of named threads that run the work posted to one Asio
// context, in the order posted, until the pool ends.
//
// Contract:
// - The threads start with the pool, each named by `role` (ThreadName.h).
// - `context()` is where work goes: `asio::post`, `asio::co_spawn`, or its
//   executor.
// - `end` ends the pool once: `AtEnd::wait` lets the work queued (and the
//   coroutines spawned on it) run to their end first; `AtEnd::drop` lets the
//   work that runs now finish and never starts the rest. Either way every
//   thread of the pool has been joined when it returns, and work posted later
//   never runs. The destructor ends the pool with `wait` if nobody did.
// Threads: `context` and posting from any thread; `end` from any thread but
// the pool's own.

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace foundation {

class ThreadPool {
 public:
  enum class AtEnd { wait, drop };

  ThreadPool(std::string role, unsigned threads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  asio::io_context& context() { return context_; }
  void end(AtEnd atEnd);

 private:
  asio::io_context context_;
  asio::executor_work_guard<asio::io_context::executor_type> keepAlive_{context_.get_executor()};
  std::once_flag ended_;
  std::vector<std::thread> threads_;  // last: started once the rest exists
};

}  // namespace foundation
