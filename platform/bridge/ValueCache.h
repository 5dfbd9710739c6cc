#pragma once

// The per-runtime cache of JavaScript functions that native code keeps, and
// the counted references to them.
//
// Contract:
// - `add` keeps a function alive in the cache and answers a counted
//   reference to it. References may be copied, kept and dropped on any
//   thread; the engine value itself is only touched on the JavaScript thread.
// - A function nobody references any more is let go by a later `add` (or at
//   teardown); a referenced one stays until the runtime releases the cache,
//   after which every reference reports `isReleased()` and `get()` answers
//   null.
// Threads: `add` and `releaseAll` on the JavaScript thread, under the cache's
// lock; `CachedFunction` from any thread except `get` (JavaScript thread).

#include <JavaScriptCore/JavaScript.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "js/ThreadCheck.h"

namespace bridge {

class CachedFunction {
 public:
  CachedFunction() = default;

  // True once the runtime has released the function (or for an empty
  // reference).
  bool isReleased() const { return !entry_ || entry_->released.load(); }
  // JavaScript thread: the function, or null once released.
  JSObjectRef get() const {
    js::assertOnJavaScriptThread();
    return isReleased() ? nullptr : entry_->function;
  }

 private:
  friend class ValueCache;
  struct Entry {
    explicit Entry(JSObjectRef f) : function(f) {}
    JSObjectRef function;
    std::atomic<bool> released{false};
  };
  explicit CachedFunction(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}

  std::shared_ptr<Entry> entry_;
};

class ValueCache {
 public:
  CachedFunction add(JSContextRef ctx, JSObjectRef function);
  // Teardown: lets go of every function and marks every reference released.
  void releaseAll(JSContextRef ctx);

 private:
  void sweep(JSContextRef ctx);

  std::mutex mutex_;
  std::vector<std::shared_ptr<CachedFunction::Entry>> entries_;
  size_t nextSweep_ = 64;
};

}  // namespace bridge
