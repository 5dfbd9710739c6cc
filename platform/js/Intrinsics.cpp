#include "js/Intrinsics.h"

#include "js/ThrownValue.h"

namespace js {

namespace {

JSValueRef builtIn(JSContextRef ctx, const char* name) {
  return getProperty(ctx, JSContextGetGlobalObject(ctx), name);
}

JSValueRef member(JSContextRef ctx, const char* object, const char* name) {
  return getProperty(ctx, JSValueToObject(ctx, builtIn(ctx, object), nullptr), name);
}

JSValueRef call(JSContextRef ctx, const ProtectedValue& function, std::span<const JSValueRef> arguments,
               JSObjectRef self = nullptr) {
  JSValueRef exception = nullptr;
  JSValueRef result =
      JSObjectCallAsFunction(ctx, function.object(), self, arguments.size(), arguments.data(), &exception);
  if (exception) throw ThrownValue(ctx, exception);
  return result;
}

}  // namespace

Intrinsics::Intrinsics(JSContextRef ctx)
    : arrayIsArray_(ctx, member(ctx, "Array", "isArray")),
      string_(ctx, builtIn(ctx, "String")),
      objectKeys_(ctx, member(ctx, "Object", "keys")),
      objectDefineProperty_(ctx, member(ctx, "Object", "defineProperty")),
      error_(ctx, builtIn(ctx, "Error")),
      typeError_(ctx, builtIn(ctx, "TypeError")),
      rangeError_(ctx, builtIn(ctx, "RangeError")),
      functionPrototype_(ctx, member(ctx, "Function", "prototype")),
      functionCall_(ctx, getProperty(ctx, functionPrototype_.object(), "call")),
      arrayJoin_(ctx, getProperty(ctx, JSValueToObject(ctx, member(ctx, "Array", "prototype"), nullptr), "join")) {}

bool Intrinsics::isArray(JSContextRef ctx, JSValueRef value) const {
  return JSValueToBoolean(ctx, call(ctx, arrayIsArray_, std::span(&value, 1)));
}

JSValueRef Intrinsics::string(JSContextRef ctx, JSValueRef value) const {
  return call(ctx, string_, std::span(&value, 1));
}

JSObjectRef Intrinsics::keys(JSContextRef ctx, JSObjectRef object) const {
  JSValueRef argument = object;
  return JSValueToObject(ctx, call(ctx, objectKeys_, std::span(&argument, 1)), nullptr);
}

void Intrinsics::defineProperty(JSContextRef ctx, JSObjectRef object, JSValueRef name, JSObjectRef descriptor) const {
  const JSValueRef arguments[] = {object, name, descriptor};
  call(ctx, objectDefineProperty_, arguments);
}

bool Intrinsics::isError(JSContextRef ctx, JSValueRef value) const {
  JSValueRef exception = nullptr;
  return JSValueIsInstanceOfConstructor(ctx, value, error_.object(), &exception) && !exception;
}

JSObjectRef Intrinsics::makeError(JSContextRef ctx, ErrorKind kind, JSValueRef message) const {
  const ProtectedValue& constructor =
      kind == ErrorKind::TypeError ? typeError_ : kind == ErrorKind::RangeError ? rangeError_ : error_;
  return JSObjectCallAsConstructor(ctx, constructor.object(), 1, &message, nullptr);
}

JSValueRef Intrinsics::concatenate(JSContextRef ctx, JSObjectRef strings) const {
  JSValueRef separator = makeString(ctx, "");
  return call(ctx, arrayJoin_, std::span(&separator, 1), strings);
}

}  // namespace js
