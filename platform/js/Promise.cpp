/*
 * Wraps the engine's deferred promises. PendingPromise keeps the promise and its resolve and
 * reject functions protected, and calls one of them at most once. The free functions either make a
 * promise and settle it at once, or hand a new promise's functions to an executor.
 */
#include "js/Promise.h"

#include "js/Runtime.h"
#include "js/ThreadCheck.h"

namespace js {

PendingPromise::Parts PendingPromise::make(JSContextRef ctx) {
  Parts parts{};
  parts.promise = JSObjectMakeDeferredPromise(ctx, &parts.resolve, &parts.reject, nullptr);
  return parts;
}

// Delegates so that the three objects from one JSObjectMakeDeferredPromise call are protected in
// the member initializers.
PendingPromise::PendingPromise(JSContextRef ctx) : PendingPromise(ctx, make(ctx)) {}

PendingPromise::PendingPromise(JSContextRef ctx, Parts parts)
    : promise_(ctx, parts.promise), resolve_(ctx, parts.resolve), reject_(ctx, parts.reject) {}

void PendingPromise::resolve(JSContextRef ctx, JSValueRef value) {
  assertOnJavaScriptThread();
  settle(ctx, resolve_, value ? value : JSValueMakeUndefined(ctx));
}

void PendingPromise::reject(JSContextRef ctx, JSValueRef reason) {
  assertOnJavaScriptThread();
  settle(ctx, reject_, reason);
}

void PendingPromise::settle(JSContextRef ctx, const ProtectedValue& function, JSValueRef argument) {
  // settled_ is set before the call, so a resolve or reject reached again while the engine runs
  // the function does nothing.
  if (settled_) return;
  settled_ = true;
  JSValueRef exception = nullptr;
  JSObjectCallAsFunction(ctx, function.object(), nullptr, 1, &argument, &exception);
  // A throw from the settling function is reported on stderr, not passed to the caller.
  if (exception) reportException(ctx, "a promise reaction failed", exception);
}

JSObjectRef makePromise(JSContextRef ctx, const std::function<void(JSObjectRef, JSObjectRef)>& executor) {
  assertOnJavaScriptThread();
  JSObjectRef resolve = nullptr;
  JSObjectRef reject = nullptr;
  JSObjectRef promise = JSObjectMakeDeferredPromise(ctx, &resolve, &reject, nullptr);
  executor(resolve, reject);
  return promise;
}

JSObjectRef makeResolvedPromise(JSContextRef ctx, JSValueRef value) {
  assertOnJavaScriptThread();
  PendingPromise promise(ctx);
  promise.resolve(ctx, value);
  return promise.promise();
}

JSObjectRef makeRejectedPromise(JSContextRef ctx, JSValueRef reason) {
  assertOnJavaScriptThread();
  PendingPromise promise(ctx);
  promise.reject(ctx, reason);
  return promise.promise();
}

}  // namespace js
