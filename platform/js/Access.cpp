#include "js/Access.h"

#include "js/HostFunction.h"
#include "js/JSStringHandle.h"
#include "js/PropertyNames.h"
#include "js/Values.h"

namespace js {

namespace {

[[noreturn]] void refuse(JSContextRef ctx, JSValueRef value, const char* kind) {
  throw Exception(toString(ctx, value) + " is not " + kind, ErrorKind::TypeError);
}

}  // namespace

JSObjectRef asObject(JSContextRef ctx, JSValueRef value) {
  if (!JSValueIsObject(ctx, value)) refuse(ctx, value, "an object");
  return JSValueToObject(ctx, value, nullptr);
}

std::string asString(JSContextRef ctx, JSValueRef value) {
  if (!JSValueIsString(ctx, value)) refuse(ctx, value, "a string");
  return JSStringHandle(JSValueToStringCopy(ctx, value, nullptr)).utf8();
}

bool asBoolean(JSContextRef ctx, JSValueRef value) {
  if (!JSValueIsBoolean(ctx, value)) refuse(ctx, value, "a boolean");
  return JSValueToBoolean(ctx, value);
}

JSObjectRef asArray(JSContextRef ctx, JSObjectRef object) {
  if (!JSValueIsArray(ctx, object)) refuse(ctx, object, "an array");
  return object;
}

JSObjectRef asFunction(JSContextRef ctx, JSObjectRef object) {
  if (!JSObjectIsFunction(ctx, object)) refuse(ctx, object, "a function");
  return object;
}

bool isArray(JSContextRef ctx, JSValueRef value) {
  return JSValueIsArray(ctx, value);
}

size_t arrayLength(JSContextRef ctx, JSObjectRef array) {
  const double length = JSValueToNumber(ctx, getProperty(ctx, array, propertyName("length")), nullptr);
  return length > 0 ? static_cast<size_t>(length) : 0;
}

JSValueRef elementAt(JSContextRef ctx, JSObjectRef array, size_t index) {
  return JSObjectGetPropertyAtIndex(ctx, array, static_cast<unsigned>(index), nullptr);
}

}  // namespace js
