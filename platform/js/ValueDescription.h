#pragma once

// Short texts about the bundle's values for failure messages, made in
// bounded time and size whatever the value: a string of a gigabyte or an
// array of four billion holes costs about as much as a number.
//
// Contract:
// - `describeValue` says what a value is without running any of the
//   bundle's code (no toString, getter or Proxy trap is called): undefined,
//   null, Booleans and numbers as JavaScript writes them, a string in
//   double quotes with JSON's escapes, and otherwise its kind: "an array"
//   (whatever Array.isArray accepts, Proxies included), "a function",
//   "an object", "a symbol", "a bigint".
// - `toBoundedString` is the engine's own string conversion, String(value),
//   as far as the cut: an array (whatever Array.isArray accepts) is joined
//   with "," element by element as the built-in join does, only up to the
//   cut, with its nested arrays alike (an array met again inside itself
//   gives nothing, as in the engine); any other value goes through String,
//   which for objects runs the bundle's code (toString, valueOf, Proxy
//   traps). An exception that code throws propagates as js::ThrownValue.
// - Both cut their text after 100 UTF-16 units and mark the cut with "…"
//   (inside the quotes for `describeValue`).
// Threads: JavaScript thread only.

#include <JavaScriptCore/JavaScript.h>

#include <string>

namespace js {

std::string describeValue(JSContextRef ctx, JSValueRef value);
std::string toBoundedString(JSContextRef ctx, JSValueRef value);

}  // namespace js
