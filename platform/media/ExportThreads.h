#pragma once

// The threads that exports run on, one per export ("quorin.export"), owned
// here rather than left detached: a thread that ended is joined when the next
// export starts, and the end of the application joins every one of them
// among the threads that hand completions to the shared executor
// (foundation/BackgroundThreads.h). By then the exports' owners have
// cancelled them, so the end waits only for each to stop and delete its
// output. A process that never ends them (a test) joins them as it exits.
//
// Contract: `start` runs `work` once on a new thread. After the end, `work`
// runs on the calling thread instead, so that its completion is still
// delivered exactly once.
// Threads: any but an export thread's own for the end.

#include <functional>

namespace media {

class ExportThreads {
 public:
  static void start(std::function<void()> work);
};

}  // namespace media
