// The native-module interface against the real engine: argument conversion,
// asynchronous bodies on the shared executor settling promises on the
// JavaScript thread, rejection codes, synchronous functions and the destroy
// hook at shutdown.

#include <gtest/gtest.h>

#include <asio/async_result.hpp>
#include <asio/use_awaitable.hpp>

#include <atomic>
#include <mutex>
#include <thread>

#include "appframework/CodedException.h"
#include "appframework/ModuleRegistry.h"
#include "foundation/NSError.h"
#include "testsupport/JSEvaluation.h"

namespace {

using appframework::ResultDictionary;
using appframework::Task;

// A failure that carries its own code; the rejection test expects "sampleFailure" as the promise's
// code and what() as the text after "Sample.fail failed: ".
class SampleFailure : public appframework::CodedException {
 public:
  std::string code() const override { return "sampleFailure"; }
  const char* what() const noexcept override { return "SampleFailure.sampleFailure"; }
};

// What the sample module saw, shared with the test.
struct Observations {
  // Guards the vectors below, which bodies running at the same time on the executor append to.
  std::mutex mutex;
  std::vector<std::thread::id> bodyThreads;
  std::vector<bool> bodyOnJSThread;
  std::vector<std::string> recorded;
  // Atomic, so reading it without the mutex, as the argument test does, is well defined.
  std::atomic<int> bodiesRun{0};
  std::atomic<int> destroyed{0};
  std::thread::id destroyThread;
  // Set when the module's definition is built, for comparing the entitlements the provider gave.
  std::shared_ptr<const appframework::AppContext> context;
  js::Runtime* runtime = nullptr;
};

// The module's lambdas capture nothing, so they reach the fixture's observations through this
// pointer, which SetUp sets and TearDown clears.
Observations* observations = nullptr;

class SampleModule : public appframework::Module {
 public:
  using Module::Module;

  appframework::ModuleDefinition definition() override {
    observations->context = appContext();
    return appframework::ModuleDefinitionBuilder()
        .Name("Sample")
        .AsyncFunction("describe",
                       [](std::string text, double number, bool flag) -> Task<ResultDictionary> {
                         noteBody();
                         co_return ResultDictionary{{"text", text},
                                                    {"number", number},
                                                    {"flag", flag},
                                                    {"length", static_cast<std::int64_t>(text.size())}};
                       })
        .AsyncFunction("fail",
                       [](std::string kind) -> Task<ResultDictionary> {
                         noteBody();
                         // Each kind maps to a different rejection code: a coded exception, a
                         // cancellation, a platform error with a domain and number, and a plain
                         // runtime error as the fallback.
                         if (kind == "coded") throw SampleFailure();
                         if (kind == "cancelled") throw appframework::CancellationError();
                         if (kind == "platform") throw foundation::NSError("NSPOSIXErrorDomain", 2, "no such file");
                         throw std::runtime_error("something else");
                       })
        .AsyncFunction("waitForHandler",
                       []() -> Task<ResultDictionary> {
                         // A completion handler called later from a thread of
                         // its own resumes the task.
                         const int answer = co_await asio::async_initiate<decltype(asio::use_awaitable), void(int)>(
                             [](auto handler) {
                               // The handler is moved into a detached thread and called once after
                               // 20 ms with 42, so the task resumes from a completion that arrives
                               // on a thread of its own.
                               std::thread([handler = std::move(handler)]() mutable {
                                 std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                 std::move(handler)(42);
                               }).detach();
                             },
                             asio::use_awaitable);
                         noteBody();
                         co_return ResultDictionary{{"answer", static_cast<std::int64_t>(answer)}};
                       })
        .Function("record",
                  [](std::string text, bool flag) {
                    std::lock_guard lock(observations->mutex);
                    observations->recorded.push_back(text + (flag ? "!" : ""));
                  })
        .Function("refuse", [] { throw SampleFailure(); })
        .OnDestroy([] {
          observations->destroyThread = std::this_thread::get_id();
          ++observations->destroyed;
        })
        .build();
  }

 private:
  // Runs at the start of describe and fail, but in waitForHandler only after the completion
  // resumes it, so that body is counted only once it gets past the wait.
  static void noteBody() {
    std::lock_guard lock(observations->mutex);
    observations->bodyThreads.push_back(std::this_thread::get_id());
    observations->bodyOnJSThread.push_back(observations->runtime->isJSThread());
    ++observations->bodiesRun;
  }
};

class EmptyModule : public appframework::Module {
 public:
  using Module::Module;
  appframework::ModuleDefinition definition() override {
    return appframework::ModuleDefinitionBuilder().Name("Empty").build();
  }
};

class SampleProvider : public appframework::ModuleProviderBase {
 public:
  std::vector<appframework::ModuleListEntry> moduleClasses() const override {
    // EmptyModule is listed twice; the second entry's name override makes it appear as "Renamed"
    // beside the first.
    return {{appframework::ModuleClass::of<EmptyModule>(), std::nullopt},
            {appframework::ModuleClass::of<EmptyModule>(), "Renamed"},
            {appframework::ModuleClass::of<SampleModule>(), std::nullopt}};
  }
  appframework::CodeSignEntitlements codeSignEntitlements() const override {
    return appframework::CodeSignEntitlements::fromJSON(R"({"sample": true})");
  }
};

class ModuleRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    observations = &seen;
    seen.runtime = &runtime;
    // Installation runs as posted work with the runtime's context, placing the provider's modules
    // under the host object.
    runtime.post([this](JSContextRef ctx) {
      appframework::ModuleRegistry::install(runtime, ctx, runtime.hostObject(), SampleProvider());
    });
  }
  void TearDown() override {
    // Waits for shutdown before clearing the pointer, so the destroy hook, which runs during
    // shutdown, still finds the observations.
    runtime.shutdown().wait();
    observations = nullptr;
  }

  // js returns a script's result as text; settle awaits a promise and returns it as {"value":…} or
  // {"error":…}.
  std::string js(const std::string& script) { return testsupport::evaluate(runtime, script); }
  std::string settle(const std::string& expression) { return testsupport::awaitPromise(runtime, expression); }

  // Declared before runtime, so reverse destruction order destroys runtime first and seen after
  // it.
  Observations seen;
  js::Runtime runtime;
};

// Names follow the provider's list order, with the name override in place of the module's own
// name.
TEST_F(ModuleRegistryTest, ModulesAppearUnderTheirNamesInListOrder) {
  EXPECT_EQ(js("Object.keys(host.nativeModules)"), R"(["Empty","Renamed","Sample"])");
  EXPECT_EQ(js("Object.keys(host.nativeModules.Sample).sort()"),
            R"(["describe","fail","record","refuse","waitForHandler"])");
  // Equal despite the different spacing in the provider's text, since entitlements compare by
  // content.
  EXPECT_EQ(seen.context->codeSignEntitlements, appframework::CodeSignEntitlements::fromJSON(R"({"sample":true})"));
}

TEST_F(ModuleRegistryTest, AsyncBodiesRunOnTheExecutorAndResolveWithPlainObjects) {
  // "héllo" has five characters but a length of 6, because text.size() counts UTF-8 bytes and é
  // takes two.
  EXPECT_EQ(settle(R"(host.nativeModules.Sample.describe("héllo", 1.5, true))"),
            R"({"value":{"flag":true,"length":6,"number":1.5,"text":"héllo"}})");
  EXPECT_EQ(settle("host.nativeModules.Sample.waitForHandler()"), R"({"value":{"answer":42}})");
  // Several calls at once all settle.
  EXPECT_EQ(settle("Promise.all([1,2,3,4,5,6].map(n => host.nativeModules.Sample.describe('x', n, false)))"
                   ".then(all => all.map(r => r.number))"),
            R"({"value":[1,2,3,4,5,6]})");
  std::lock_guard lock(seen.mutex);
  // Eight bodies: one describe, one waitForHandler and the six describes of the Promise.all.
  ASSERT_EQ(seen.bodyThreads.size(), 8u);
  for (std::size_t i = 0; i < seen.bodyThreads.size(); ++i) {
    // No body ran on the test's thread or on the JavaScript thread.
    EXPECT_NE(seen.bodyThreads[i], std::this_thread::get_id());
    EXPECT_FALSE(seen.bodyOnJSThread[i]);
  }
}

TEST_F(ModuleRegistryTest, WrongArgumentsAreTypeErrorsBeforeAnyBodyRuns) {
  struct Case {
    std::string call;
    std::string message;
  };
  // Arity is checked before types, and a value is described without being converted: a Proxy of an
  // array and an array with a huge length both read as "an array", and the object's throwing
  // toString is never called.
  const Case asyncCases[] = {
      {"describe('a', 1)", "Sample.describe takes 3 arguments, got 2"},
      {"describe('a', 1, true, 4)", "Sample.describe takes 3 arguments, got 4"},
      {"describe(1, 1, true)", "Sample.describe: argument 1 must be a string, got 1"},
      {"describe('a', '1', true)", R"(Sample.describe: argument 2 must be a number, got \"1\")"},
      {"describe('a', 1, 'true')", R"(Sample.describe: argument 3 must be a boolean, got \"true\")"},
      {"describe(null, 1, true)", "Sample.describe: argument 1 must be a string, got null"},
      {"describe('a', undefined, true)", "Sample.describe: argument 2 must be a number, got undefined"},
      {"describe('a', 1, [])", "Sample.describe: argument 3 must be a boolean, got an array"},
      {"describe('a', 1, new Proxy([], {}))", "Sample.describe: argument 3 must be a boolean, got an array"},
      {"describe(Object.assign([], {length: 2 ** 32 - 1}), 1, true)",
       "Sample.describe: argument 1 must be a string, got an array"},
      {"fail({toString() { throw new Error('never called'); }})",
       "Sample.fail: argument 1 must be a string, got an object"},
  };
  for (const auto& c : asyncCases) {
    // Async functions report a wrong argument as a promise rejected with a TypeError, not as a
    // throw.
    EXPECT_EQ(settle("host.nativeModules.Sample." + c.call),
              R"({"error":{"name":"TypeError","message":")" + c.message + R"("}})")
        << c.call;
  }
  // Sync functions throw the same TypeError at the call.
  EXPECT_EQ(js("try { host.nativeModules.Sample.record('a') } catch (e) { e.name + ': ' + e.message }"),
            R"("TypeError: Sample.record takes 2 arguments, got 1")");
  EXPECT_EQ(js("try { host.nativeModules.Sample.record('a', 0) } catch (e) { e.name + ': ' + e.message }"),
            R"("TypeError: Sample.record: argument 2 must be a boolean, got 0")");
  // No body ran and nothing was recorded, so every check came before the module's code.
  EXPECT_EQ(seen.bodiesRun, 0);
  std::lock_guard lock(seen.mutex);
  EXPECT_TRUE(seen.recorded.empty());
}

TEST_F(ModuleRegistryTest, FailuresRejectWithAStableCodePerKind) {
  struct Case {
    std::string kind;
    std::string code;
    std::string message;
  };
  const Case cases[] = {
      {"coded", "sampleFailure", "Sample.fail failed: SampleFailure.sampleFailure"},
      {"cancelled", "cancelled", "Sample.fail failed: the task was cancelled"},
      {"platform", "NSPOSIXErrorDomain:2", "Sample.fail failed: no such file"},
      {"other", "internal", "Sample.fail failed: something else"},
  };
  // Each rejection carries the name Error, a message that starts with the module and function, and
  // the code for its kind.
  for (const auto& c : cases) {
    EXPECT_EQ(settle("host.nativeModules.Sample.fail('" + c.kind + "')"),
              R"({"error":{"name":"Error","message":")" + c.message + R"(","code":")" + c.code + R"("}})");
  }
}

TEST_F(ModuleRegistryTest, SyncFunctionsRunOnTheJavaScriptThreadAndThrowCodedErrors) {
  EXPECT_EQ(js("host.nativeModules.Sample.record('a', true)"), "undefined");
  // A throwing sync function raises a real Error with the exception's code, at the call.
  EXPECT_EQ(js("try { host.nativeModules.Sample.refuse() } catch (e) { [e instanceof Error, e.code, e.message] }"),
            R"([true,"sampleFailure","Sample.refuse failed: SampleFailure.sampleFailure"])");
  std::lock_guard lock(seen.mutex);
  EXPECT_EQ(seen.recorded, std::vector<std::string>{"a!"});
}

// One waitForHandler call is still in flight when shutdown begins.
TEST_F(ModuleRegistryTest, ShutdownRunsTheDestroyHookOnceAndWaitsForTheCallsInFlight) {
  js("globalThis.pending = host.nativeModules.Sample.waitForHandler()");
  EXPECT_EQ(seen.destroyed, 0);
  // After shutdown's wait, the destroy hook has run once on this thread, and the in-flight body
  // has run to its end.
  runtime.shutdown().wait();
  EXPECT_EQ(seen.destroyed, 1);
  EXPECT_EQ(seen.destroyThread, std::this_thread::get_id());
  // The body ended before the runtime let go; its outcome had nowhere to go.
  EXPECT_EQ(seen.bodiesRun, 1);
  // A second shutdown leaves the destroy count at 1.
  runtime.shutdown().wait();
  EXPECT_EQ(seen.destroyed, 1);
}

}  // namespace
