#pragma once

// The signals that end the process, taken by a thread of their own instead
// of a handler that could run anywhere, so that every one of them ends the
// host through its shutdown: SIGHUP (the terminal closed), SIGINT, SIGQUIT,
// SIGTERM, and SIGUSR1, SIGUSR2 and SIGALRM, whose standard action is to end
// the process too and which the host gives no other meaning. SIGPIPE is
// ignored: a write to a pipe whose reader went away fails instead (and the
// output is dropped), so a closed standard output never ends the host.
// SIGXFSZ is ignored too: under a file-size limit (`ulimit -f`) a write past
// it fails with EFBIG, which the writer reports like a full disk.
//
// Contract:
// - The constructor ignores SIGPIPE and SIGXFSZ, blocks the signals above in the calling
//   thread (threads made later inherit the mask, so make it before any other
//   thread) and starts the watcher thread ("quorin.signals"), which calls
//   `received(signal)` for each of them that reaches the process, and for
//   each signal handed over with `relay`. When it cannot make its
//   descriptors or its thread it throws std::system_error saying which, and
//   leaves nothing behind but the blocked signals.
// - `relay` hands over a signal that a handler caught instead of the watcher
//   (the JavaScript engine's SIGUSR1 guard, js/EngineSignal.h). It is
//   async-signal-safe; without a watcher, or after it ended, the signal is
//   dropped.
// - The destructor stops and joins the watcher; the signals stay blocked, so
//   one that comes later waits unseen until the process exits.
// Threads: construct and destroy on the main thread; `received` runs on the
// watcher; `relay` from anywhere, a signal handler included.

#include <functional>
#include <thread>

namespace foundation {

class TerminationSignals {
 public:
  explicit TerminationSignals(std::function<void(int signal)> received);
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  static void relay(int signal);

 private:
  void watch();

  std::function<void(int)> received_;
  int signals_ = -1;  // signalfd of the blocked signals
  int stop_ = -1;     // eventfd that ends the watcher
  std::thread watcher_;
};

}  // namespace foundation
