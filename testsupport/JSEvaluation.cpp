#include "testsupport/JSEvaluation.h"

#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

#include "foundation/MainQueue.h"
#include "js/JSStringHandle.h"
#include "js/Values.h"

namespace testsupport {

namespace {

struct Evaluation {
  std::string result;
  std::promise<void> done;
};

// Queues the script; the future is ready once `result` holds its outcome.
std::shared_future<void> post(js::Runtime& runtime, const std::string& script,
                              const std::shared_ptr<Evaluation>& evaluation) {
  std::shared_future<void> done = evaluation->done.get_future().share();
  const bool posted = runtime.post([evaluation, script](JSContextRef ctx) {
    js::JSStringHandle source(script);
    JSValueRef exception = nullptr;
    JSValueRef value = JSEvaluateScript(ctx, source.get(), nullptr, nullptr, 1, &exception);
    evaluation->result = exception ? "throws: " + js::toString(ctx, exception)
                                   : js::toJSON(ctx, value).value_or("undefined");
    evaluation->done.set_value();
  });
  if (!posted) {
    evaluation->result = "runtime shut down";
    evaluation->done.set_value();
  }
  return done;
}

}  // namespace

std::string evaluate(js::Runtime& runtime, const std::string& script) {
  auto evaluation = std::make_shared<Evaluation>();
  post(runtime, script, evaluation).wait();
  return evaluation->result;
}

std::string evaluatePumpingMain(js::Runtime& runtime, const std::string& script) {
  auto evaluation = std::make_shared<Evaluation>();
  foundation::MainQueue::shared().waitPumping(post(runtime, script, evaluation));
  return evaluation->result;
}

std::string awaitPromise(js::Runtime& runtime, const std::string& expression, std::chrono::seconds timeLimit) {
  static std::atomic<int> counter{0};
  const std::string slot = "globalThis.__settled" + std::to_string(counter++);
  const std::string started = evaluate(runtime, "Promise.resolve((() => (" + expression + "))()).then(v => " + slot +
                                                    " = {value: v}, e => " + slot +
                                                    " = {error: {name: e.name, message: e.message, code: e.code}});"
                                                    " undefined");
  if (started != "undefined") return started;
  const auto deadline = std::chrono::steady_clock::now() + timeLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    std::string settled = evaluate(runtime, slot);
    if (settled != "undefined") return settled;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return "timed out";
}

void runOnJSThread(js::Runtime& runtime, const std::function<void(JSContextRef ctx)>& work) {
  std::promise<void> done;
  if (!runtime.post([&](JSContextRef ctx) {
        work(ctx);
        done.set_value();
      })) {
    throw std::runtime_error("the runtime has shut down");
  }
  done.get_future().wait();
}

JSValueRef evaluateValue(JSContextRef ctx, const std::string& script) {
  js::JSStringHandle source(script);
  JSValueRef exception = nullptr;
  JSValueRef value = JSEvaluateScript(ctx, source.get(), nullptr, nullptr, 1, &exception);
  if (exception) throw std::runtime_error("the script threw " + js::toString(ctx, exception));
  return value;
}

}  // namespace testsupport
