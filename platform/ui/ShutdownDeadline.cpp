#include "ui/ShutdownDeadline.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "foundation/HostThreads.h"

namespace ui {

namespace {

// Writes `text` to `fd` if that can be done at once, else drops it: the
// thread stuck in the shutdown may be stuck writing to that very descriptor
// (a full pipe nobody reads, a terminal stopped with Ctrl-S), and a blocking
// write would hold the exit up for ever. The descriptor's own flags are
// shared with every process that holds it, so they stay as they are: a pipe
// or a terminal is opened anew, without waiting, through /proc.
void writeWithoutWaiting(int fd, std::string_view text) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return;
  if (S_ISREG(info.st_mode) || S_ISBLK(info.st_mode)) {
    [[maybe_unused]] const auto written = write(fd, text.data(), text.size());
    return;
  }
  if (S_ISSOCK(info.st_mode)) {
    [[maybe_unused]] const auto sent = send(fd, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    return;
  }
  char path[32];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  const int reopened = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (reopened < 0) return;
  [[maybe_unused]] const auto written = write(reopened, text.data(), text.size());
  close(reopened);
}

}  // namespace

ShutdownDeadline::ShutdownDeadline(std::chrono::milliseconds limit) : limit_(limit) {
  // The thread takes no signal: one meant to end the process gracefully
  // must not end it here, by its default action, before it is watched.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  try {
    thread_ = std::thread([this] { wait(); });
  } catch (const std::system_error& failure) {
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    throw std::system_error(failure.code(), "cannot start the thread of the shutdown's time limit");
  }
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
  writeWithoutWaiting(STDERR_FILENO, message);
  std::_Exit(*exitCode_);
}

}  // namespace ui
