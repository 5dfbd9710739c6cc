#include "transfer/HostTransfer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "js/HostFunction.h"
#include "js/JSStringHandle.h"
#include "js/Promise.h"
#include "js/Values.h"
#include "transfer/TransferBridge.h"

namespace transfer {

namespace {

// The promises of running fetches by request number. JavaScript thread only.
using PendingFetches = std::map<std::uint64_t, std::unique_ptr<js::PendingPromise>>;

struct FetchOutcome {
  std::optional<NSHTTPURLResponse> response;
  foundation::NSData body;
  std::optional<foundation::NSError> error;
};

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

js::Exception badArgument(JSContextRef ctx, const std::string& what, JSValueRef value) {
  return js::Exception("host.transfer.fetch: " + what + ", got " + js::toString(ctx, value), js::ErrorKind::TypeError);
}

std::string textArgument(JSContextRef ctx, JSValueRef value, const std::string& what) {
  if (!JSValueIsString(ctx, value)) throw badArgument(ctx, what, value);
  return js::toString(ctx, value);
}

foundation::PropertyValue optionsArgument(JSContextRef ctx, JSValueRef value) {
  if (isAbsent(ctx, value)) return foundation::PropertyValue::object();
  if (!JSValueIsObject(ctx, value) || JSValueIsArray(ctx, value) ||
      JSObjectIsFunction(ctx, JSValueToObject(ctx, value, nullptr))) {
    throw badArgument(ctx, "options must be an object", value);
  }
  const auto json = js::toJSON(ctx, value);
  auto options = json ? foundation::PropertyValue::parse(*json, nullptr, false) : foundation::PropertyValue();
  if (!options.is_object()) throw badArgument(ctx, "options must be plain data (JSON)", value);
  return options;
}

HTTPHeaderFields headersArgument(JSContextRef ctx, JSValueRef value) {
  HTTPHeaderFields fields;
  if (isAbsent(ctx, value)) return fields;
  if (!JSValueIsObject(ctx, value) || JSValueIsArray(ctx, value)) {
    throw badArgument(ctx, "headers must be an object of texts", value);
  }
  JSObjectRef object = JSValueToObject(ctx, value, nullptr);
  JSPropertyNameArrayRef names = JSObjectCopyPropertyNames(ctx, object);
  const size_t count = JSPropertyNameArrayGetCount(names);
  for (size_t i = 0; i < count; ++i) {
    const std::string name = js::toUTF8(JSPropertyNameArrayGetNameAtIndex(names, i));
    JSValueRef field = js::getProperty(ctx, object, name);
    if (!isToken(name) || !JSValueIsString(ctx, field)) {
      JSPropertyNameArrayRelease(names);
      throw js::Exception("host.transfer.fetch: header \"" + name + "\" needs a token name and a text value",
                          js::ErrorKind::TypeError);
    }
    std::string text = js::toString(ctx, field);
    if (text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
      JSPropertyNameArrayRelease(names);
      throw js::Exception("host.transfer.fetch: header \"" + name + "\" holds a line break or NUL character",
                          js::ErrorKind::TypeError);
    }
    fields.emplace_back(name, std::move(text));
  }
  JSPropertyNameArrayRelease(names);
  return fields;
}

NSURLRequest requestArguments(JSContextRef ctx, std::span<const JSValueRef> arguments) {
  const auto argument = [&](size_t i) { return i < arguments.size() ? arguments[i] : JSValueMakeUndefined(ctx); };
  const std::string method = textArgument(ctx, argument(1), "method must be a text");
  if (!isToken(method)) throw badArgument(ctx, "method must be an HTTP method token", argument(1));
  const auto url = foundation::URL::URLWithString(textArgument(ctx, argument(2), "url must be a text"));
  if (!url || (url->scheme() != "https" && url->scheme() != "http") || !url->host()) {
    throw badArgument(ctx, "url must be an absolute http or https URL with a host", argument(2));
  }
  NSURLRequest request(*url);
  request.HTTPMethod = method;
  request.allHTTPHeaderFields = headersArgument(ctx, argument(3));
  if (!isAbsent(ctx, argument(4))) request.HTTPBody = textArgument(ctx, argument(4), "body must be a text");
  return request;
}

JSObjectRef makeResponse(JSContextRef ctx, const NSHTTPURLResponse& response, const foundation::NSData& body) {
  JSObjectRef headers = JSObjectMake(ctx, nullptr, nullptr);
  std::map<std::string, std::string> joined;
  std::vector<std::string> order;
  for (const auto& [name, value] : response.allHeaderFields) {
    auto [found, added] = joined.emplace(name, value);
    if (added) {
      order.push_back(name);
    } else {
      found->second += ", " + value;
    }
  }
  for (const auto& name : order) js::setProperty(ctx, headers, name, js::makeString(ctx, joined[name]));

  JSObjectRef result = JSObjectMake(ctx, nullptr, nullptr);
  js::setProperty(ctx, result, "status", JSValueMakeNumber(ctx, static_cast<double>(response.statusCode)));
  js::setProperty(ctx, result, "headers", headers);
  js::setProperty(ctx, result, "body",
                  js::makeString(ctx, std::string_view(reinterpret_cast<const char*>(body.data()), body.size())));
  return result;
}

void settle(JSContextRef ctx, js::PendingPromise& promise, const FetchOutcome& outcome, const std::string& label) {
  if (outcome.response) {
    promise.resolve(ctx, makeResponse(ctx, *outcome.response, outcome.body));
  } else {
    const std::string reason = outcome.error ? outcome.error->localizedDescription() : "the request failed";
    promise.reject(ctx, js::makeError(ctx, "host.transfer.fetch " + label + ": " + reason));
  }
}

}  // namespace

void installHostTransfer(js::Runtime& runtime, JSContextRef ctx, JSObjectRef host) {
  auto bridge = std::make_shared<TransferBridge>();
  auto pending = std::make_shared<PendingFetches>();
  runtime.addTeardownHook([bridge, pending](JSContextRef) {
    bridge->invalidateAndCancel();
    pending->clear();
  });
  std::weak_ptr<js::JobQueue> jsQueue = runtime.jobQueue();
  std::weak_ptr<PendingFetches> weakPending = pending;
  auto nextNumber = std::make_shared<std::uint64_t>(0);

  auto fetch = [bridge, weakPending, jsQueue, nextNumber](JSContextRef c, JSObjectRef,
                                                          std::span<const JSValueRef> arguments) -> JSValueRef {
    auto fetches = weakPending.lock();
    if (!fetches) throw js::Exception("host.transfer.fetch: the runtime is shutting down");
    foundation::PropertyValue options;
    std::optional<NSURLRequest> request;
    try {
      options = optionsArgument(c, arguments.empty() ? JSValueMakeUndefined(c) : arguments[0]);
      request = requestArguments(c, arguments);
    } catch (const js::Exception& failure) {
      return js::makeRejectedPromise(c, js::makeError(c, failure.what(), failure.kind()));
    }

    const std::uint64_t number = ++*nextNumber;
    auto promise = std::make_unique<js::PendingPromise>(c);
    JSObjectRef answer = promise->promise();
    fetches->emplace(number, std::move(promise));
    const std::string label = request->HTTPMethod + " " + request->url.absoluteString();
    bridge->fetch(std::move(options), std::move(*request),
                  [jsQueue, weakPending, number, label](foundation::NSData body, std::optional<NSHTTPURLResponse> response,
                                                        std::optional<foundation::NSError> error) {
                    auto queue = jsQueue.lock();
                    if (!queue) return;
                    queue->post([weakPending, number, label,
                                 outcome = FetchOutcome{std::move(response), std::move(body), std::move(error)}](
                                    JSContextRef jsContext) {
                      auto running = weakPending.lock();
                      if (!running) return;
                      auto entry = running->extract(number);
                      if (entry.empty()) return;
                      settle(jsContext, *entry.mapped(), outcome, label);
                    });
                  });
    return answer;
  };

  JSObjectRef transfer = JSObjectMake(ctx, nullptr, nullptr);
  js::setProperty(ctx, transfer, "fetch", js::makeFunction(ctx, "fetch", fetch));
  js::setProperty(ctx, host, "transfer", transfer);
}

}  // namespace transfer
