#include "js/Values.h"

#include <optional>

#include "js/JSStringHandle.h"
#include "js/Runtime.h"
#include "js/ThrownValue.h"
#include "js/ValueDescription.h"

namespace js {

namespace {

// How much of each text a report of a thrown value holds, in UTF-16 units,
// and how many prototypes it follows: a bundle's error can be a gigabyte of
// message or the end of a chain of a million objects.
constexpr size_t kReportTextLimit = 16384;
constexpr int kPrototypeLimit = 64;

// The string's text, cut after the limit and the cut marked with "…".
std::string boundedText(JSContextRef ctx, JSValueRef string) {
  JSStringHandle handle(JSValueToStringCopy(ctx, string, nullptr));
  std::string text = toUTF8Prefix(handle.get(), kReportTextLimit);
  if (JSStringGetLength(handle.get()) > kReportTextLimit) text += "\xE2\x80\xA6";
  return text;
}

// The object's prototypes as the engine keeps them, the object first; a
// Proxy keeps none (its trap is not asked), so a chain holding one ends
// there.
template <class Visit>
void forEachPrototype(JSContextRef ctx, JSObjectRef object, Visit visit) {
  JSValueRef link = object;
  for (int depth = 0; depth < kPrototypeLimit && JSValueIsObject(ctx, link); ++depth) {
    JSObjectRef current = JSValueToObject(ctx, link, nullptr);
    if (!visit(current)) return;
    link = JSObjectGetPrototype(ctx, current);
  }
}

// Whether the object inherits from Error.prototype as it was at start; then
// no Proxy is on its way there, and its fields can be read without any of
// the bundle's code.
bool inheritsFromError(JSContextRef ctx, JSObjectRef object) {
  JSObjectRef errorPrototype = Runtime::current().intrinsics().errorPrototype();
  bool found = false;
  forEachPrototype(ctx, object, [&](JSObjectRef current) {
    found = JSValueIsStrictEqual(ctx, current, errorPrototype);
    return !found;
  });
  return found;
}

// The field as the error holds it or inherits it, when that is a data
// property holding a string; a getter is never called.
std::optional<std::string> textField(JSContextRef ctx, JSObjectRef error, const char* name, bool inherited) {
  const Intrinsics& intrinsics = Runtime::current().intrinsics();
  JSValueRef key = makeString(ctx, name);
  std::optional<std::string> text;
  forEachPrototype(ctx, error, [&](JSObjectRef current) {
    std::optional<JSValueRef> value;
    try {
      value = intrinsics.ownPropertyValue(ctx, current, key);
    } catch (const ThrownValue&) {
      return false;
    }
    if (value && JSValueIsString(ctx, *value)) text = boundedText(ctx, *value);
    return !value && inherited;
  });
  return text;
}

// A number the error holds itself, such as its line.
std::optional<double> numberField(JSContextRef ctx, JSObjectRef error, const char* name) {
  try {
    auto value = Runtime::current().intrinsics().ownPropertyValue(ctx, error, makeString(ctx, name));
    if (value && JSValueIsNumber(ctx, *value)) return JSValueToNumber(ctx, *value, nullptr);
  } catch (const ThrownValue&) {
  }
  return std::nullopt;
}

// An error's text as Error.prototype.toString makes it, from fields read as
// above: name (else "Error") and message, apart by ": " when both are there.
std::string errorText(JSContextRef ctx, JSObjectRef error) {
  const std::string name = textField(ctx, error, "name", true).value_or("Error");
  const std::string message = textField(ctx, error, "message", true).value_or("");
  if (name.empty()) return message;
  if (message.empty()) return name;
  return name + ": " + message;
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
  Runtime::current().intrinsics().defineDataProperty(ctx, object, JSValueMakeString(ctx, name), value);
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
  if (!JSValueIsObject(ctx, exception)) {
    // String() of a value that is no object runs no code (and, unlike the
    // engine's conversion, takes a symbol).
    try {
      return boundedText(ctx, Runtime::current().intrinsics().string(ctx, exception));
    } catch (const ThrownValue&) {
      return describeValue(ctx, exception);
    }
  }
  JSObjectRef error = JSValueToObject(ctx, exception, nullptr);
  if (!inheritsFromError(ctx, error)) return describeValue(ctx, exception);
  std::string text = errorText(ctx, error);
  const auto sourceURL = textField(ctx, error, "sourceURL", false);
  const auto line = numberField(ctx, error, "line");
  if (sourceURL && line) text += "\n    at " + *sourceURL + ":" + toString(ctx, JSValueMakeNumber(ctx, *line));
  const auto stack = textField(ctx, error, "stack", false);
  if (stack && !stack->empty()) text += "\n" + *stack;
  return text;
}

}  // namespace js
