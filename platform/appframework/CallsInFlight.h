#pragma once

// The asynchronous module calls of one registry that have started and not yet
// ended, so that the runtime's shutdown can wait for them: a call's body may
// still be cleaning up (deleting a job folder, say), and threads it started
// still hand their completions to the shared executor.
//
// Contract: every `begin` is matched by exactly one `end`, after the call's
// body has finished and its outcome has been handed on. `waitUntilNone`
// returns once no call runs.
// Threads: any.

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace appframework {

class CallsInFlight {
 public:
  void begin();
  void end();
  void waitUntilNone();

 private:
  std::mutex mutex_;
  std::condition_variable none_;
  std::size_t running_ = 0;
};

}  // namespace appframework
