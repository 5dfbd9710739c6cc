#pragma once

// The last resort of an ending: once the end of the application began (a
// termination signal, `host.exit`, a failed launch), the process has a fixed
// time to end through its shutdown; whatever then still holds it (a native
// call that never returns, a main thread blocked in a system call) no longer
// does. The time counts from the moment the end began, not from the moment
// the main run loop noticed, which a stuck main thread never does.
//
// Contract:
// - The constructor starts the deadline's thread ("quorin.deadline"), which
//   waits for `start` and takes no signals; it throws std::system_error
//   when the thread cannot be made.
// - `start(exitCode)` (the first call counts) starts the limit. If the
//   destructor has not run within `limit` after it, the thread writes
//   "quorin-host: the shutdown did not finish in time; ending at once" to
//   standard error, unless standard error cannot take it at once (the
//   message is then dropped: it never delays the exit), and ends the process
//   at once with `exitCode`, without running destructors that a stuck thread
//   might still need.
// - The destructor (the shutdown finished) stops and joins the thread.
// Threads: `start` from any thread, a signal watcher included; construct
// and destroy on one thread.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace ui {

class ShutdownDeadline {
 public:
  explicit ShutdownDeadline(std::chrono::milliseconds limit);
  ~ShutdownDeadline();
  ShutdownDeadline(const ShutdownDeadline&) = delete;
  ShutdownDeadline& operator=(const ShutdownDeadline&) = delete;

  void start(int exitCode);

 private:
  void wait();

  const std::chrono::milliseconds limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<int> exitCode_;
  std::chrono::steady_clock::time_point startedAt_;
  bool finished_ = false;
  std::thread thread_;
};

}  // namespace ui
