#include "js/ValueDescription.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string_view>
#include <vector>

#include "js/Access.h"
#include "js/JSStringHandle.h"
#include "js/Runtime.h"
#include "js/ThrownValue.h"

namespace js {

namespace {

constexpr size_t kLimit = 100;  // UTF-16 units
constexpr std::string_view kCutMark = "\xE2\x80\xA6";  // …
// Arrays nested deeper than this count as cut: an empty array adds nothing
// to the text, so depth alone must end the walk.
constexpr size_t kNestingLimit = 16;

// A text that takes up to the limit and remembers whether more was offered.
class CutText {
 public:
  bool isCut() const { return cut_; }

  void append(JSStringRef string) {
    const size_t room = kLimit - units_;
    const size_t length = JSStringGetLength(string);
    text_ += toUTF8Prefix(string, room);
    units_ += std::min(length, room);
    cut_ = cut_ || length > room;
  }

  void appendSeparator() {
    if (units_ == kLimit) {
      cut_ = true;
      return;
    }
    text_ += ',';
    ++units_;
  }

  void markCut() { cut_ = true; }

  std::string finish() && {
    if (cut_) text_ += kCutMark;
    return std::move(text_);
  }

 private:
  std::string text_;
  size_t units_ = 0;
  bool cut_ = false;
};

// In double quotes with JSON's escapes.
std::string quoted(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// String(value) written into a CutText, arrays joined here so that only
// what fits is ever read.
class StringConversion {
 public:
  explicit StringConversion(JSContextRef ctx) : ctx_(ctx) {}

  void append(JSValueRef value) {
    if (text_.isCut()) return;
    if (isArray(ctx_, value)) {
      appendArray(JSValueToObject(ctx_, value, nullptr));
      return;
    }
    JSStringHandle string(JSValueToStringCopy(ctx_, Runtime::current().intrinsics().string(ctx_, value), nullptr));
    text_.append(string.get());
  }

  std::string finish() && { return std::move(text_).finish(); }

 private:
  // As the built-in join: elements apart by ",", undefined and null as
  // nothing, an array already being joined as nothing.
  void appendArray(JSObjectRef array) {
    if (std::find(joining_.begin(), joining_.end(), array) != joining_.end()) return;
    if (joining_.size() == kNestingLimit) {
      text_.markCut();
      return;
    }
    joining_.push_back(array);
    const size_t length = arrayLength(ctx_, array);
    for (size_t i = 0; i < length && !text_.isCut(); ++i) {
      if (i > 0) text_.appendSeparator();
      JSValueRef element = elementAt(ctx_, array, i);
      if (!JSValueIsUndefined(ctx_, element) && !JSValueIsNull(ctx_, element)) append(element);
    }
    joining_.pop_back();
  }

  JSContextRef ctx_;
  CutText text_;
  std::vector<JSObjectRef> joining_;
};

// Tells arrays from other objects without calling anything of the bundle's;
// a revoked Proxy, which the test refuses, is just an object.
bool looksLikeArray(JSContextRef ctx, JSValueRef value) {
  try {
    return isArray(ctx, value);
  } catch (const ThrownValue&) {
    return false;
  }
}

}  // namespace

std::string describeValue(JSContextRef ctx, JSValueRef value) {
  switch (JSValueGetType(ctx, value)) {
    case kJSTypeUndefined: return "undefined";
    case kJSTypeNull: return "null";
    case kJSTypeBoolean: return JSValueToBoolean(ctx, value) ? "true" : "false";
    case kJSTypeNumber: return JSStringHandle(JSValueToStringCopy(ctx, value, nullptr)).utf8();
    case kJSTypeString: {
      JSStringHandle string(JSValueToStringCopy(ctx, value, nullptr));
      CutText text;
      text.append(string.get());
      return quoted(std::move(text).finish());
    }
    case kJSTypeSymbol: return "a symbol";
    case kJSTypeBigInt: return "a bigint";
    case kJSTypeObject:
      if (looksLikeArray(ctx, value)) return "an array";
      return JSObjectIsFunction(ctx, JSValueToObject(ctx, value, nullptr)) ? "a function" : "an object";
  }
  return "a value";
}

std::string toBoundedString(JSContextRef ctx, JSValueRef value) {
  StringConversion conversion(ctx);
  conversion.append(value);
  return std::move(conversion).finish();
}

}  // namespace js
