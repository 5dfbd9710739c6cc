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

void dispatchEngineSignal(int signal, siginfo_t* info, void* context) {
  // pthread_kill within this process arrives as SI_TKILL from this
  // process; the kernel lets no other process send SI_TKILL, or forge it
  // with sigqueue, under this process's id.
  if (info && info->si_code == SI_TKILL && info->si_pid == getpid()) {
    engineAction.sa_sigaction(signal, info, context);
    return;
  }
  foundation::TerminationSignals::relay(signal);
}

void filterEngineSignal(int signal, siginfo_t* info, void* context) {
  // The interrupted code may be between a failed call and its read of errno;
  // the engine's handler and the relay's write can both change it.
  const int interruptedErrno = errno;
  dispatchEngineSignal(signal, info, context);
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
