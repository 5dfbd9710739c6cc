#include "runtime/RawProps.h"

#include <stdexcept>

#include "js/JSStringHandle.h"
#include "js/Values.h"

namespace runtime {

RawProps::RawProps(JSContextRef ctx, JSObjectRef object) : ctx_(ctx), object_(object) {}

const RawValue* RawProps::at(std::string_view key) const {
  if (!parsed_) throw std::logic_error("RawProps: read before the component descriptor parsed them");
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
  if (rawProps.parsed_) return;
  rawProps.parsed_ = true;
  if (!rawProps.object_) return;
  JSContextRef ctx = rawProps.ctx_;
  JSPropertyNameArrayRef names = JSObjectCopyPropertyNames(ctx, rawProps.object_);
  const size_t count = JSPropertyNameArrayGetCount(names);
  rawProps.values_.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    JSStringRef name = JSPropertyNameArrayGetNameAtIndex(names, i);
    JSValueRef exception = nullptr;
    JSValueRef value = JSObjectGetProperty(ctx, rawProps.object_, name, &exception);
    if (exception) {
      std::string message = "reading the prop \"" + js::toUTF8(name) + "\" threw " + js::toString(ctx, exception);
      JSPropertyNameArrayRelease(names);
      throw std::runtime_error(message);
    }
    rawProps.values_.emplace_back(js::toUTF8(name), RawValue(ctx, value));
  }
  JSPropertyNameArrayRelease(names);
}

}  // namespace runtime
