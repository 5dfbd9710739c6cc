#include "transfer/HostTransfer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "js/HostFunction.h"
#include "js/Promise.h"
#include "js/ThreadCheck.h"
#include "js/Values.h"
#include "transfer/FetchArguments.h"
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
  js::assertOnJavaScriptThread();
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
    std::optional<FetchArguments> parsed;
    try {
      parsed = fetchArguments(c, arguments);
    } catch (const js::Exception& failure) {
      return js::makeRejectedPromise(c, js::makeError(c, failure.what(), failure.kind()));
    } catch (const js::ThrownValue& thrown) {
      return js::makeRejectedPromise(c, thrown.value());
    }

    const std::uint64_t number = ++*nextNumber;
    auto promise = std::make_unique<js::PendingPromise>(c);
    JSObjectRef answer = promise->promise();
    fetches->emplace(number, std::move(promise));
    const std::string label = parsed->request.HTTPMethod + " " + parsed->request.url.absoluteStringWithoutUserInfo();
    bridge->fetch(std::move(parsed->options), std::move(parsed->request),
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
