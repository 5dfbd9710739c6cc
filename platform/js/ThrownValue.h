#pragma once

// A JavaScript value on its way through native code to be thrown as it is:
// an exception the bundle's own code threw (a getter, a Proxy trap, a
// toString) that must reach the bundle unchanged, or an error built by hand.
//
// Contract: the value is kept alive (protected from the collector) for as
// long as any copy of the C++ exception exists. It is not a std::exception,
// so code that adds context to standard failures lets it pass untouched.
// Threads: JavaScript thread only, the copies' destruction included.

#include <JavaScriptCore/JavaScript.h>

#include <memory>

#include "js/ProtectedValue.h"

namespace js {

class ThrownValue {
 public:
  ThrownValue(JSContextRef ctx, JSValueRef value) : value_(std::make_shared<const ProtectedValue>(ctx, value)) {}

  JSValueRef value() const { return value_->get(); }

 private:
  // Shared, because the language copies exception objects.
  std::shared_ptr<const ProtectedValue> value_;
};

}  // namespace js
