// The filter in front of the engine's signal handler: whatever the handler it
// calls does, and whether it relays the signal or hands it to the engine, the
// code the signal interrupted finds errno as it left it.

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <future>
#include <thread>

#include "foundation/TerminationSignals.h"
#include "js/EngineSignal.h"
#include "js/Runtime.h"

namespace {

// Stands in for the engine's handler, installed before the filter, as the
// engine's first context installs its own; it fails a call, as a handler
// that waits on a semaphore or writes to a pipe can.
void engineHandlerThatSetsErrno(int, siginfo_t*, void*) { errno = EIO; }

TEST(EngineSignal, TheInterruptedCodeKeepsItsErrno) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A child process of its own: the filter is put in place once per process.
  EXPECT_EXIT(
      {
        struct sigaction engine {};
        engine.sa_sigaction = &engineHandlerThatSetsErrno;
        engine.sa_flags = SA_SIGINFO;
        sigemptyset(&engine.sa_mask);
        sigaction(SIGUSR1, &engine, nullptr);
        js::guardEngineSignal();
        errno = ENOENT;
        pthread_kill(pthread_self(), SIGUSR1);  // the engine's own way of sending it
        std::exit(errno == ENOENT ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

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
