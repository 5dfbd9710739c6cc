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

// Fields of the host's own objects, and plain property reads.
// `setProperty` makes the value the object's own data property (writable,
// enumerable, configurable), as an object literal does: whatever the
// bundle put on the prototypes (a setter on Object.prototype, say) runs
// none of its code and takes nothing away. It is for objects the host made;
// on a Proxy it would run the Proxy's trap.
// A read finds inherited properties too (a missing key reads as undefined);
// one that throws (a getter, a Proxy trap) throws that very exception on as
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

// A readable account of a thrown value, made without running any of the
// bundle's code (no toString, getter or Proxy trap) and bounded in size:
// for an error (an object inheriting from Error.prototype as it was at
// start) its name and message as Error.prototype.toString joins them, each
// read as a data property holding a string (else "Error" and nothing), then
// the source location and the stack when the error holds them; for any other
// object its kind (js/ValueDescription.h); for any other value String(value).
// Each text is cut after 16384 UTF-16 units and the cut marked with "…".
std::string describeException(JSContextRef ctx, JSValueRef exception);

}  // namespace js
