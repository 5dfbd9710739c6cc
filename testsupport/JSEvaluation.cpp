#include "testsupport/JSEvaluation.h"

#include <future>
#include <memory>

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

}  // namespace testsupport
