#pragma once

// The check of "JavaScript thread only": an entry point that must run on a
// runtime's JavaScript thread starts with it, so that a call from another
// thread fails loudly where it is made instead of racing the engine.
//
// Contract:
// - `onJavaScriptThread()` is true on the JavaScript thread of any runtime
//   (the runtime marks its thread when it starts it; js/Runtime.cpp).
// - `assertOnJavaScriptThread()` passes there. Anywhere else it reports the
//   function that called it and aborts (foundation::reportWrongThread).
//   Active in builds without NDEBUG, nothing in release builds, as
//   foundation/ThreadCheck.h.
// Threads: any.

#include <source_location>

#include "foundation/ThreadCheck.h"

namespace js {

bool onJavaScriptThread();

inline void assertOnJavaScriptThread(
    [[maybe_unused]] const std::source_location& caller = std::source_location::current()) {
#ifndef NDEBUG
  if (!onJavaScriptThread()) foundation::reportWrongThread(caller, "the JavaScript thread");
#endif
}

}  // namespace js
