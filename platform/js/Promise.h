#pragma once

// JavaScript promises made by C++.
//
// Contract: a `PendingPromise` is a new pending promise with its resolve and
// reject functions; the first `resolve` or `reject` settles it and later ones
// do nothing. Promise reactions run when the outermost engine call returns,
// so settling from a job on the JavaScript thread runs the `then` handlers
// before that job ends. `makeResolvedPromise` and `makeRejectedPromise` answer
// promises that are already settled; `makePromise` hands a new promise's
// functions to the caller.
// Threads: JavaScript thread only, destruction included (it holds protected
// engine values). Code that settles from another thread posts a job that
// settles it, and keeps the object's last owner on the JavaScript thread.

#include <JavaScriptCore/JavaScript.h>

#include <functional>

#include "js/ProtectedValue.h"

namespace js {

class PendingPromise {
 public:
  explicit PendingPromise(JSContextRef ctx);

  JSObjectRef promise() const { return promise_.object(); }
  bool isSettled() const { return settled_; }
  void resolve(JSContextRef ctx, JSValueRef value);
  void reject(JSContextRef ctx, JSValueRef reason);

 private:
  struct Parts {
    JSObjectRef promise;
    JSObjectRef resolve;
    JSObjectRef reject;
  };
  PendingPromise(JSContextRef ctx, Parts parts);
  static Parts make(JSContextRef ctx);
  void settle(JSContextRef ctx, const ProtectedValue& function, JSValueRef argument);

  ProtectedValue promise_;
  ProtectedValue resolve_;
  ProtectedValue reject_;
  bool settled_ = false;
};

// A new pending promise; `executor` runs at once with its resolve and reject
// functions (each takes one argument), which it may keep to settle it later.
JSObjectRef makePromise(JSContextRef ctx, const std::function<void(JSObjectRef resolve, JSObjectRef reject)>& executor);
// A promise already resolved with `value` (undefined when null).
JSObjectRef makeResolvedPromise(JSContextRef ctx, JSValueRef value = nullptr);
// A promise already rejected with `reason`.
JSObjectRef makeRejectedPromise(JSContextRef ctx, JSValueRef reason);

}  // namespace js
