#include "transfer/HostTransfer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "js/HostFunction.h"
#include "js/JSStringHandle.h"
#include "js/Promise.h"
#include "js/TextAssembly.h"
#include "js/TextConversion.h"
#include "js/ThreadCheck.h"
#include "js/Values.h"
#include "transfer/CurlExchange.h"
#include "transfer/FetchArguments.h"
#include "transfer/HeaderFieldText.h"
#include "transfer/TransferBridge.h"

namespace transfer {

namespace {

static_assert(kMaximumBodyLength <= js::kMaximumTextLength, "every body the transport takes must fit one text");

// A fetch that has not settled: its promise, and the pieces of its body
// text that have arrived. JavaScript thread only.
struct RunningFetch {
  explicit RunningFetch(JSContextRef ctx) : promise(ctx) {}
  js::PendingPromise promise;
  js::TextAssembly body;
};

// The running fetches by request number. JavaScript thread only.
using RunningFetches = std::map<std::uint64_t, std::unique_ptr<RunningFetch>>;

struct FetchOutcome {
  std::optional<NSHTTPURLResponse> response;
  std::size_t bodyPieces = 0;
  std::optional<foundation::NSError> error;
};

// A header value as the bundle sees it: its bytes kept, see
// transfer/HeaderFieldText.h.
JSValueRef headerValue(JSContextRef ctx, const std::string& bytes) {
  const std::u16string text = headerFieldText(bytes);
  const js::JSStringHandle string(
      JSStringCreateWithCharacters(reinterpret_cast<const JSChar*>(text.data()), text.size()));
  return JSValueMakeString(ctx, string.get());
}

// The header fields by name, a repeated one joined with ", ". The fields are
// defined on an object without a prototype, which is given the ordinary one
// only afterwards, so that every name (`__proto__` too) becomes a field and
// no setter the bundle put on Object.prototype runs.
JSObjectRef makeHeaders(JSContextRef ctx, const HTTPHeaderFields& fields) {
  std::map<std::string, std::string> joined;
  std::vector<std::string> order;
  for (const auto& [name, value] : fields) {
    auto [found, added] = joined.emplace(name, value);
    if (added) {
      order.push_back(name);
    } else {
      found->second += ", " + value;
    }
  }
  JSObjectRef headers = js::makeObject(ctx);
  JSValueRef ordinaryPrototype = JSObjectGetPrototype(ctx, headers);
  JSObjectSetPrototype(ctx, headers, js::nullValue(ctx));
  for (const auto& name : order) js::setProperty(ctx, headers, name, headerValue(ctx, joined[name]));
  JSObjectSetPrototype(ctx, headers, ordinaryPrototype);
  return headers;
}

JSObjectRef makeResponse(JSContextRef ctx, const NSHTTPURLResponse& response, JSValueRef body) {
  JSObjectRef result = js::makeObject(ctx);
  js::setProperty(ctx, result, "status", JSValueMakeNumber(ctx, static_cast<double>(response.statusCode)));
  js::setProperty(ctx, result, "headers", makeHeaders(ctx, response.allHeaderFields));
  js::setProperty(ctx, result, "body", body);
  return result;
}

void settle(JSContextRef ctx, RunningFetch& fetch, const FetchOutcome& outcome, const std::string& label) {
  auto& promise = fetch.promise;
  if (outcome.response) {
    JSValueRef body = nullptr;
    try {
      body = fetch.body.join(ctx, outcome.bodyPieces);
    } catch (const js::ThrownValue& thrown) {
      promise.reject(ctx, thrown.value());
      return;
    }
    promise.resolve(ctx, makeResponse(ctx, *outcome.response, body));
  } else {
    const std::string reason = outcome.error ? outcome.error->localizedDescription() : "the request failed";
    promise.reject(ctx, js::makeError(ctx, "host.transfer.fetch " + label + ": " + reason));
  }
}

}  // namespace

void installHostTransfer(js::Runtime& runtime, JSContextRef ctx, JSObjectRef host) {
  js::assertOnJavaScriptThread();
  auto bridge = std::make_shared<TransferBridge>();
  auto running = std::make_shared<RunningFetches>();
  runtime.addTeardownHook([bridge, running](JSContextRef) {
    bridge->invalidateAndCancel();
    running->clear();
  });
  std::weak_ptr<js::JobQueue> jsQueue = runtime.jobQueue();
  std::weak_ptr<RunningFetches> weakRunning = running;
  auto nextNumber = std::make_shared<std::uint64_t>(0);

  auto fetch = [bridge, weakRunning, jsQueue, nextNumber](JSContextRef c, JSObjectRef,
                                                          std::span<const JSValueRef> arguments) -> JSValueRef {
    auto fetches = weakRunning.lock();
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
    auto entry = std::make_unique<RunningFetch>(c);
    JSObjectRef answer = entry->promise.promise();
    fetches->emplace(number, std::move(entry));
    // Runs `step` with this fetch on the JavaScript thread, while it runs.
    auto onJSThread = [jsQueue, weakRunning, number](std::function<void(JSContextRef, RunningFetches&,
                                                                         RunningFetches::iterator)> step) {
      auto queue = jsQueue.lock();
      if (!queue) return;
      queue->post([weakRunning, number, step = std::move(step)](JSContextRef jsContext) {
        auto live = weakRunning.lock();
        if (!live) return;
        const auto found = live->find(number);
        if (found != live->end()) step(jsContext, *live, found);
      });
    };
    // The body becomes text on worker threads while it arrives, and each
    // piece an engine string as soon as it is converted, so that little is
    // left to do when the last piece is in. The bridge calls both handlers
    // on the request's thread, one after the other.
    auto body = std::make_shared<js::TextConversion>([onJSThread](std::size_t position, js::JSStringHandle piece) {
      // Shared: a job is copyable, a piece is not.
      auto converted = std::make_shared<js::JSStringHandle>(std::move(piece));
      onJSThread([position, converted](JSContextRef jsContext, RunningFetches&, RunningFetches::iterator found) {
        found->second->body.place(jsContext, position, std::move(*converted));
      });
    });
    auto received = [body](std::string piece) { body->append(std::move(piece)); };
    const std::string label = parsed->request.HTTPMethod + " " + parsed->request.url.absoluteStringWithoutUserInfo();
    auto completed = [onJSThread, label, body](foundation::NSData, std::optional<NSHTTPURLResponse> response,
                                               std::optional<foundation::NSError> error) {
      FetchOutcome outcome{std::move(response), 0, std::move(error)};
      try {
        // Every piece's job is posted before this one.
        if (outcome.response) outcome.bodyPieces = body->finish();
      } catch (const std::exception& failure) {
        outcome.response.reset();
        outcome.error = foundation::NSError{NSURLErrorDomain, NSURLErrorUnknown,
                                            std::string("the body could not become text: ") + failure.what()};
      }
      onJSThread([label, outcome = std::move(outcome)](JSContextRef jsContext, RunningFetches& live,
                                                       RunningFetches::iterator found) {
        const auto finished = live.extract(found);
        settle(jsContext, *finished.mapped(), outcome, label);
      });
    };
    bridge->fetch(std::move(parsed->options), std::move(parsed->request), std::move(completed), std::move(received));
    return answer;
  };

  JSObjectRef transfer = JSObjectMake(ctx, nullptr, nullptr);
  js::setProperty(ctx, transfer, "fetch", js::makeFunction(ctx, "fetch", fetch));
  js::setProperty(ctx, host, "transfer", transfer);
}

}  // namespace transfer
