// The bridge runtime's promises: object-side and shared promises across
// threads, and their delivery to JavaScript through the dispatcher.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <asio/post.hpp>

#include "TestObject.h"
#include "bridge/ObjectPromise.h"
#include "bridge/SharedPromise.h"
#include "appframework/ConcurrentExecutor.h"
#include "testsupport/JSEvaluation.h"

namespace {

using testsupport::evaluate;
using testsupport::evaluateUntil;

// Exposes one test object and defines `record`, which logs how a JavaScript promise settles: the
// value, or whether the reason is an Error and what its message is.
class PromiseDelivery : public ::testing::Test {
 protected:
  void SetUp() override {
    bridgetest::expose(runtime, "a", object);
    evaluate(runtime, "globalThis.log = []; globalThis.record = (p) => p.then((v) => log.push(['resolved', v]), (e) => log.push(['rejected', e instanceof Error, e.message]));");
  }

  js::Runtime runtime;
  std::shared_ptr<bridgetest::TestObject> object = std::make_shared<bridgetest::TestObject>();
};

TEST_F(PromiseDelivery, AnAlreadySettledPromiseArrivesSettled) {
  // Settled before JavaScript asks, so the JavaScript promises are made already settled.
  object->textPromise->resolve("ready");
  object->nothingPromise->resolve();
  // The reactions run when the evaluating call returns, with no job from
  // another thread in between.
  EXPECT_EQ(evaluate(runtime, "record(a.text()); record(a.nothing()); log"), R"([["resolved","ready"],["resolved",null]])");
  // The log shows null for the void result only because JSON writes undefined inside an array as
  // null. This checks that the value really is undefined.
  EXPECT_EQ(evaluate(runtime, "log[1].length === 2 && log[1][1] === undefined"), "true");
}

TEST_F(PromiseDelivery, APendingPromiseSettlesLaterFromAnotherThread) {
  // Nothing is settled yet, so evaluation ends with an empty log.
  EXPECT_EQ(evaluate(runtime, "record(a.text()); record(a.nothing()); log"), "[]");
  std::thread settler([&] {
    object->textPromise->resolve("late");
    object->nothingPromise->reject(std::make_exception_ptr(std::runtime_error("went wrong")));
  });
  settler.join();
  // The settlement comes from another thread, so the check waits through evaluateUntil instead of
  // a single evaluate.
  EXPECT_EQ(evaluateUntil(runtime, "log", R"([["resolved","late"],["rejected",true,"went wrong"]])"),
            R"([["resolved","late"],["rejected",true,"went wrong"]])");
}

TEST_F(PromiseDelivery, ARejectionCarriesOnlyTheFailureText) {
  object->textPromise->reject(std::make_exception_ptr(std::runtime_error("printed form")));
  // A thrown int is not a std::exception, so the JavaScript Error carries the 'Unknown <raw type>
  // error.' text.
  object->nothingPromise->reject(std::make_exception_ptr(7));
  evaluate(runtime, "record(a.text()); record(a.nothing())");
  EXPECT_EQ(evaluate(runtime, "log"),
            R"([["rejected",true,"printed form"],["rejected",true,"Unknown i error."]])");
}

TEST_F(PromiseDelivery, APendingPromiseDroppedByItsLastOwnerRejects) {
  evaluate(runtime, "record(a.nothing())");
  // Dropping the object's reference on another thread must reject the JavaScript promise with the
  // destroyed text, with void written as 'void'.
  std::thread dropper([&] { object->nothingPromise.reset(); });
  dropper.join();
  EXPECT_EQ(evaluateUntil(runtime, "log", R"([["rejected",true,"Timeouted: Promise<void> was destroyed!"]])"),
            R"([["rejected",true,"Timeouted: Promise<void> was destroyed!"]])");
}

TEST(PromiseDispatcher, ASettlementAfterTheRuntimeIsGoneIsDropped) {
  auto object = std::make_shared<bridgetest::TestObject>();
  {
    js::Runtime runtime;
    bridgetest::expose(runtime, "a", object);
    evaluate(runtime, "globalThis.p = a.text(); a.nothing()");
    // Between shutdown and destruction, a settlement must not reach JavaScript. After destruction,
    // a settlement from another thread must still settle the promise with no runtime left.
    runtime.shutdown().wait();
    // Shut down but not yet destroyed: the dispatcher refuses the job.
    object->nothingPromise->resolve();
  }
  std::thread settler([&] { object->textPromise->resolve("nobody listens"); });
  settler.join();
  EXPECT_FALSE(std::holds_alternative<bridge::SharedPromise<std::string>::Pending>(object->textPromise->snapshot()));
}

TEST(ObjectPromise, StartAsyncRunsTheBodyOnTheExecutorAndSettlesThere) {
  const auto caller = std::this_thread::get_id();
  // Reports whether the listener saw the body's value off the calling thread, and whether it ran
  // on the shared executor.
  std::promise<std::pair<bool, bool>> threads;
  // The body finishes only once the listeners are in place, so they run
  // when it settles rather than at once on this thread.
  std::promise<void> listening;
  // The body blocks on `listening`, which is set only after both listeners are in place.
  auto promise = bridge::ObjectPromise<std::string>::startAsync([listened = listening.get_future().share()] {
    listened.wait();
    return std::string("body result");
  });
  promise->onResult([&](const std::string& value) {
    threads.set_value({std::this_thread::get_id() != caller && value == "body result",
                       appframework::sharedConcurrentExecutor().get_executor().running_in_this_thread()});
  });
  promise->onFailure([](const std::exception_ptr&) { FAIL() << "rejected"; });
  listening.set_value();
  EXPECT_EQ(threads.get_future().get(), std::make_pair(true, true));
}

TEST(ObjectPromise, StartAsyncOnAThreadOfTheExecutorStillQueuesTheBody) {
  std::promise<bool> ranInsideTheCall;
  // startAsync is called from an executor thread. The body would see the same thread with
  // `returned` still false only if it ran inside that call, which the test rules out.
  asio::post(appframework::sharedConcurrentExecutor(), [&] {
    const auto caller = std::this_thread::get_id();
    auto returned = std::make_shared<std::atomic<bool>>(false);
    bridge::ObjectPromise<bool>::startAsync([caller, returned] {
      return std::this_thread::get_id() == caller && !*returned;
    })->onResult([&](const bool& inside) { ranInsideTheCall.set_value(inside); });
    *returned = true;
  });
  EXPECT_FALSE(ranInsideTheCall.get_future().get());
}

TEST(ObjectPromise, AFailingBodyRejectsAndListenersOfASettledPromiseRunAtOnceOrNever) {
  std::promise<std::string> failure;
  // onResult and onFailure return the promise, so listeners chain. The body's exception becomes
  // the rejection.
  bridge::ObjectPromise<void>::startAsync([] { throw std::runtime_error("body failed"); })
      ->onResult([] { ADD_FAILURE() << "resolved"; })
      ->onFailure([&](const std::exception_ptr& error) {
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          failure.set_value(e.what());
        }
      });
  EXPECT_EQ(failure.get_future().get(), "body failed");

  // On a promise that is already resolved, result listeners run at once in order, the failure
  // listener is dropped, and a second resolve throws.
  auto resolved = bridge::ObjectPromise<void>::makeResolved();
  std::vector<std::string> calls;
  resolved->onResult([&] { calls.push_back("first"); })
      ->onFailure([&](const std::exception_ptr&) { calls.push_back("failure"); })
      ->onResult([&] { calls.push_back("second"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_THROW(resolved->resolve(), std::logic_error);
}

TEST(ObjectPromise, ListenersRunInOrderOnTheSettlingThread) {
  auto promise = bridge::ObjectPromise<int>::create();
  std::vector<int> seen;
  std::thread::id settlingThread;
  for (int i = 0; i < 3; ++i) {
    // value * 10 + i records both the value and which listener ran: resolving with 4 gives 40, 41,
    // 42 in the order the listeners were added.
    promise->onResult([&, i](const int& value) {
      seen.push_back(value * 10 + i);
      settlingThread = std::this_thread::get_id();
    });
  }
  std::thread settler([&] { promise->resolve(4); });
  // Read before join, since a joined std::thread no longer has an id.
  const auto expectedThread = settler.get_id();
  settler.join();
  EXPECT_EQ(seen, (std::vector<int>{40, 41, 42}));
  EXPECT_EQ(settlingThread, expectedThread);
}

TEST(ObjectPromise, ExactlyOneListenerRunsOnceWhenSettlingRacesWithAdding) {
  // Each round races settling against adding listeners. Odd rounds resolve and even rounds reject,
  // and exactly one of the two listeners must run, once.
  for (int round = 0; round < 200; ++round) {
    auto promise = bridge::ObjectPromise<int>::create();
    std::atomic<int> results{0};
    std::atomic<int> failures{0};
    std::thread settler([&] {
      if (round % 2) {
        promise->resolve(round);
      } else {
        promise->reject(std::make_exception_ptr(std::runtime_error("no")));
      }
    });
    promise->onResult([&](const int&) { ++results; })->onFailure([&](const std::exception_ptr&) { ++failures; });
    settler.join();
    ASSERT_EQ(results + failures, 1) << "round " << round;
    ASSERT_EQ(results.load(), round % 2);
  }
}

}  // namespace
