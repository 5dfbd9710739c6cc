#pragma once

// The threads on which the media framework loads assets and calls the
// completion handlers of its loads: a small pool of its own
// ("quorin.loading"), so a handler never runs on the thread that asked.
//
// Contract: `dispatchLoad` queues work from any thread; it runs once, on a
// pool thread. The end of the application ends the pool among the threads
// that hand completions to the shared executor
// (foundation/BackgroundThreads.h), waiting for the loads queued; a load
// queued after that never runs.

#include <functional>

namespace media {

void dispatchLoad(std::function<void()> work);

}  // namespace media
