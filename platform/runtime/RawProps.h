#pragma once

// The props the bundle passes to a native component, as it passed them: the
// own enumerable properties of a JavaScript object, read by the component's
// props record key by key.
//
// Contract:
// - A `RawProps` made from an object holds nothing until a component
//   descriptor's `RawPropsParser` parses it; parsing reads every own
//   enumerable property once, in the object's order, and keeps each value
//   alive while the raw props live. A getter that throws ends the parse with
//   its exception, unchanged (js::ThrownValue). Parsing twice changes
//   nothing.
// - `at(key)` answers the value of a present key, or null. Asking before
//   parsing is a programming error (std::logic_error).
// - A `RawValue` reads back as the JavaScript value it was given.
// Threads: JavaScript thread only; raw props live only while the bundle's
// call that made them runs.

#include <JavaScriptCore/JavaScript.h>

#include <string>
#include <string_view>
#include <vector>

#include "js/ProtectedValue.h"

namespace runtime {

class RawPropsParser;

class RawValue {
 public:
  RawValue(JSContextRef ctx, JSValueRef value) : value_(ctx, value) {}
  JSValueRef jsValue() const { return value_.get(); }

 private:
  js::ProtectedValue value_;
};

class RawProps {
 public:
  // Empty raw props (nothing to parse).
  RawProps() = default;
  RawProps(JSContextRef ctx, JSObjectRef object);

  RawProps(RawProps&&) = default;
  RawProps& operator=(RawProps&&) = default;

  JSContextRef context() const { return ctx_; }
  const RawValue* at(std::string_view key) const;
  // The present keys in the object's order.
  std::vector<std::string_view> keys() const;

 private:
  friend class RawPropsParser;

  JSContextRef ctx_ = nullptr;
  JSObjectRef object_ = nullptr;
  bool parsed_ = false;
  std::vector<std::pair<std::string, RawValue>> values_;
};

// The component descriptor's parser of raw props.
class RawPropsParser {
 public:
  void parse(RawProps& rawProps) const;
};

}  // namespace runtime
