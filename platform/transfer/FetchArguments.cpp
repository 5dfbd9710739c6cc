#include "transfer/FetchArguments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ASCIILowercase.h"
#include "js/Access.h"
#include "js/HostFunction.h"
#include "js/Runtime.h"
#include "js/ThreadCheck.h"
#include "js/ValueDescription.h"
#include "js/Values.h"

namespace transfer {

namespace {

bool isToken(const std::string& text) {
  if (text.empty()) return false;
  for (unsigned char c : text) {
    const bool allowed = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
    if (!allowed) return false;
  }
  return true;
}

bool isAbsent(JSContextRef ctx, JSValueRef value) {
  return JSValueIsUndefined(ctx, value) || JSValueIsNull(ctx, value);
}

js::Exception badArgument(const std::string& what, const std::string& got) {
  return js::Exception("host.transfer.fetch: " + what + ", got " + got, js::ErrorKind::TypeError);
}

js::Exception badArgument(JSContextRef ctx, const std::string& what, JSValueRef value) {
  return badArgument(what, js::describeValue(ctx, value));
}

std::string textArgument(JSContextRef ctx, JSValueRef value, const std::string& what) {
  if (!JSValueIsString(ctx, value)) throw badArgument(ctx, what, value);
  return js::toString(ctx, value);
}

// Hands `visit` the object's own enumerable string keys one at a time, as the
// engine's Object.keys lists them (a Proxy's traps run; the bundle's
// replacement of it is never used), with what they throw passed on. A
// visitor that refuses a key by throwing reads no further.
void forEachOwnKey(JSContextRef ctx, JSObjectRef object, const std::function<void(const std::string&)>& visit) {
  JSObjectRef keys = js::Runtime::current().intrinsics().keys(ctx, object);
  const size_t count = js::arrayLength(ctx, keys);
  for (size_t i = 0; i < count; ++i) visit(js::asString(ctx, js::elementAt(ctx, keys, i)));
}

// Plain data nested deeper than this is nothing a request needs; the bound
// also stops a cycle, or a getter that makes a new object every time.
constexpr int kMaximumOptionsDepth = 32;
// How much of a key a message repeats.
constexpr size_t kShownKeyLength = 40;

// The options as JSON would carry them, read in time bounded by what the
// bundle actually holds: an object by its own enumerable keys (a member that
// is undefined, a function or a symbol left out, as JSON leaves it out; no
// toJSON method is called), an array element by element. An element that is
// no data (undefined or a hole, a function, a symbol) is refused, so a sparse
// array of any length is refused at its first hole rather than walked to its
// length. `where` names the value for a message.
class OptionsReader {
 public:
  OptionsReader(JSContextRef ctx, JSValueRef options) : ctx_(ctx), options_(options) {}

  foundation::PropertyValue read() { return data(options_, "options", 0); }

 private:
  [[noreturn]] static void refuse(const std::string& got, const std::string& where) {
    throw badArgument("options must be plain data (JSON)", got + " at " + where);
  }

  static bool isMember(JSContextRef ctx, JSValueRef value) {
    const JSType type = JSValueGetType(ctx, value);
    return type != kJSTypeUndefined && type != kJSTypeSymbol &&
           !(type == kJSTypeObject && JSObjectIsFunction(ctx, JSValueToObject(ctx, value, nullptr)));
  }

  static foundation::PropertyValue number(double value) {
    // As JSON writes numbers and reads them back: no NaN or infinity, and a
    // whole number that JSON writes without a fraction reads as an integer.
    if (!std::isfinite(value)) return nullptr;
    constexpr double kExactIntegers = 9007199254740992.0;  // 2^53
    if (value == std::trunc(value) && std::fabs(value) < kExactIntegers) {
      if (value >= 0) return static_cast<std::uint64_t>(value);
      return static_cast<std::int64_t>(value);
    }
    return value;
  }

  foundation::PropertyValue data(JSValueRef value, const std::string& where, int depth) {
    switch (JSValueGetType(ctx_, value)) {
      case kJSTypeNull:
        return nullptr;
      case kJSTypeBoolean:
        return JSValueToBoolean(ctx_, value);
      case kJSTypeNumber:
        return number(JSValueToNumber(ctx_, value, nullptr));
      case kJSTypeString:
        return js::asString(ctx_, value);
      case kJSTypeObject:
        break;
      default:
        refuse(js::describeValue(ctx_, value), where);
    }
    JSObjectRef object = JSValueToObject(ctx_, value, nullptr);
    if (JSObjectIsFunction(ctx_, object)) refuse("a function", where);
    if (depth >= kMaximumOptionsDepth) {
      refuse(js::describeValue(ctx_, value) + " nested deeper than " + std::to_string(kMaximumOptionsDepth) + " levels",
             where);
    }
    if (js::isArray(ctx_, value)) {
      auto list = foundation::PropertyValue::array();
      const size_t length = js::arrayLength(ctx_, object);
      for (size_t i = 0; i < length; ++i) {
        const std::string place = where + "[" + std::to_string(i) + "]";
        JSValueRef element = js::elementAt(ctx_, object, i);
        if (!isMember(ctx_, element)) refuse(js::describeValue(ctx_, element), place);
        list.push_back(data(element, place, depth + 1));
      }
      return list;
    }
    auto dictionary = foundation::PropertyValue::object();
    forEachOwnKey(ctx_, object, [&](const std::string& key) {
      JSValueRef member = js::getProperty(ctx_, object, key);
      if (isMember(ctx_, member)) dictionary[key] = data(member, where + "." + key.substr(0, kShownKeyLength), depth + 1);
    });
    return dictionary;
  }

  JSContextRef ctx_;
  JSValueRef options_;
};

// A short account of an option's value for a message (ASCII, so it can be
// cut anywhere).
std::string describeData(const foundation::PropertyValue& value) {
  constexpr size_t kShownLength = 100;
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  const std::string printed = foundation::printedForm(value);
  return printed.size() > kShownLength ? printed.substr(0, kShownLength) + "…" : printed;
}

// An option that names the request's own trust ("customCACerts",
// "pinnedHosts"). One written wrong would leave the system's anchors to
// decide for a bundle that asked for its own, so anything but a list of
// texts is refused before any connection.
void checkListOfTexts(const foundation::PropertyValue& options, const std::string& name) {
  const foundation::PropertyValue* value = foundation::valueForKey(options, name);
  if (!value) return;
  const std::string what = "options." + name + " must be a list of texts";
  if (!value->is_array()) throw badArgument(what, describeData(*value));
  for (size_t i = 0; i < value->size(); ++i) {
    if (!(*value)[i].is_string()) throw badArgument(what, describeData((*value)[i]) + " at index " + std::to_string(i));
  }
}

foundation::PropertyValue optionsArgument(JSContextRef ctx, JSValueRef value) {
  if (isAbsent(ctx, value)) return foundation::PropertyValue::object();
  if (!JSValueIsObject(ctx, value) || JSValueIsArray(ctx, value) ||
      JSObjectIsFunction(ctx, JSValueToObject(ctx, value, nullptr))) {
    throw badArgument(ctx, "options must be an object", value);
  }
  auto options = OptionsReader(ctx, value).read();
  // A Proxy of an array passes for an object until it is read.
  if (!options.is_object()) throw badArgument(ctx, "options must be an object", value);
  checkListOfTexts(options, "customCACerts");
  checkListOfTexts(options, "pinnedHosts");
  return options;
}

// A text refused as a URL may still hold a password, whether it parses or
// not ("user:secret@host" parses with the scheme "user"): whatever stands
// between the "//" and the last "@" (or before that "@" when there is no
// "//") is left out, which can take more than the user information but
// never less.
std::string withoutUserInformation(const std::string& text) {
  const auto at = text.rfind('@');
  if (at == std::string::npos) return text;
  const auto slashes = text.rfind("//", at);
  const auto kept = slashes == std::string::npos ? 0 : slashes + 2;
  return text.substr(0, kept) + text.substr(at + 1);
}

foundation::URL urlArgument(JSContextRef ctx, JSValueRef value) {
  const std::string text = textArgument(ctx, value, "url must be a text");
  const auto url = foundation::URL::URLWithString(text);
  if (!url || (url->scheme() != "https" && url->scheme() != "http") || url->host().value_or("").empty()) {
    throw badArgument("url must be an absolute http or https URL with a host",
                      withoutUserInformation(url ? url->absoluteStringWithoutUserInfo() : text));
  }
  return *url;
}

// The fields that frame the message on the wire: the transport states them
// from the body it sends, and a second statement would let the server read
// the body differently (a request smuggled inside another).
bool isFramingField(const std::string& name) {
  const std::string lowercased = foundation::asciiLowercased(name);
  return lowercased == "content-length" || lowercased == "transfer-encoding";
}

// Control characters other than the tab have no place in a field value.
bool holdsControlCharacter(const std::string& value) {
  return std::any_of(value.begin(), value.end(), [](unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; });
}

HTTPHeaderFields headersArgument(JSContextRef ctx, JSValueRef value) {
  HTTPHeaderFields fields;
  if (isAbsent(ctx, value)) return fields;
  if (!JSValueIsObject(ctx, value) || JSValueIsArray(ctx, value)) {
    throw badArgument(ctx, "headers must be an object of texts", value);
  }
  JSObjectRef object = JSValueToObject(ctx, value, nullptr);
  forEachOwnKey(ctx, object, [&](const std::string& name) {
    JSValueRef field = js::getProperty(ctx, object, name);
    if (!isToken(name) || !JSValueIsString(ctx, field)) {
      throw js::Exception("host.transfer.fetch: header \"" + name + "\" needs a token name and a text value",
                          js::ErrorKind::TypeError);
    }
    std::string text = js::toString(ctx, field);
    if (holdsControlCharacter(text)) {
      throw js::Exception("host.transfer.fetch: header \"" + name +
                              "\" holds a control character (a line break, NUL or other; only the tab is allowed)",
                          js::ErrorKind::TypeError);
    }
    if (isFramingField(name)) {
      throw js::Exception("host.transfer.fetch: header \"" + name +
                              "\" is the transport's own: it is stated from the body that is sent",
                          js::ErrorKind::TypeError);
    }
    fields.emplace_back(name, std::move(text));
  });
  return fields;
}

}  // namespace

FetchArguments fetchArguments(JSContextRef ctx, std::span<const JSValueRef> arguments) {
  js::assertOnJavaScriptThread();
  const auto argument = [&](size_t i) { return i < arguments.size() ? arguments[i] : js::undefinedValue(ctx); };
  auto options = optionsArgument(ctx, argument(0));
  const std::string method = textArgument(ctx, argument(1), "method must be a text");
  if (!isToken(method)) throw badArgument(ctx, "method must be an HTTP method token", argument(1));
  NSURLRequest request(urlArgument(ctx, argument(2)));
  request.HTTPMethod = method;
  request.allHTTPHeaderFields = headersArgument(ctx, argument(3));
  if (!isAbsent(ctx, argument(4))) request.HTTPBody = textArgument(ctx, argument(4), "body must be a text");
  return {std::move(options), std::move(request)};
}

}  // namespace transfer
