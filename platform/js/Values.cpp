#include "js/Values.h"

#include "js/JSStringHandle.h"
#include "js/Runtime.h"
#include "js/ThrownValue.h"

namespace js {

namespace {

// A read for making or reporting an error, which must not fail itself: a
// read that throws counts as undefined.
JSValueRef readOrUndefined(JSContextRef ctx, JSObjectRef object, const char* name) {
  JSStringHandle key(name);
  JSValueRef exception = nullptr;
  JSValueRef value = JSObjectGetProperty(ctx, object, key.get(), &exception);
  return exception ? undefinedValue(ctx) : value;
}

}  // namespace

JSValueRef makeString(JSContextRef ctx, std::string_view utf8) {
  JSStringHandle string(utf8);
  return JSValueMakeString(ctx, string.get());
}

JSValueRef undefinedValue(JSContextRef ctx) {
  static const JSValueRef undefined = JSValueMakeUndefined(ctx);
  return undefined;
}

JSValueRef nullValue(JSContextRef ctx) {
  static const JSValueRef null = JSValueMakeNull(ctx);
  return null;
}

JSObjectRef makeError(JSContextRef ctx, std::string_view message, ErrorKind kind) {
  JSValueRef text = makeString(ctx, message);
  JSObjectRef error = Runtime::current().intrinsics().makeError(ctx, kind, text);
  return error ? error : JSObjectMakeError(ctx, 1, &text, nullptr);
}

JSObjectRef makeObject(JSContextRef ctx) {
  return JSObjectMake(ctx, nullptr, nullptr);
}

JSObjectRef makeArray(JSContextRef ctx, std::span<const JSValueRef> elements) {
  return JSObjectMakeArray(ctx, elements.size(), elements.data(), nullptr);
}

void setProperty(JSContextRef ctx, JSObjectRef object, std::string_view name, JSValueRef value) {
  JSStringHandle key(name);
  setProperty(ctx, object, key.get(), value);
}

JSValueRef getProperty(JSContextRef ctx, JSObjectRef object, std::string_view name) {
  JSStringHandle key(name);
  return getProperty(ctx, object, key.get());
}

void setProperty(JSContextRef ctx, JSObjectRef object, JSStringRef name, JSValueRef value) {
  JSObjectSetProperty(ctx, object, name, value, kJSPropertyAttributeNone, nullptr);
}

JSValueRef getProperty(JSContextRef ctx, JSObjectRef object, JSStringRef name) {
  JSValueRef exception = nullptr;
  JSValueRef value = JSObjectGetProperty(ctx, object, name, &exception);
  if (exception) throw ThrownValue(ctx, exception);
  return value;
}

std::string toString(JSContextRef ctx, JSValueRef value) {
  JSValueRef exception = nullptr;
  JSStringRef string = JSValueToStringCopy(ctx, value, &exception);
  if (!string) {
    if (!exception) return {};
    string = JSValueToStringCopy(ctx, exception, nullptr);
    if (!string) return {};
  }
  return JSStringHandle(string).utf8();
}

std::optional<std::string> toJSON(JSContextRef ctx, JSValueRef value) {
  JSValueRef exception = nullptr;
  JSStringRef json = JSValueCreateJSONString(ctx, value, 0, &exception);
  if (!json) return std::nullopt;
  return JSStringHandle(json).utf8();
}

std::string describeException(JSContextRef ctx, JSValueRef exception) {
  std::string text = toString(ctx, exception);
  if (!JSValueIsObject(ctx, exception)) return text;
  JSObjectRef error = JSValueToObject(ctx, exception, nullptr);
  JSValueRef sourceURL = readOrUndefined(ctx, error, "sourceURL");
  JSValueRef line = readOrUndefined(ctx, error, "line");
  if (JSValueIsString(ctx, sourceURL) && JSValueIsNumber(ctx, line)) {
    text += "\n    at " + toString(ctx, sourceURL) + ":" + toString(ctx, line);
  }
  JSValueRef stack = readOrUndefined(ctx, error, "stack");
  if (JSValueIsString(ctx, stack)) {
    const std::string frames = toString(ctx, stack);
    if (!frames.empty()) text += "\n" + frames;
  }
  return text;
}

}  // namespace js
