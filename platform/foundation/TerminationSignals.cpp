/*
 * Blocks the termination signals and reads them through a signalfd on a thread of its own. That
 * thread polls the signalfd, a process-wide relay pipe that handlers write single bytes into, and
 * an eventfd the destructor writes to stop it. The `watching` flag gates the relay, and the pipe
 * is drained at each start.
 */
#include "foundation/TerminationSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <system_error>

#include "foundation/HostThreads.h"

namespace foundation {

namespace {

constexpr std::array kTerminationSignals{SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM};

// The pipe that `relay` writes to: made with the first watcher and never
// closed, so a handler that read the descriptor never writes to one that
// was closed or reused meanwhile.
std::atomic<int> relayRead{-1};
std::atomic<int> relayWrite{-1};
std::atomic<bool> watching{false};

void makeRelayPipe() {
  if (relayRead.load() >= 0) return;
  int ends[2];
  // Non-blocking so that `relay` inside a handler never stalls on a full pipe (the byte is
  // dropped), and so that the read loops end once it is empty.
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), "cannot make the signal relay pipe");
  }
  relayRead = ends[0];
  relayWrite = ends[1];
}

void drain(int fd) {
  unsigned char buffer[64];
  while (read(fd, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> received) : received_(std::move(received)) {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kTerminationSignals) sigaddset(&set, signal);
  // The signals must be blocked for signalfd to receive them, instead of their default action
  // ending the process.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  try {
    signals_ = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signals_ < 0) throw std::system_error(errno, std::generic_category(), "cannot watch the termination signals");
    stop_ = eventfd(0, EFD_CLOEXEC);
    if (stop_ < 0) throw std::system_error(errno, std::generic_category(), "cannot watch the termination signals");
    makeRelayPipe();
    drain(relayRead);  // what was relayed while no watcher ran is dropped
    watching = true;
    try {
      watcher_ = std::thread([this] { watch(); });
    } catch (const std::system_error& failure) {
      throw std::system_error(failure.code(), "cannot start the thread that watches the termination signals");
    }
  } catch (...) {
    // Only the descriptors already made are closed; the relay pipe is never closed.
    watching = false;
    if (signals_ >= 0) close(signals_);
    if (stop_ >= 0) close(stop_);
    throw;
  }
}

TerminationSignals::~TerminationSignals() {
  // Cleared first so that later relays are dropped. The eventfd write then wakes poll, and the
  // join comes before closing, so the watcher never polls a closed descriptor.
  watching = false;
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = write(stop_, &one, sizeof one);
  watcher_.join();
  close(signals_);
  close(stop_);
}

void TerminationSignals::relay(int signal) {
  if (!watching.load()) return;
  // Signal numbers fit in one byte, which the watcher hands back as the number.
  const auto byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] const auto written = write(relayWrite.load(), &byte, 1);
}

void TerminationSignals::watch() {
  beginHostThread("signals");
  std::array<pollfd, 3> watched{pollfd{signals_, POLLIN, 0}, pollfd{relayRead.load(), POLLIN, 0},
                                pollfd{stop_, POLLIN, 0}};
  for (;;) {
    if (poll(watched.data(), watched.size(), -1) < 0) continue;
    if (watched[2].revents) return;
    signalfd_siginfo info;
    while (read(signals_, &info, sizeof info) == sizeof info) received_(static_cast<int>(info.ssi_signo));
    unsigned char relayed = 0;
    while (read(watched[1].fd, &relayed, 1) == 1) received_(relayed);
  }
}

}  // namespace foundation
