#pragma once

// Small conversions between engine values and C++ values that every host
// binding needs.
// Threads: JavaScript thread only (every function takes the engine context).

#include <JavaScriptCore/JavaScript.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace js {

// The kinds of Error the host throws into JavaScript.
enum class ErrorKind { Error, TypeError, RangeError };

JSValueRef makeString(JSContextRef ctx, std::string_view utf8);
// The engine's undefined and null. Both are immediate values, the same in
// every context, so they are made once and then handed out without a trip
// into the engine (which takes its lock on every call).
JSValueRef undefinedValue(JSContextRef ctx);
JSValueRef nullValue(JSContextRef ctx);
// A new Error object (of the given kind) with the message, made by the
// engine's own constructor whatever the bundle did to the global one.
JSObjectRef makeError(JSContextRef ctx, std::string_view message, ErrorKind kind = ErrorKind::Error);

// A new plain object.
JSObjectRef makeObject(JSContextRef ctx);
// A new array holding the values, made at its final length.
JSObjectRef makeArray(JSContextRef ctx, std::span<const JSValueRef> elements);

// Plain property writes and reads (a missing key reads as undefined). A read
// that throws (a getter, a Proxy trap) throws that very exception on as
// js::ThrownValue. The overloads taking a handle suit cached names
// (js/PropertyNames.h).
void setProperty(JSContextRef ctx, JSObjectRef object, std::string_view name, JSValueRef value);
JSValueRef getProperty(JSContextRef ctx, JSObjectRef object, std::string_view name);
void setProperty(JSContextRef ctx, JSObjectRef object, JSStringRef name, JSValueRef value);
JSValueRef getProperty(JSContextRef ctx, JSObjectRef object, JSStringRef name);

// The engine's own string conversion of any value (String(value)); a value
// whose conversion throws yields the text of that exception's conversion or "".
std::string toString(JSContextRef ctx, JSValueRef value);
// JSON.stringify(value), or empty when the value has no JSON form.
std::optional<std::string> toJSON(JSContextRef ctx, JSValueRef value);

// A readable account of a thrown value: its text, the source location when the
// engine recorded one, and the stack.
std::string describeException(JSContextRef ctx, JSValueRef exception);

}  // namespace js
