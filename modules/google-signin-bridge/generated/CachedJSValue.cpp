/*
 * Captures a prop value once and later compares other values with it by JavaScript strict
 * equality. make picks a kind from the value and keeps a Boolean or a string copy inline, or an
 * object through the runtime's value cache. strictEquals tests the other value against that kind.
 */
#include "google-signin-bridge/generated/CachedJSValue.h"

#include <stdexcept>

#include "bridge/RuntimeState.h"
#include "js/ThreadCheck.h"

namespace quorin::googlesignin {

CachedJSValue CachedJSValue::make(JSContextRef ctx, JSValueRef value) {
  js::assertOnJavaScriptThread();
  if (JSValueIsUndefined(ctx, value)) return CachedJSValue(Kind::Undefined);
  if (JSValueIsBoolean(ctx, value)) {
    CachedJSValue cached(Kind::Boolean);
    cached.flag_ = JSValueToBoolean(ctx, value);
    return cached;
  }
  if (JSValueIsString(ctx, value)) {
    CachedJSValue cached(Kind::String);
    cached.text_ = std::make_shared<const js::JSStringHandle>(JSValueToStringCopy(ctx, value, nullptr));
    return cached;
  }
  if (JSValueIsObject(ctx, value)) {
    CachedJSValue cached(Kind::Object);
    cached.object_ = bridge::RuntimeState::current().valueCache().add(ctx, JSValueToObject(ctx, value, nullptr));
    return cached;
  }
  // Null, numbers and symbols fall through the checks above and end here.
  throw std::logic_error("a prop value of this kind is never cached");
}

bool CachedJSValue::isValid() const {
  // Only an object reference can lapse; an undefined, Boolean or string copy stays valid.
  return kind_ != Kind::Object || !object_.isReleased();
}

bool CachedJSValue::strictEquals(JSContextRef ctx, JSValueRef other) const {
  js::assertOnJavaScriptThread();
  switch (kind_) {
    case Kind::Undefined: return JSValueIsUndefined(ctx, other);
    case Kind::Boolean: return JSValueIsBoolean(ctx, other) && JSValueToBoolean(ctx, other) == flag_;
    case Kind::String: {
      if (!JSValueIsString(ctx, other)) return false;
      js::JSStringHandle copy(JSValueToStringCopy(ctx, other, nullptr));
      return JSStringIsEqual(text_->get(), copy.get());
    }
    case Kind::Object: {
      // A released object yields no reference, so it equals nothing.
      JSObjectRef kept = object_.get();
      return kept && JSValueIsStrictEqual(ctx, kept, other);
    }
  }
  return false;
}

}  // namespace quorin::googlesignin
