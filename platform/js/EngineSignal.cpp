#include "js/EngineSignal.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "foundation/TerminationSignals.h"

namespace js {

namespace {

struct sigaction engineAction;

// The engine reads its signal from JSC_SIGNAL_FOR_GC as a decimal number,
// else it takes SIGUSR1.
int engineSignal() {
  int signal = SIGUSR1;
  if (const char* chosen = std::getenv("JSC_SIGNAL_FOR_GC")) {
    int value = 0;
    if (std::sscanf(chosen, "%d", &value) == 1) signal = value;
  }
  return signal;
}

// A signal handler: async-signal-safe calls only. It runs between any two
// instructions of the thread it interrupts, which may be about to read
// errno, so it leaves errno as it found it (a full relay pipe fails the
// write, and the engine's handler is not ours to trust with it).
void filterEngineSignal(int signal, siginfo_t* info, void* context) {
  const int interruptedErrno = errno;
  // pthread_kill within this process arrives as SI_TKILL from this
  // process; the kernel lets no other process send SI_TKILL, or forge it
  // with sigqueue, under this process's id.
  if (info && info->si_code == SI_TKILL && info->si_pid == getpid()) {
    engineAction.sa_sigaction(signal, info, context);
  } else {
    foundation::TerminationSignals::relay(signal);
  }
  errno = interruptedErrno;
}

}  // namespace

void guardEngineSignal() {
  static std::once_flag guarded;
  std::call_once(guarded, [] {
    const int signal = engineSignal();
    struct sigaction current;
    if (sigaction(signal, nullptr, &current) != 0) return;
    // Without an engine handler of its own kind there is nothing to guard.
    if (!(current.sa_flags & SA_SIGINFO) || !current.sa_sigaction) return;
    engineAction = current;
    struct sigaction filter = current;
    filter.sa_sigaction = &filterEngineSignal;
    sigaction(signal, &filter, nullptr);
  });
}

}  // namespace js
