// The filter in front of the engine's signal handler: whatever the handler it
// calls does, the code the signal interrupted finds errno as it left it.

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <cstdlib>

#include "js/EngineSignal.h"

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

}  // namespace
