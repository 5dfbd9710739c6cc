#include "ui/ShutdownDeadline.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "foundation/HostThreads.h"

namespace ui {

ShutdownDeadline::ShutdownDeadline(std::chrono::milliseconds limit) : limit_(limit) {
  // The thread takes no signal: one meant to end the process gracefully
  // must not end it here, by its default action, before it is watched.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  thread_ = std::thread([this] { wait(); });
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

ShutdownDeadline::~ShutdownDeadline() {
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void ShutdownDeadline::start(int exitCode) {
  {
    std::lock_guard lock(mutex_);
    if (exitCode_) return;
    exitCode_ = exitCode;
    startedAt_ = std::chrono::steady_clock::now();
  }
  changed_.notify_all();
}

void ShutdownDeadline::wait() {
  foundation::beginHostThread("deadline");
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return finished_ || exitCode_; });
  if (finished_) return;
  if (changed_.wait_until(lock, startedAt_ + limit_, [this] { return finished_; })) return;
  // Not std::cerr: the thread that hangs may hold its lock.
  static constexpr char message[] = "quorin-host: the shutdown did not finish in time; ending at once\n";
  [[maybe_unused]] const auto written = write(STDERR_FILENO, message, sizeof message - 1);
  std::_Exit(*exitCode_);
}

}  // namespace ui
