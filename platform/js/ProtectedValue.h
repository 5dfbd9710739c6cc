#pragma once

// Keeps a JavaScript value alive while C++ holds it (JSValueProtect), and
// lets go of it when destroyed.
// Threads: JavaScript thread only, creation and destruction included; whoever
// owns one must release it before the runtime releases its context (a
// teardown hook is the place).

#include <JavaScriptCore/JavaScript.h>

#include "js/ThreadCheck.h"

namespace js {

class ProtectedValue {
 public:
  ProtectedValue(JSContextRef ctx, JSValueRef value) : ctx_(ctx), value_(value) {
    assertOnJavaScriptThread();
    JSValueProtect(ctx_, value_);
  }
  ~ProtectedValue() {
    if (!value_) return;
    assertOnJavaScriptThread();
    JSValueUnprotect(ctx_, value_);
  }
  ProtectedValue(const ProtectedValue&) = delete;
  ProtectedValue& operator=(const ProtectedValue&) = delete;
  ProtectedValue(ProtectedValue&& other) noexcept : ctx_(other.ctx_), value_(other.value_) { other.value_ = nullptr; }

  JSValueRef get() const { return value_; }
  JSObjectRef object() const { return JSValueToObject(ctx_, value_, nullptr); }

 private:
  JSContextRef ctx_;
  JSValueRef value_;
};

}  // namespace js
