#pragma once

// Shared promises cross into JavaScript as JavaScript promises.
//
// Contract: the shared promise's state is read once, under its lock. Already
// resolved: a JavaScript promise already resolved with the converted value
// (or nothing); already rejected: one already rejected with the failure as an
// Error (bridge/StandardFailure.h). Pending: a pending JavaScript promise
// whose resolve and reject are handed to the shared promise's listeners
// through a `JSPromiseSettler`, so the outcome reaches JavaScript in a job on
// the JavaScript thread, whatever thread settles it.
// Threads: JavaScript thread only.

#include "bridge/Convert.h"
#include "bridge/JSPromiseSettler.h"
#include "bridge/SharedPromise.h"
#include "bridge/StandardFailure.h"
#include "js/Promise.h"

namespace bridge {

template <class T>
struct Convert<std::shared_ptr<SharedPromise<T>>> {
  using Promise = SharedPromise<T>;
  using Value = typename Promise::Value;

  static JSValueRef toJS(JSContextRef ctx, const std::shared_ptr<Promise>& promise) {
    const auto snapshot = promise->snapshot();
    if (const auto* value = std::get_if<Value>(&snapshot)) return js::makeResolvedPromise(ctx, valueToJS(ctx, *value));
    if (const auto* rejected = std::get_if<typename Promise::Rejected>(&snapshot)) {
      return js::makeRejectedPromise(ctx, makeJSError(ctx, rejected->failure));
    }
    return js::makePromise(ctx, [&](JSObjectRef resolve, JSObjectRef reject) {
      auto settler = std::make_shared<const JSPromiseSettler>(ctx, resolve, reject);
      if constexpr (std::is_void_v<T>) {
        promise->addOnResolvedListener([settler] { settler->resolveWith([](JSContextRef) -> JSValueRef { return nullptr; }); });
      } else {
        promise->addOnResolvedListener([settler](const Value& value) {
          settler->resolveWith([value](JSContextRef c) { return valueToJS(c, value); });
        });
      }
      promise->addOnRejectedListener([settler](const std::exception_ptr& failure) { settler->rejectWith(failure); });
    });
  }

 private:
  static JSValueRef valueToJS(JSContextRef ctx, const Value& value) {
    if constexpr (std::is_void_v<T>) {
      return nullptr;
    } else {
      return Convert<T>::toJS(ctx, value);
    }
  }
};

}  // namespace bridge
