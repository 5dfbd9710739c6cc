#pragma once

// Strict access to JavaScript values: a value is taken as the kind asked for
// or the access fails, with no conversion between kinds (no truthiness, no
// number-to-string).
//
// Contract: a failed access throws `js::Exception` of kind TypeError whose
// message reads like the engine's own ("5 is not a string"); it is a standard
// failure (std::runtime_error), so callers may add context to its text.
// Threads: JavaScript thread only.

#include <JavaScriptCore/JavaScript.h>

#include <string>

namespace js {

JSObjectRef asObject(JSContextRef ctx, JSValueRef value);
// The string's text as UTF-8 (exact length, embedded zero bytes kept).
std::string asString(JSContextRef ctx, JSValueRef value);
bool asBoolean(JSContextRef ctx, JSValueRef value);
// An object the engine reports to be an array.
JSObjectRef asArray(JSContextRef ctx, JSObjectRef object);
JSObjectRef asFunction(JSContextRef ctx, JSObjectRef object);

bool isArray(JSContextRef ctx, JSValueRef value);
// The array's length property; arrays only.
size_t arrayLength(JSContextRef ctx, JSObjectRef array);
JSValueRef elementAt(JSContextRef ctx, JSObjectRef array, size_t index);

}  // namespace js
