// The per-runtime cache of JavaScript functions and its counted references.

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "bridge/RuntimeState.h"
#include "js/Runtime.h"
#include "testsupport/JSEvaluation.h"

namespace {

TEST(ValueCache, ReferencesTellWhenTheRuntimeHasReleasedTheFunction) {
  bridge::CachedFunction kept;
  {
    js::Runtime runtime;
    testsupport::evaluate(runtime, "globalThis.f = () => 42; 0");
    std::promise<double> called;
    runtime.post([&](JSContextRef ctx) {
      JSObjectRef function = JSValueToObject(ctx, JSEvaluateScript(ctx, js::JSStringHandle("f").get(), nullptr, nullptr, 1, nullptr), nullptr);
      kept = bridge::RuntimeState::current().valueCache().add(ctx, function);
      // Dropping the global leaves the cache as the function's only keeper.
      JSEvaluateScript(ctx, js::JSStringHandle("delete globalThis.f").get(), nullptr, nullptr, 1, nullptr);
      JSGarbageCollect(ctx);
      called.set_value(JSValueToNumber(ctx, JSObjectCallAsFunction(ctx, kept.get(), nullptr, 0, nullptr, nullptr), nullptr));
    });
    EXPECT_EQ(called.get_future().get(), 42);
    EXPECT_FALSE(kept.isReleased());
    // A copy made and dropped on another thread is just a count.
    std::thread([copy = kept] { EXPECT_FALSE(copy.isReleased()); }).join();
  }
  EXPECT_TRUE(kept.isReleased());
}

TEST(ValueCache, FunctionsNobodyReferencesAreLetGo) {
  js::Runtime runtime;
  std::promise<bool> survived;
  runtime.post([&](JSContextRef ctx) {
    auto& cache = bridge::RuntimeState::current().valueCache();
    JSObjectRef keptFunction = JSObjectMakeFunctionWithCallback(ctx, nullptr, nullptr);
    bridge::CachedFunction kept = cache.add(ctx, keptFunction);
    // Enough dropped references to make the cache sweep.
    for (int i = 0; i < 200; ++i) cache.add(ctx, JSObjectMakeFunctionWithCallback(ctx, nullptr, nullptr));
    JSGarbageCollect(ctx);
    survived.set_value(kept.get() == keptFunction && JSObjectIsFunction(ctx, kept.get()));
  });
  EXPECT_TRUE(survived.get_future().get());
}

}  // namespace
