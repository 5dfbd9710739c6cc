#include "testsupport/JSEvaluation.h"

#include <future>

#include "js/JSStringHandle.h"
#include "js/Values.h"

namespace testsupport {

std::string evaluate(js::Runtime& runtime, const std::string& script) {
  std::promise<std::string> result;
  auto answer = result.get_future();
  const bool posted = runtime.post([&](JSContextRef ctx) {
    js::JSStringHandle source(script);
    JSValueRef exception = nullptr;
    JSValueRef value = JSEvaluateScript(ctx, source.get(), nullptr, nullptr, 1, &exception);
    if (exception) {
      result.set_value("throws: " + js::toString(ctx, exception));
    } else {
      result.set_value(js::toJSON(ctx, value).value_or("undefined"));
    }
  });
  if (!posted) return "runtime shut down";
  return answer.get();
}

}  // namespace testsupport
