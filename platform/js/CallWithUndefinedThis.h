#pragma once

// Calls a JavaScript function with `this` undefined, as a plain call from
// JavaScript does (the engine's own call would pass the global object).
// Threads: JavaScript thread only.

#include <JavaScriptCore/JavaScript.h>

#include <span>

namespace js {

// Answers the function's result; a thrown value is stored in `exception`.
JSValueRef callWithUndefinedThis(JSContextRef ctx, JSObjectRef function, std::span<const JSValueRef> arguments,
                                 JSValueRef* exception);

}  // namespace js
