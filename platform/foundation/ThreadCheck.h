#pragma once

// Checks of the thread contracts that headers state ("main thread only"): an
// entry point that must run on one thread starts with a check, so that a call
// from another thread fails loudly where it is made instead of racing.
//
// Contract:
// - `assertOnMainThread()` passes on the main thread (the main queue's, see
//   MainQueue::isMainThread). Anywhere else it reports the function that
//   called it through `reportWrongThread`.
// - The checks are active in builds without NDEBUG (Debug, and so the
//   sanitizer builds) and compile to nothing in release builds.
// - `reportWrongThread`, compiled in every build, writes one line to standard
//   error naming the function, its source file and line, and the thread it
//   must run on; then it aborts the process.
// Threads: any; telling threads apart is what they are for.

#include <source_location>
#include <string_view>

#include "foundation/MainQueue.h"

namespace foundation {

[[noreturn]] void reportWrongThread(const std::source_location& caller, std::string_view requiredThread);

inline void assertOnMainThread([[maybe_unused]] const std::source_location& caller = std::source_location::current()) {
#ifndef NDEBUG
  if (!MainQueue::shared().isMainThread()) reportWrongThread(caller, "the main thread");
#endif
}

}  // namespace foundation
