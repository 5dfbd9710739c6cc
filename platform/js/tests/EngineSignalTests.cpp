// The filter in front of the engine's signal handler, run as the process
// runs it: with the engine's handler installed and a signal watcher whose
// relay pipe can fill.

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <future>
#include <thread>

#include "foundation/TerminationSignals.h"
#include "js/Runtime.h"

namespace {

// A handler that changes errno breaks whatever the interrupted thread does
// with it next. Here the watcher hangs in its first `received`, so the
// signals relayed after it fill the relay pipe and the filter's write fails:
// the thread that took each signal must still find its own errno.
TEST(EngineSignal, TheFilterLeavesTheInterruptedThreadsErrnoAlone) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  foundation::TerminationSignals signals([released](int) { released.wait(); });
  const js::Runtime runtime;  // the engine installs its handler, the host its filter

  int spoiledAfter = -1;
  std::thread signalled([&] {
    sigset_t engineSignal;
    sigemptyset(&engineSignal);
    sigaddset(&engineSignal, SIGUSR1);
    pthread_sigmask(SIG_UNBLOCK, &engineSignal, nullptr);
    // Far more than a pipe holds.
    for (int sent = 0; sent < 200000 && spoiledAfter < 0; ++sent) {
      errno = ENOTRECOVERABLE;
      // SI_QUEUE, as from outside the engine: the filter relays it.
      pthread_sigqueue(pthread_self(), SIGUSR1, sigval{});
      if (errno != ENOTRECOVERABLE) spoiledAfter = sent;
    }
  });
  signalled.join();
  release.set_value();
  EXPECT_EQ(spoiledAfter, -1);
}

}  // namespace
