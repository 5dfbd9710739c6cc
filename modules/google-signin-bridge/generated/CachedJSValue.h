#pragma once

// The JavaScript value a cached prop was made from, kept so that a later
// render can be compared with it (JavaScript ===) without converting again.
//
// Contract: a function (or any object) is kept in the bridge runtime's value
// cache, and the reference turns invalid once the runtime releases it;
// undefined, Booleans and strings are kept as copies, which stay valid.
// Other kinds are never cached (no prop converts them). Copies may be
// released on any thread.
// Threads: `make` and `strictEquals` on the JavaScript thread.

#include <JavaScriptCore/JavaScript.h>

#include <memory>

#include "bridge/ValueCache.h"
#include "js/JSStringHandle.h"

namespace quorin::googlesignin {

class CachedJSValue {
 public:
  static CachedJSValue make(JSContextRef ctx, JSValueRef value);

  bool isValid() const;
  bool strictEquals(JSContextRef ctx, JSValueRef other) const;

 private:
  enum class Kind { Undefined, Boolean, String, Object };
  explicit CachedJSValue(Kind kind) : kind_(kind) {}

  Kind kind_;
  bool flag_ = false;
  std::shared_ptr<const js::JSStringHandle> text_;
  bridge::CachedFunction object_;
};

}  // namespace quorin::googlesignin
