#pragma once

// Settles a pending JavaScript promise from any thread.
//
// Contract: made on the JavaScript thread from the promise's resolve and
// reject functions (kept in the runtime's value cache) and the runtime's
// dispatcher (held weakly). `resolveWith` and `rejectWith` may be called on
// any thread: each queues one job on the JavaScript thread that makes the
// value there and calls the function with it. When the dispatcher is gone the
// outcome is dropped without a word and the promise stays pending; when
// making the value fails, the promise is rejected with an Error holding the
// failure's text.
// Threads: construction on the JavaScript thread; the rest any thread.

#include <JavaScriptCore/JavaScript.h>

#include <exception>
#include <functional>
#include <memory>

#include "bridge/Dispatcher.h"
#include "bridge/ValueCache.h"

namespace bridge {

class JSPromiseSettler {
 public:
  // Makes the value to resolve with, on the JavaScript thread; null for none.
  using ValueMaker = std::function<JSValueRef(JSContextRef ctx)>;

  JSPromiseSettler(JSContextRef ctx, JSObjectRef resolve, JSObjectRef reject);

  void resolveWith(ValueMaker makeValue) const;
  void rejectWith(std::exception_ptr failure) const;

 private:
  void post(std::function<void(JSContextRef)> job) const;

  CachedFunction resolve_;
  CachedFunction reject_;
  std::weak_ptr<Dispatcher> dispatcher_;
};

}  // namespace bridge
