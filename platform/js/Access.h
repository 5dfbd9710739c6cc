#pragma once

// Strict access to JavaScript values: a value is taken as the kind asked for
// or the access fails, with no conversion between kinds (no truthiness, no
// number-to-string).
//
// Contract:
// - A failed access throws `js::Exception` of kind TypeError whose message
//   reads like the engine's own, with the value described in bounded time
//   and size and without running the bundle's code ("5 is not a string",
//   "an object is not an array"; js/ValueDescription.h); it is a standard
//   failure (std::runtime_error), so callers may add context to its text.
// - An array is whatever Array.isArray accepts, a Proxy of an array
//   included; its length and elements are read as the engine reads them
//   (getters and Proxy traps run), and an exception they throw propagates
//   unchanged as js::ThrownValue.
// Threads: JavaScript thread only.

#include <JavaScriptCore/JavaScript.h>

#include <string>

namespace js {

JSObjectRef asObject(JSContextRef ctx, JSValueRef value);
// The string's text as UTF-8 (exact length, embedded zero bytes kept).
std::string asString(JSContextRef ctx, JSValueRef value);
bool asBoolean(JSContextRef ctx, JSValueRef value);
JSObjectRef asArray(JSContextRef ctx, JSObjectRef object);
JSObjectRef asFunction(JSContextRef ctx, JSObjectRef object);

bool isArray(JSContextRef ctx, JSValueRef value);
// The array's length as the engine's ToLength takes it: a whole number from
// 0 to 2^53 - 1, whatever the length property holds.
size_t arrayLength(JSContextRef ctx, JSObjectRef array);
JSValueRef elementAt(JSContextRef ctx, JSObjectRef array, size_t index);

}  // namespace js
