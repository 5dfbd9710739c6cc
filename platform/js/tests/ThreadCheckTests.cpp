// The JavaScript-thread check: true on a runtime's thread only; a call from
// another thread ends the process naming the function, as does the release
// of an engine value on the wrong thread.

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "js/ProtectedValue.h"
#include "js/Runtime.h"
#include "js/ThreadCheck.h"
#include "testsupport/JSEvaluation.h"

namespace {

// A function whose contract says "JavaScript thread only".
void javaScriptThreadOnlyEntry() {
  js::assertOnJavaScriptThread();
}

TEST(JavaScriptThreadCheck, HoldsOnTheThreadsOfRuntimesOnly) {
  js::Runtime first;
  js::Runtime second;
  for (js::Runtime* runtime : {&first, &second}) {
    bool onThread = false;
    testsupport::runOnJSThread(*runtime, [&](JSContextRef) {
      javaScriptThreadOnlyEntry();
      onThread = js::onJavaScriptThread();
    });
    EXPECT_TRUE(onThread);
  }
  EXPECT_FALSE(js::onJavaScriptThread());
  bool onPlainThread = true;
  std::thread([&] { onPlainThread = js::onJavaScriptThread(); }).join();
  EXPECT_FALSE(onPlainThread);
}

#ifndef NDEBUG

class JavaScriptThreadCheckDeathTest : public testing::Test {
 protected:
  JavaScriptThreadCheckDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(JavaScriptThreadCheckDeathTest, ACallFromAnotherThreadAborts) {
  EXPECT_DEATH(javaScriptThreadOnlyEntry(),
               "javaScriptThreadOnlyEntry\\(\\) \\(.*ThreadCheckTests\\.cpp:[0-9]+\\) must run on the JavaScript "
               "thread, but was called on another thread");
}

// The fault the check exists for: a completion handler on another thread
// drops the last reference to an engine value.
TEST_F(JavaScriptThreadCheckDeathTest, AnEngineValueReleasedOffTheJavaScriptThreadAborts) {
  EXPECT_DEATH(
      {
        js::Runtime runtime;
        std::shared_ptr<js::ProtectedValue> kept;
        testsupport::runOnJSThread(runtime, [&](JSContextRef ctx) {
          kept = std::make_shared<js::ProtectedValue>(ctx, JSValueMakeNumber(ctx, 1));
        });
        kept.reset();
      },
      "ProtectedValue::~ProtectedValue\\(\\) .* must run on the JavaScript thread");
}

#endif

}  // namespace
