/*
 * Each specialisation first checks the exact JavaScript type with `require`, which throws the
 * TypeError before anything is read, and only then reads the value through JavaScriptCore.
 */
#include "appframework/ArgumentConversion.h"

#include "js/HostFunction.h"
#include "js/JSStringHandle.h"
#include "js/ValueDescription.h"

namespace appframework {

namespace {

void require(JSContextRef ctx, JSValueRef value, JSType type, const char* expected, const std::string& call,
             std::size_t position) {
  // Only an exact type match passes. The string "3" where a number is expected is rejected rather
  // than coerced.
  if (JSValueGetType(ctx, value) == type) return;
  // For call "M.f" at position 2 this gives "M.f: argument 2 must be a number, got " followed by
  // the value's description.
  throw js::Exception(call + ": argument " + std::to_string(position) + " must be " + expected + ", got " +
                          js::describeValue(ctx, value),
                      js::ErrorKind::TypeError);
}

}  // namespace

template <>
std::string convertArgument<std::string>(JSContextRef ctx, JSValueRef value, const std::string& call,
                                         std::size_t position) {
  require(ctx, value, kJSTypeString, "a string", call, position);
  // The copied string is held by JSStringHandle and read out as UTF-8.
  return js::JSStringHandle(JSValueToStringCopy(ctx, value, nullptr)).utf8();
}

template <>
double convertArgument<double>(JSContextRef ctx, JSValueRef value, const std::string& call, std::size_t position) {
  require(ctx, value, kJSTypeNumber, "a number", call, position);
  return JSValueToNumber(ctx, value, nullptr);
}

template <>
bool convertArgument<bool>(JSContextRef ctx, JSValueRef value, const std::string& call, std::size_t position) {
  require(ctx, value, kJSTypeBoolean, "a boolean", call, position);
  return JSValueToBoolean(ctx, value);
}

void checkArgumentCount(std::span<const JSValueRef> arguments, std::size_t expected, const std::string& call) {
  if (arguments.size() == expected) return;
  // Chooses singular or plural. For example, expected 1 with 2 given reads "M.f takes 1 argument,
  // got 2".
  throw js::Exception(call + " takes " + std::to_string(expected) + (expected == 1 ? " argument" : " arguments") +
                          ", got " + std::to_string(arguments.size()),
                      js::ErrorKind::TypeError);
}

}  // namespace appframework
