/*
 * Holds the bundle's props object and, once a RawPropsParser has run, the name and value pairs
 * read from it; `at` and `keys` refuse to answer before then. Parsing reads each property once, in
 * the order JSObjectCopyPropertyNames gives, and keeps each value protected for as long as the raw
 * props live.
 */
#include "runtime/RawProps.h"

#include <memory>
#include <stdexcept>

#include "js/JSStringHandle.h"
#include "js/ThreadCheck.h"
#include "js/Values.h"

namespace runtime {

RawProps::RawProps(JSContextRef ctx, JSObjectRef object) : ctx_(ctx), object_(object) {}

const RawValue* RawProps::at(std::string_view key) const {
  js::assertOnJavaScriptThread();
  if (!parsed_) throw std::logic_error("RawProps: read before the component descriptor parsed them");
  // A linear search over the pairs, answering the first pair whose name matches.
  for (const auto& [name, value] : values_) {
    if (name == key) return &value;
  }
  return nullptr;
}

std::vector<std::string_view> RawProps::keys() const {
  if (!parsed_) throw std::logic_error("RawProps: read before the component descriptor parsed them");
  std::vector<std::string_view> keys;
  keys.reserve(values_.size());
  for (const auto& entry : values_) keys.push_back(entry.first);
  return keys;
}

void RawPropsParser::parse(RawProps& rawProps) const {
  js::assertOnJavaScriptThread();
  // `parsed_` is set before anything is read, so a getter that throws leaves the props marked
  // parsed with the pairs read so far, and parsing again does not retry.
  if (rawProps.parsed_) return;
  rawProps.parsed_ = true;
  // Default-constructed raw props have no object, so they end up parsed and empty.
  if (!rawProps.object_) return;
  JSContextRef ctx = rawProps.ctx_;
  // The unique_ptr releases the name array on every exit, including an exception thrown by a
  // getter.
  const std::unique_ptr<OpaqueJSPropertyNameArray, decltype(&JSPropertyNameArrayRelease)> names(
      JSObjectCopyPropertyNames(ctx, rawProps.object_), &JSPropertyNameArrayRelease);
  const size_t count = JSPropertyNameArrayGetCount(names.get());
  rawProps.values_.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    JSStringRef name = JSPropertyNameArrayGetNameAtIndex(names.get(), i);
    // A getter that throws ends the parse with its own exception.
    JSValueRef value = js::getProperty(ctx, rawProps.object_, name);
    rawProps.values_.emplace_back(js::toUTF8(name), RawValue(ctx, value));
  }
}

}  // namespace runtime
