#pragma once

// The engine's built-in functions that the host applies to the bundle's
// values, taken from the global object when the context is made, before any
// bundle code runs: a bundle that later replaces or deletes `Array.isArray`
// or `String` changes nothing the host sees.
//
// Contract: made right after the context, released before it (the runtime
// owns one per context and does both).
// Threads: JavaScript thread only.

#include <JavaScriptCore/JavaScript.h>

#include "js/ProtectedValue.h"

namespace js {

class Intrinsics {
 public:
  explicit Intrinsics(JSContextRef ctx);

  // Array.isArray(value), which sees through Proxies to the array they wrap
  // without calling their traps; a revoked Proxy's TypeError is thrown as
  // js::ThrownValue.
  bool isArray(JSContextRef ctx, JSValueRef value) const;
  // String(value), the engine's string conversion: a string value. For an
  // object it runs the object's own conversion (toString, valueOf, Proxy
  // traps); what that throws is thrown as js::ThrownValue.
  JSValueRef string(JSContextRef ctx, JSValueRef value) const;

 private:
  ProtectedValue arrayIsArray_;
  ProtectedValue string_;
};

}  // namespace js
