#include "js/Access.h"

#include <algorithm>
#include <cmath>

#include "js/HostFunction.h"
#include "js/JSStringHandle.h"
#include "js/PropertyNames.h"
#include "js/Runtime.h"
#include "js/ValueDescription.h"
#include "js/Values.h"

namespace js {

namespace {

[[noreturn]] void refuse(JSContextRef ctx, JSValueRef value, const char* kind) {
  throw Exception(describeValue(ctx, value) + " is not " + kind, ErrorKind::TypeError);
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
  if (!isArray(ctx, object)) refuse(ctx, object, "an array");
  return object;
}

JSObjectRef asFunction(JSContextRef ctx, JSObjectRef object) {
  if (!JSObjectIsFunction(ctx, object)) refuse(ctx, object, "a function");
  return object;
}

bool isArray(JSContextRef ctx, JSValueRef value) {
  if (!JSValueIsObject(ctx, value)) return false;
  // The engine's own test knows plain arrays only; the built-in also knows
  // the Proxies that wrap one.
  return JSValueIsArray(ctx, value) || Runtime::current().intrinsics().isArray(ctx, value);
}

size_t arrayLength(JSContextRef ctx, JSObjectRef array) {
  JSValueRef exception = nullptr;
  const double length = JSValueToNumber(ctx, getProperty(ctx, array, propertyName("length")), &exception);
  if (exception) throw ThrownValue(ctx, exception);
  constexpr double kMaxLength = 9007199254740991.0;  // 2^53 - 1
  if (!(length > 0)) return 0;  // NaN too
  return static_cast<size_t>(std::min(std::trunc(length), kMaxLength));
}

JSValueRef elementAt(JSContextRef ctx, JSObjectRef array, size_t index) {
  JSValueRef exception = nullptr;
  JSValueRef element = JSObjectGetPropertyAtIndex(ctx, array, static_cast<unsigned>(index), &exception);
  if (exception) throw ThrownValue(ctx, exception);
  return element;
}

}  // namespace js
