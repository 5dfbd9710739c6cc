#pragma once

// The engine's built-in functions and objects that the host uses on the
// bundle's values, taken from the global object when the context is made,
// before any bundle code runs: a bundle that later replaces or deletes
// `Array.isArray`, `String`, `Object.keys`, `Error`, `TypeError`,
// `Function.prototype.call`, `Array.prototype.join` or any other of them
// changes nothing the host sees, and its replacement is never called.
//
// Contract: made right after the context, released before it (the runtime
// owns one per context and does both). What `isArray`, `string`, `keys` and
// `defineProperty` meet thrown (a Proxy trap, a getter, a toString) is
// thrown on as js::ThrownValue.
// Threads: JavaScript thread only.

#include <JavaScriptCore/JavaScript.h>

#include <optional>
#include <span>

#include "js/ProtectedValue.h"
#include "js/Values.h"

namespace js {

class Intrinsics {
 public:
  explicit Intrinsics(JSContextRef ctx);

  // Array.isArray(value), which sees through Proxies to the array they wrap
  // without calling their traps; a revoked Proxy's TypeError is thrown.
  bool isArray(JSContextRef ctx, JSValueRef value) const;
  // String(value), the engine's string conversion: a string value. For an
  // object it runs the object's own conversion (toString, valueOf, Proxy
  // traps).
  JSValueRef string(JSContextRef ctx, JSValueRef value) const;
  // Object.keys(object): a new array of the object's own enumerable string
  // keys, in the object's order (a Proxy's traps run).
  JSObjectRef keys(JSContextRef ctx, JSObjectRef object) const;
  // Object.defineProperty(object, name, descriptor).
  void defineProperty(JSContextRef ctx, JSObjectRef object, JSValueRef name, JSObjectRef descriptor) const;
  // Makes `value` the object's own data property `name`, writable,
  // enumerable and configurable unless `attributes` says read-only, don't
  // enumerate or don't delete: defined, as an object literal defines its
  // fields, so no setter on the object's prototypes runs (assignment, the
  // engine's JSObjectSetProperty, would call one the bundle put there). For
  // the host's own objects, which are no Proxy.
  void defineDataProperty(JSContextRef ctx, JSObjectRef object, JSValueRef name, JSValueRef value,
                          JSPropertyAttributes attributes = kJSPropertyAttributeNone) const;
  // The object's own property `name` as Object.getOwnPropertyDescriptor
  // sees it: nothing when the object has none, else its value, undefined
  // for an accessor (whose getter is not called). Runs none of the bundle's
  // code for an object that is no Proxy (a Proxy's trap would run).
  std::optional<JSValueRef> ownPropertyValue(JSContextRef ctx, JSObjectRef object, JSValueRef name) const;
  // value instanceof Error; false when the test throws (a Proxy trap).
  bool isError(JSContextRef ctx, JSValueRef value) const;
  // new Error(message), new TypeError(message) or new RangeError(message).
  JSObjectRef makeError(JSContextRef ctx, ErrorKind kind, JSValueRef message) const;
  // Error.prototype, which every error the engine makes inherits from.
  JSObjectRef errorPrototype() const { return errorPrototype_.object(); }
  // Function.prototype, for functions the host makes.
  JSObjectRef functionPrototype() const { return functionPrototype_.object(); }
  // Function.prototype.call.
  JSObjectRef functionCall() const { return functionCall_.object(); }
  // Array.prototype.join with no separator, applied to an array the host
  // made of strings: their concatenation. What the engine throws (a
  // RangeError for a string longer than it holds) is thrown as
  // js::ThrownValue.
  JSValueRef concatenate(JSContextRef ctx, JSObjectRef strings) const;

 private:
  ProtectedValue arrayIsArray_;
  ProtectedValue string_;
  ProtectedValue objectKeys_;
  ProtectedValue objectDefineProperty_;
  ProtectedValue objectGetOwnPropertyDescriptor_;
  // The descriptor that defineDataProperty hands to Object.defineProperty:
  // it inherits nothing, so only its own fields count, and the bundle never
  // sees it. `descriptorAttributes_` is what its flags say now.
  ProtectedValue dataDescriptor_;
  mutable JSPropertyAttributes descriptorAttributes_ = kJSPropertyAttributeNone;
  ProtectedValue error_;
  ProtectedValue typeError_;
  ProtectedValue rangeError_;
  ProtectedValue errorPrototype_;
  ProtectedValue functionPrototype_;
  ProtectedValue functionCall_;
  ProtectedValue arrayJoin_;
};

}  // namespace js
