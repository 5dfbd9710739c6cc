#pragma once

// Conversion of the bundle's arguments to the types a module function
// declares: text (std::string), double and bool. Nothing is coerced: a
// JavaScript string, number or boolean is required.
//
// Contract: a wrong number of arguments, or an argument of the wrong type,
// throws a `js::Exception` of kind TypeError whose message names the call
// ("Module.function"), the position (from 1) and the expected type, and what
// came instead, described in bounded time and size without running the
// bundle's code (js/ValueDescription.h); nothing of the call has run yet.
// Threads: JavaScript thread only.

#include <JavaScriptCore/JavaScript.h>

#include <cstddef>
#include <span>
#include <string>

namespace appframework {

template <class T>
T convertArgument(JSContextRef ctx, JSValueRef value, const std::string& call, std::size_t position);

template <>
std::string convertArgument<std::string>(JSContextRef ctx, JSValueRef value, const std::string& call,
                                         std::size_t position);
template <>
double convertArgument<double>(JSContextRef ctx, JSValueRef value, const std::string& call, std::size_t position);
template <>
bool convertArgument<bool>(JSContextRef ctx, JSValueRef value, const std::string& call, std::size_t position);

// Throws unless exactly `expected` arguments came.
void checkArgumentCount(std::span<const JSValueRef> arguments, std::size_t expected, const std::string& call);

}  // namespace appframework
