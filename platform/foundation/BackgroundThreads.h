#pragma once

// The threads that serve the whole process rather than one object (the
// shared executor, the media framework's loading and export threads, the
// text conversion threads, the sign-in library's service thread), and the
// fixed order in which the end of the application ends them. Whoever makes
// such threads registers how to end them; `UIApplicationMain` ends them all
// once the JavaScript runtime has shut down and the main queue has closed, so
// that when the process reaches its static destructors no thread the host
// started still runs.
//
// The stages, in order. A stage's threads hand their completions only to
// stages after it, so nothing is handed to a thread that has already ended:
// - `completionSources`: threads whose completions go to the shared
//   executor or to a caller waiting for them (exports, media loads, the
//   conversion of long texts). Their end waits for them: by then their
//   owners have cancelled what runs (an export), and the rest is short.
// - `sharedExecutor`: the shared concurrent executor. Its end waits for the
//   work queued, which only hands outcomes to a runtime that is gone.
// - `services`: service threads that answer requests (the sign-in
//   library's). Their end drops the answers still queued: nobody is left to
//   hear them.
//
// Contract:
// - `atEnd(stage, end)` registers `end`, which must return only once its
//   threads have been joined. `endAll` runs every registered end once, stage
//   by stage, in registration order within a stage. An end registered after
//   `endAll` began runs at once, on the registering thread.
// - A process that never calls `endAll` (a test) keeps those threads until
//   it exits, as it would without this registry.
// - `processThreadPool` makes a pool for the rest of the process, ended at
//   `stage` with `atEnd`. It is never destroyed, only ended: work posted to
//   it after its end is dropped rather than posted to threads that are gone.
// Threads: any; `endAll` from a thread that none of the registered ends
// joins (the main thread).

#include <functional>
#include <string>

#include "foundation/ThreadPool.h"

namespace foundation {

enum class EndStage { completionSources, sharedExecutor, services };

class BackgroundThreads {
 public:
  static void atEnd(EndStage stage, std::function<void()> end);
  static void endAll();
};

ThreadPool& processThreadPool(std::string role, unsigned threads, EndStage stage, ThreadPool::AtEnd atEnd);

}  // namespace foundation
