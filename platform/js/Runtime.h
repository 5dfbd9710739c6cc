#pragma once

// The JavaScript runtime: one JavaScriptCore context owned by a dedicated
// JavaScript thread.
//
// Contract:
// - The constructor starts the JavaScript thread and creates the context
//   there, with `console.log`/`console.error` and an empty global `host`
//   object that bindings fill.
// - Every engine call happens on the JavaScript thread. Other threads hand
//   work to it with `post` (or through the `JobQueue`, which they may hold
//   weakly); jobs run one at a time in the order they were posted.
// - A C++ exception that escapes a job is reported on stderr; an uncaught
//   JavaScript exception inside a callback and an unhandled promise rejection
//   are reported with their message and stack. The runtime keeps running.
// - `shutdown` first stops script: from then on the engine ends any script
//   that keeps the JavaScript thread for longer than `kScriptStopInterval`,
//   so a busy bundle cannot hold the shutdown up (a native call that never
//   returns to the engine still can). It then runs the stop hooks, once
//   each, on the calling thread; then, on the JavaScript thread, the jobs
//   already queued and the teardown hooks (latest first); then closes the
//   queue (later posts are dropped) and releases the context. The destructor
//   shuts down if that has not happened and joins the thread.
// - `current()` is the runtime whose JavaScript thread calls it; per-runtime
//   state (the property-name cache, the engine's built-ins as they were at
//   start, the bridge runtime's state) hangs off it.

#include <JavaScriptCore/JavaScript.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "js/Intrinsics.h"
#include "js/PropertyNames.h"

namespace js {

using Job = std::function<void(JSContextRef ctx)>;

// How long script may run once the runtime is shutting down.
inline constexpr std::chrono::milliseconds kScriptStopInterval{500};

// The JavaScript thread's queue of jobs. Held weakly by whoever must not keep
// the runtime alive; posting to a closed queue does nothing.
class JobQueue {
 public:
  virtual ~JobQueue() = default;
  // Any thread. Answers false when the job was dropped because the runtime
  // has shut down.
  virtual bool post(Job job) = 0;
  // True on the JavaScript thread.
  virtual bool isCurrentThread() const = 0;
};

class Runtime {
 public:
  explicit Runtime(const std::string& name = "quorin");
  ~Runtime();

  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  bool post(Job job);
  std::shared_ptr<JobQueue> jobQueue() const;
  bool isJSThread() const;

  // JavaScript thread only.
  static Runtime& current();
  JSGlobalContextRef context() const { return context_; }
  PropertyNameCache& propertyNames() { return propertyNames_; }
  const Intrinsics& intrinsics() const { return *intrinsics_; }
  JSObjectRef hostObject() const;
  void addTeardownHook(std::function<void(JSContextRef)> hook);

  // Any thread. `hook` runs once when the shutdown begins, on the thread that
  // calls `shutdown`, while the JavaScript thread may still be busy: it must
  // not touch the engine. Added after the shutdown began, it runs at once.
  void addStopHook(std::function<void()> hook);

  // Any thread. The future is ready once the context is released.
  std::shared_future<void> shutdown();

 private:
  void threadMain(std::promise<void>& ready);
  void teardown();

  class ThreadQueue;
  std::shared_ptr<ThreadQueue> queue_;
  JSGlobalContextRef context_ = nullptr;
  std::vector<std::function<void(JSContextRef)>> teardownHooks_;
  std::atomic<bool> stopping_{false};
  std::mutex stopHooksMutex_;  // orders addStopHook against the start of the shutdown
  std::vector<std::function<void()>> stopHooks_;
  PropertyNameCache propertyNames_;
  std::optional<Intrinsics> intrinsics_;
  std::promise<void> released_;
  std::shared_future<void> releasedFuture_;
  std::once_flag shutdownOnce_;
  std::unique_ptr<std::thread> thread_;
};

// Reports a thrown JavaScript value on stderr, prefixed with what was running.
void reportException(JSContextRef ctx, const std::string& what, JSValueRef exception);

}  // namespace js
