#pragma once

// The thread on which the account service's answers arrive, as network
// answers arrive on a thread of their own: completion callbacks of the
// sign-in library run here, never on the caller's thread.
//
// Contract: `post` runs work later, in order, on the one service thread
// ("quorin.signin"). The end of the application ends the thread last of the
// process's background threads (foundation/BackgroundThreads.h) and drops
// the answers still queued: nobody is left to hear them. Work posted after
// that never runs.
// Threads: any.

#include <functional>

namespace signin {

class ServiceQueue {
 public:
  static void post(std::function<void()> work);
  // True on the service thread.
  static bool isServiceThread();
};

}  // namespace signin
