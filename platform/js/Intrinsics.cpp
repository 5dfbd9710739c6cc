#include "js/Intrinsics.h"

#include "js/JSStringHandle.h"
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

// A new object that inherits nothing.
JSObjectRef makeBareObject(JSContextRef ctx) {
  JSObjectRef object = JSObjectMake(ctx, nullptr, nullptr);
  JSObjectSetPrototype(ctx, object, JSValueMakeNull(ctx));
  return object;
}

// Assignment to an object that inherits nothing adds an own data property:
// there is no prototype whose setter could take it.
void assign(JSContextRef ctx, JSObjectRef bareObject, const char* name, JSValueRef value) {
  JSStringHandle key(name);
  JSObjectSetProperty(ctx, bareObject, key.get(), value, kJSPropertyAttributeNone, nullptr);
}

JSObjectRef makeDataDescriptor(JSContextRef ctx) {
  JSObjectRef descriptor = makeBareObject(ctx);
  assign(ctx, descriptor, "value", JSValueMakeUndefined(ctx));
  for (const char* flag : {"writable", "enumerable", "configurable"}) assign(ctx, descriptor, flag, JSValueMakeBoolean(ctx, true));
  return descriptor;
}

}  // namespace

Intrinsics::Intrinsics(JSContextRef ctx)
    : arrayIsArray_(ctx, member(ctx, "Array", "isArray")),
      string_(ctx, builtIn(ctx, "String")),
      objectKeys_(ctx, member(ctx, "Object", "keys")),
      objectDefineProperty_(ctx, member(ctx, "Object", "defineProperty")),
      objectGetOwnPropertyDescriptor_(ctx, member(ctx, "Object", "getOwnPropertyDescriptor")),
      dataDescriptor_(ctx, makeDataDescriptor(ctx)),
      error_(ctx, builtIn(ctx, "Error")),
      typeError_(ctx, builtIn(ctx, "TypeError")),
      rangeError_(ctx, builtIn(ctx, "RangeError")),
      errorPrototype_(ctx, member(ctx, "Error", "prototype")),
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

void Intrinsics::defineDataProperty(JSContextRef ctx, JSObjectRef object, JSValueRef name, JSValueRef value,
                                    JSPropertyAttributes attributes) const {
  JSObjectRef descriptor = dataDescriptor_.object();
  if (attributes != descriptorAttributes_) {
    assign(ctx, descriptor, "writable", JSValueMakeBoolean(ctx, !(attributes & kJSPropertyAttributeReadOnly)));
    assign(ctx, descriptor, "enumerable", JSValueMakeBoolean(ctx, !(attributes & kJSPropertyAttributeDontEnum)));
    assign(ctx, descriptor, "configurable", JSValueMakeBoolean(ctx, !(attributes & kJSPropertyAttributeDontDelete)));
    descriptorAttributes_ = attributes;
  }
  assign(ctx, descriptor, "value", value);
  const JSValueRef arguments[] = {object, name, descriptor};
  JSValueRef exception = nullptr;
  JSObjectCallAsFunction(ctx, objectDefineProperty_.object(), nullptr, 3, arguments, &exception);
  // The descriptor must not keep the value alive (a body of megabytes).
  assign(ctx, descriptor, "value", JSValueMakeUndefined(ctx));
  if (exception) throw ThrownValue(ctx, exception);
}

std::optional<JSValueRef> Intrinsics::ownPropertyValue(JSContextRef ctx, JSObjectRef object, JSValueRef name) const {
  const JSValueRef arguments[] = {object, name};
  JSValueRef found = call(ctx, objectGetOwnPropertyDescriptor_, arguments);
  if (!JSValueIsObject(ctx, found)) return std::nullopt;
  // A fresh descriptor of the engine's: cut from Object.prototype, it reads
  // only its own fields, and an accessor's has no "value".
  JSObjectRef descriptor = JSValueToObject(ctx, found, nullptr);
  JSObjectSetPrototype(ctx, descriptor, JSValueMakeNull(ctx));
  JSStringHandle key("value");
  return JSObjectGetProperty(ctx, descriptor, key.get(), nullptr);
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
