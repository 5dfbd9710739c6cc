#pragma once

// The threads on which the media framework loads assets and calls the
// completion handlers of its loads: a small pool of its own, so a handler
// never runs on the thread that asked.
//
// Contract: `dispatchLoad` queues work from any thread; it runs once, on a
// pool thread. The pool is never destroyed, so a thread that hands it work
// may outlive any object, the process's exit included.

#include <functional>

namespace media {

void dispatchLoad(std::function<void()> work);

}  // namespace media
