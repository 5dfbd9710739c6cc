#pragma once

// JavaScript functions whose body is a C++ callable.
//
// Contract: the callable runs on the JavaScript thread with the engine
// context, `this` and the arguments. A `js::Exception` it throws reaches
// JavaScript as an Error of its kind with its message; a `js::ThrownValue`
// is thrown as that very value; any other std::exception becomes an Error with
// its what() text. The callable is owned by the function object and destroyed
// when the engine collects it, which may happen on any thread: captures must
// be safe to release anywhere.

#include <JavaScriptCore/JavaScript.h>

#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "js/ThrownValue.h"
#include "js/Values.h"

namespace js {

using HostCallable = std::function<JSValueRef(JSContextRef ctx, JSObjectRef self, std::span<const JSValueRef> arguments)>;

// A failure thrown into JavaScript as a new Error of the given kind.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message, ErrorKind kind = ErrorKind::Error)
      : std::runtime_error(message), kind_(kind) {}
  ErrorKind kind() const { return kind_; }

 private:
  ErrorKind kind_;
};

JSObjectRef makeFunction(JSContextRef ctx, std::string_view name, HostCallable body);

// Runs `body` as the engine's call of a host function runs its callable: the
// body's result, or, when it throws, undefined with `*exception` set as
// above. For engine callbacks of other kinds.
template <class Body>
JSValueRef callGuarded(JSContextRef ctx, JSValueRef* exception, Body body) {
  try {
    return body();
  } catch (const Exception& failure) {
    *exception = makeError(ctx, failure.what(), failure.kind());
  } catch (const ThrownValue& thrown) {
    *exception = thrown.value();
  } catch (const std::exception& failure) {
    *exception = makeError(ctx, failure.what());
  }
  return undefinedValue(ctx);
}

}  // namespace js
