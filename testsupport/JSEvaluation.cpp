/*
 * Runs scripts on a runtime's JavaScript thread and waits for them, either blocking or while
 * pumping the main queue. post wraps each script in a job that writes its outcome into a shared
 * Evaluation and fulfils its promise, and the waiter reads the result only after the future is
 * ready. evaluateRepeatedly builds the polling variants on top of either one-shot form.
 * awaitPromise stores a promise's settlement in a numbered global and polls that global.
 */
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

// Shared between the posting thread and the job, so it outlives whichever finishes last.
struct Evaluation {
  std::string result;
  std::promise<void> done;
};

// Queues the script; the future is ready once `result` holds its outcome.
std::shared_future<void> post(js::Runtime& runtime, const std::string& script,
                              const std::shared_ptr<Evaluation>& evaluation) {
  // The future is taken before posting, because the job may fulfil the promise on the other thread
  // right away.
  std::shared_future<void> done = evaluation->done.get_future().share();
  const bool posted = runtime.post([evaluation, script](JSContextRef ctx) {
    js::JSStringHandle source(script);
    JSValueRef exception = nullptr;
    JSValueRef value = JSEvaluateScript(ctx, source.get(), nullptr, nullptr, 1, &exception);
    // Values with no JSON form, such as undefined or a function, give the text "undefined".
    evaluation->result = exception ? "throws: " + js::toString(ctx, exception)
                                   : js::toJSON(ctx, value).value_or("undefined");
    evaluation->done.set_value();
  });
  // Without this, a runtime that refuses the job would leave the returned future waiting forever.
  if (!posted) {
    evaluation->result = "runtime shut down";
    evaluation->done.set_value();
  }
  return done;
}

// Evaluates `script` every few milliseconds until `done` accepts its result
// or the time limit passes; answers the last result.
std::string evaluateRepeatedly(js::Runtime& runtime, const std::string& script,
                               const std::function<bool(const std::string&)>& done, std::chrono::seconds timeLimit,
                               std::string (*evaluateOnce)(js::Runtime&, const std::string&) = evaluate) {
  const auto deadline = std::chrono::steady_clock::now() + timeLimit;
  // Evaluates once before looking at the deadline, so even a zero limit gives a result.
  std::string result = evaluateOnce(runtime, script);
  while (!done(result) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    result = evaluateOnce(runtime, script);
  }
  return result;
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

std::string evaluateUntil(js::Runtime& runtime, const std::string& script, const std::string& expected,
                          std::chrono::seconds timeLimit) {
  return evaluateRepeatedly(runtime, script, [&](const std::string& result) { return result == expected; }, timeLimit);
}

std::string evaluatePumpingMainUntil(js::Runtime& runtime, const std::string& script, const std::string& expected,
                                     std::chrono::seconds timeLimit) {
  return evaluateRepeatedly(
      runtime, script, [&](const std::string& result) { return result == expected; }, timeLimit,
      evaluatePumpingMain);
}

std::string awaitPromise(js::Runtime& runtime, const std::string& expression, std::chrono::seconds timeLimit) {
  static std::atomic<int> counter{0};
  // A process-wide counter gives each call its own global, so the third call uses
  // globalThis.__settled2 and earlier calls cannot answer for it.
  const std::string slot = "globalThis.__settled" + std::to_string(counter++);
  // Wrapping the expression in a function lets Promise.resolve accept a plain value as well as a
  // promise. A synchronous throw escapes the script, so started becomes "throws: ..." and is
  // answered as it is.
  const std::string started = evaluate(runtime, "Promise.resolve((() => (" + expression + "))()).then(v => " + slot +
                                                    " = {value: v}, e => " + slot +
                                                    " = {error: {name: e.name, message: e.message, code: e.code}});"
                                                    " undefined");
  if (started != "undefined") return started;
  const auto settled =
      evaluateRepeatedly(runtime, slot, [](const std::string& result) { return result != "undefined"; }, timeLimit);
  // The slot reads "undefined" until the handler stores an object there, so a slot still unset at
  // the deadline means no settlement.
  return settled == "undefined" ? "timed out" : settled;
}

void runOnJSThread(js::Runtime& runtime, const std::function<void(JSContextRef ctx)>& work) {
  std::promise<void> done;
  // The job captures locals by reference, which holds only because this thread waits for it below.
  if (!runtime.post([&](JSContextRef ctx) {
        work(ctx);
        done.set_value();
      })) {
    // Thrown so that the caller does not wait on a promise that no job will fulfil.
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
