// The JavaScript thread, its job queue, teardown and host functions.

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "js/HostFunction.h"
#include "js/JSStringHandle.h"
#include "js/Promise.h"
#include "js/Runtime.h"
#include "js/Values.h"
#include "testsupport/JSEvaluation.h"

namespace {

// Both threads share seen and offThread. The poster thread only queues jobs. Every job runs on the
// JavaScript thread, and offThread is atomic because that thread writes it while the test thread
// reads it.
TEST(Runtime, JobsFromManyThreadsRunOnTheJavaScriptThreadInPostingOrder) {
  js::Runtime runtime;
  std::vector<int> seen;
  std::atomic<bool> offThread{false};
  std::thread poster([&] {
    for (int i = 0; i < 200; ++i) {
      runtime.post([&, i](JSContextRef) {
        if (!runtime.isJSThread()) offThread = true;
        // seen is a plain vector written only from jobs; the test thread reads it only after the
        // evaluate below has returned.
        seen.push_back(i);
      });
    }
  });
  // Joining first makes all 200 posts precede the evaluate's own job, so that job can serve as a
  // barrier: once it returns "2", the test expects every earlier job to have run.
  poster.join();
  EXPECT_EQ(testsupport::evaluate(runtime, "1 + 1"), "2");
  ASSERT_EQ(seen.size(), 200u);
  // With posting order kept, element i holds i; for example seen[5] is 5.
  for (int i = 0; i < 200; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], i);
  EXPECT_FALSE(offThread);
  // The test's own thread is not the runtime's JavaScript thread.
  EXPECT_FALSE(runtime.isJSThread());
}

TEST(Runtime, ShutdownRunsQueuedJobsThenHooksLatestFirstThenDropsPosts) {
  std::vector<std::string> order;
  auto runtime = std::make_unique<js::Runtime>();
  runtime->post([&](JSContextRef) {
    // Both teardown hooks are registered on the JavaScript thread, inside the first job, before
    // shutdown is asked for. They are expected to run latest first.
    runtime->addTeardownHook([&](JSContextRef) { order.push_back("first hook"); });
    runtime->addTeardownHook([&](JSContextRef) { order.push_back("second hook"); });
  });
  runtime->post([&](JSContextRef) { order.push_back("queued job"); });
  // A weak_ptr does not keep the queue alive, so expiry after reset shows that nothing else still
  // owns it.
  std::weak_ptr<js::JobQueue> queue = runtime->jobQueue();
  runtime->shutdown().wait();
  // After shutdown a post returns false and its job never runs, so "late job" must be missing from
  // order.
  EXPECT_FALSE(runtime->post([&](JSContextRef) { order.push_back("late job"); }));
  runtime.reset();
  // The queued job runs before the hooks, and the hooks run in reverse order of adding.
  EXPECT_EQ(order, (std::vector<std::string>{"queued job", "second hook", "first hook"}));
  EXPECT_TRUE(queue.expired());
}

TEST(Runtime, ScriptMayRunLongUntilTheShutdown) {
  js::Runtime runtime;
  // Longer than the stop interval: the engine asks, and the script goes on.
  EXPECT_EQ(testsupport::evaluate(runtime, "const end = Date.now() + 700; while (Date.now() < end); 'ran'"),
            "\"ran\"");
}

TEST(Runtime, ShutdownRunsTheStopHooksAtOnceThenStopsBusyScript) {
  auto runtime = std::make_unique<js::Runtime>();
  std::atomic<bool> scriptEnded{false};
  bool scriptBusyDuringStopHook = false;
  std::thread::id stopHookThread;
  std::vector<std::string> onJSThread;
  std::promise<void> looping;
  // The promise is fulfilled just before the endless script starts, so shutdown is asked for only
  // once this job is under way.
  runtime->post([&](JSContextRef ctx) {
    runtime->addTeardownHook([&](JSContextRef) { onJSThread.push_back("teardown hook"); });
    looping.set_value();
    try {
      // Catching does not keep the script going.
      testsupport::evaluateValue(ctx, "for (;;) { try { for (;;) {} } catch (e) {} }");
    } catch (const std::runtime_error& stopped) {
      // Termination reaches C++ as a std::runtime_error whose text begins "the script threw". The
      // job goes on after the catch, and the teardown hook still runs after it.
      onJSThread.push_back(stopped.what());
    }
    scriptEnded = true;
  });
  runtime->addStopHook([&] {
    stopHookThread = std::this_thread::get_id();
    // Reading scriptEnded from the stop hook shows whether hooks ran while the script was still
    // looping.
    scriptBusyDuringStopHook = !scriptEnded;
  });
  looping.get_future().wait();
  runtime->shutdown().wait();
  // Stop hooks run on the thread that calls shutdown, not on the JavaScript thread.
  EXPECT_EQ(stopHookThread, std::this_thread::get_id());
  EXPECT_TRUE(scriptBusyDuringStopHook);
  EXPECT_EQ(onJSThread,
            (std::vector<std::string>{"the script threw JavaScript execution terminated.", "teardown hook"}));
  // Added once the shutdown began, a stop hook runs at once.
  bool late = false;
  runtime->addStopHook([&] { late = true; });
  EXPECT_TRUE(late);
}

TEST(Runtime, AFailingJobDoesNotStopTheThread) {
  js::Runtime runtime;
  // The exception thrown by this job must not end the JavaScript thread; the next evaluate still
  // gets an answer.
  runtime.post([](JSContextRef) { throw std::runtime_error("job failed"); });
  EXPECT_EQ(testsupport::evaluate(runtime, "'still here'"), "\"still here\"");
}

TEST(Runtime, HostFunctionsThrowErrorsOfTheirKind) {
  js::Runtime runtime;
  runtime.post([&](JSContextRef ctx) {
    auto fail = [](JSContextRef, JSObjectRef, std::span<const JSValueRef> arguments) -> JSValueRef {
      // A js::Exception of kind TypeError reaches script as a TypeError with the same message. A
      // plain std::runtime_error reaches script as an Error carrying what().
      if (arguments.empty()) throw js::Exception("needs an argument", js::ErrorKind::TypeError);
      throw std::runtime_error("plain failure");
    };
    js::setProperty(ctx, JSContextGetGlobalObject(ctx), "fail", js::makeFunction(ctx, "fail", fail));
  });
  EXPECT_EQ(testsupport::evaluate(runtime, "try { fail() } catch (e) { [e instanceof TypeError, e.message] }"),
            R"([true,"needs an argument"])");
  EXPECT_EQ(testsupport::evaluate(runtime, "try { fail(1) } catch (e) { [e.constructor.name, e.message] }"),
            R"(["Error","plain failure"])");
  // The name passed to makeFunction becomes the function's name property.
  EXPECT_EQ(testsupport::evaluate(runtime, "[typeof fail, fail.name]"), R"(["function","fail"])");
}

TEST(Runtime, TextCrossesAsUTF8WithIllFormedBytesReplaced) {
  js::Runtime runtime;
  struct Case {
    std::string utf8;
    std::string expectedUnits;  // the engine string's code units, as JSON of char codes
  };
  // expectedUnits lists UTF-16 code units. The emoji becomes the surrogate pair 55357,56832. The
  // three-byte string constructor keeps the NUL in the text.
  const Case cases[] = {
      {std::string("a\0b", 3), "[97,0,98]"},
      {"\xC3\xA9\xF0\x9F\x98\x80", "[233,55357,56832]"},
      {"\xE0\x80\x80", "[65533,65533,65533]"},  // overlong: each byte is its own maximal subpart
      {"\xF1\x80\x80", "[65533]"},              // truncated four-byte sequence: one replacement
      {"a\xFF" "b", "[97,65533,98]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expectedUnits);
    runtime.post([&](JSContextRef ctx) {
      js::setProperty(ctx, JSContextGetGlobalObject(ctx), "text", js::makeString(ctx, c.utf8));
    });
    EXPECT_EQ(testsupport::evaluate(runtime, "Array.from({length: text.length}, (_, i) => text.charCodeAt(i))"),
              c.expectedUnits);
  }
  // A lone surrogate comes back as U+FFFD.
  std::string back;
  runtime.post([&](JSContextRef ctx) {
    js::JSStringHandle script("'x\\uD800y'");
    // The script literal holds a lone surrogate. toString turns it into the replacement
    // character's three UTF-8 bytes, EF BF BD.
    back = js::toString(ctx, JSEvaluateScript(ctx, script.get(), nullptr, nullptr, 1, nullptr));
  });
  // This evaluate is only a barrier, so that back has been written before it is read.
  testsupport::evaluate(runtime, "0");
  EXPECT_EQ(back, "x\xEF\xBF\xBDy");
}

}  // namespace

namespace {

TEST(Promise, SettlesOnceAndAlreadySettledOnesAreSettled) {
  js::Runtime runtime;
  std::unique_ptr<js::PendingPromise> pending;
  runtime.post([&](JSContextRef ctx) {
    pending = std::make_unique<js::PendingPromise>(ctx);
    JSObjectRef global = JSContextGetGlobalObject(ctx);
    js::setProperty(ctx, global, "pending", pending->promise());
    // resolved and rejected are settled from the start, so their reactions fire during the first
    // evaluate. pending stays unsettled until the later job.
    js::setProperty(ctx, global, "resolved", js::makeResolvedPromise(ctx, js::makeString(ctx, "ok")));
    js::setProperty(ctx, global, "rejected", js::makeRejectedPromise(ctx, js::makeError(ctx, "no")));
  });
  testsupport::evaluate(runtime, R"(
    globalThis.log = [];
    pending.then((v) => log.push("pending " + v));
    resolved.then((v) => log.push("resolved " + v));
    rejected.catch((e) => log.push("rejected " + e.message));
  )");
  EXPECT_EQ(testsupport::evaluate(runtime, "log"), R"(["resolved ok","rejected no"])");
  runtime.post([&](JSContextRef ctx) {
    pending->resolve(ctx, JSValueMakeNumber(ctx, 1));
    // The promise settles only once, so this reject is ignored; "too late" never reaches the log.
    pending->reject(ctx, js::makeError(ctx, "too late"));
    EXPECT_TRUE(pending->isSettled());
    // The PendingPromise is destroyed inside the job, on the JavaScript thread.
    pending.reset();
  });
  EXPECT_EQ(testsupport::evaluate(runtime, "log"), R"(["resolved ok","rejected no","pending 1"])");
}

}  // namespace
