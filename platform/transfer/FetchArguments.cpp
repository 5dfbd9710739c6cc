#include "transfer/FetchArguments.h"

#include <algorithm>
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

// The object's own enumerable string keys, as the engine's Object.keys lists
// them (a Proxy's traps run; the bundle's replacement of it is never used),
// with what they throw passed on.
std::vector<std::string> ownKeys(JSContextRef ctx, JSObjectRef object) {
  JSObjectRef keys = js::Runtime::current().intrinsics().keys(ctx, object);
  std::vector<std::string> names;
  const size_t count = js::arrayLength(ctx, keys);
  for (size_t i = 0; i < count; ++i) names.push_back(js::asString(ctx, js::elementAt(ctx, keys, i)));
  return names;
}

// An option that names the request's own trust ("customCACerts",
// "pinnedHosts"). One written wrong would leave the system's anchors to
// decide for a bundle that asked for its own, so anything but a list of
// texts is refused before any connection. The list is read element by
// element, as the bridge reads every list: a hole in a sparse array of any
// length is refused at once.
void checkListOfTexts(JSContextRef ctx, JSObjectRef options, const std::string& name) {
  JSValueRef value = js::getProperty(ctx, options, name);
  if (JSValueIsUndefined(ctx, value)) return;
  const std::string what = "options." + name + " must be a list of texts";
  if (!js::isArray(ctx, value)) throw badArgument(ctx, what, value);
  JSObjectRef list = JSValueToObject(ctx, value, nullptr);
  const size_t length = js::arrayLength(ctx, list);
  for (size_t i = 0; i < length; ++i) {
    JSValueRef element = js::elementAt(ctx, list, i);
    if (!JSValueIsString(ctx, element)) {
      throw badArgument(what, js::describeValue(ctx, element) + " at index " + std::to_string(i));
    }
  }
}

foundation::PropertyValue optionsArgument(JSContextRef ctx, JSValueRef value) {
  if (isAbsent(ctx, value)) return foundation::PropertyValue::object();
  if (!JSValueIsObject(ctx, value) || JSValueIsArray(ctx, value) ||
      JSObjectIsFunction(ctx, JSValueToObject(ctx, value, nullptr))) {
    throw badArgument(ctx, "options must be an object", value);
  }
  JSObjectRef object = JSValueToObject(ctx, value, nullptr);
  checkListOfTexts(ctx, object, "customCACerts");
  checkListOfTexts(ctx, object, "pinnedHosts");
  const auto json = js::toJSON(ctx, value);
  auto options = json ? foundation::PropertyValue::parse(*json, nullptr, false) : foundation::PropertyValue();
  if (!options.is_object()) throw badArgument(ctx, "options must be plain data (JSON)", value);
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
  for (const auto& name : ownKeys(ctx, object)) {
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
  }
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
