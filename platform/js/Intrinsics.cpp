#include "js/Intrinsics.h"

#include "js/ThrownValue.h"
#include "js/Values.h"

namespace js {

namespace {

JSValueRef builtIn(JSContextRef ctx, const char* name) {
  return getProperty(ctx, JSContextGetGlobalObject(ctx), name);
}

JSValueRef call(JSContextRef ctx, const ProtectedValue& function, JSValueRef argument) {
  JSValueRef exception = nullptr;
  JSValueRef result = JSObjectCallAsFunction(ctx, function.object(), nullptr, 1, &argument, &exception);
  if (exception) throw ThrownValue(ctx, exception);
  return result;
}

}  // namespace

Intrinsics::Intrinsics(JSContextRef ctx)
    : arrayIsArray_(ctx, getProperty(ctx, JSValueToObject(ctx, builtIn(ctx, "Array"), nullptr), "isArray")),
      string_(ctx, builtIn(ctx, "String")) {}

bool Intrinsics::isArray(JSContextRef ctx, JSValueRef value) const {
  return JSValueToBoolean(ctx, call(ctx, arrayIsArray_, value));
}

JSValueRef Intrinsics::string(JSContextRef ctx, JSValueRef value) const {
  return call(ctx, string_, value);
}

}  // namespace js
