// Coroutine bodies on the main thread: they wait for answers from other
// threads without blocking the main thread, nest, and hand failures on.

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "foundation/MainQueue.h"
#include "foundation/MainThreadTask.h"

namespace {

using foundation::MainQueue;
using foundation::MainThreadTask;
using foundation::TaskOutcome;

// Answers `value` later from a thread of its own.
MainThreadTask<int> answerFromAnotherThread(int value, std::vector<std::string>& steps) {
  steps.push_back(MainQueue::shared().isMainThread() ? "start on main" : "start elsewhere");
  // The body suspends here until a detached thread delivers. The step pushed after it records
  // which thread the body resumed on.
  const int answer = co_await foundation::awaitCompletion<int>([value](std::function<void(int)> deliver) {
    std::thread([deliver, value] {
      deliver(value);
      deliver(value + 1);  // a second answer is ignored
    }).detach();
  });
  steps.push_back(MainQueue::shared().isMainThread() ? "resumed on main" : "resumed elsewhere");
  co_return answer;
}

// Awaits two nested tasks in turn, so the second starts only after the first has resumed: 20 + 1
// gives 21, and four steps are recorded.
MainThreadTask<int> twoAnswers(std::vector<std::string>& steps) {
  const int first = co_await answerFromAnotherThread(20, steps);
  const int second = co_await answerFromAnotherThread(1, steps);
  co_return first + second;
}

// The throw comes after a resume on the main thread, so the failure leaves a body that has already
// waited once.
MainThreadTask<void> failsAfterAnAnswer(std::vector<std::string>& steps) {
  co_await answerFromAnotherThread(0, steps);
  throw std::runtime_error("it broke");
}

// The nested failure is rethrown at its co_await, and the catch turns it into the value "caught it
// broke".
MainThreadTask<std::string> catchesTheNestedFailure(std::vector<std::string>& steps) {
  try {
    co_await failsAfterAnAnswer(steps);
  } catch (const std::runtime_error& error) {
    co_return std::string("caught ") + error.what();
  }
  co_return "not caught";
}

// Runs the main queue until `done` is set.
void pumpUntil(const bool& done) {
  while (!done) MainQueue::shared().drain();
}

TEST(MainThreadTask, WaitsForAnswersWithoutBlockingTheMainThread) {
  MainQueue::shared().adoptCurrentThreadAsMain();
  std::vector<std::string> steps;
  std::optional<TaskOutcome<int>> outcome;
  bool done = false;
  int completions = 0;
  // done is set only when the completion runs on the main thread; otherwise pumpUntil below would
  // never return.
  twoAnswers(steps).start([&](TaskOutcome<int> result) {
    ++completions;
    outcome = std::move(result);
    done = MainQueue::shared().isMainThread();
  });
  EXPECT_TRUE(steps.empty());  // nothing runs before the main queue does
  bool otherWorkRan = false;
  // This work is posted after start and must run while the task waits, which shows that the wait
  // does not block the queue.
  MainQueue::shared().post([&] { otherWorkRan = true; });
  pumpUntil(done);
  EXPECT_TRUE(otherWorkRan);
  // There is one completion, even though every inner delivery is called twice.
  EXPECT_EQ(completions, 1);
  ASSERT_TRUE(outcome->value);
  EXPECT_EQ(*outcome->value, 21);
  EXPECT_EQ(steps, (std::vector<std::string>{"start on main", "resumed on main", "start on main", "resumed on main"}));
}

TEST(MainThreadTask, FailuresReachTheAwaitingBodyAndTheCompletion) {
  MainQueue::shared().adoptCurrentThreadAsMain();
  std::vector<std::string> steps;
  bool done = false;
  std::optional<TaskOutcome<std::string>> caught;
  catchesTheNestedFailure(steps).start([&](TaskOutcome<std::string> result) {
    caught = std::move(result);
    done = true;
  });
  pumpUntil(done);
  EXPECT_EQ(caught->value, "caught it broke");

  done = false;
  std::exception_ptr failure;
  // This time nothing catches the failure, so it reaches the completion as an exception_ptr
  // instead of a value.
  failsAfterAnAnswer(steps).start([&](TaskOutcome<void> result) {
    failure = result.failure;
    done = true;
  });
  pumpUntil(done);
  ASSERT_TRUE(failure);
  EXPECT_THROW(std::rethrow_exception(failure), std::runtime_error);
}

// Destroying a task whose start was never called runs none of its body.
TEST(MainThreadTask, ATaskNeverStartedIsFreed) {
  std::vector<std::string> steps;
  { auto unused = twoAnswers(steps); }
  EXPECT_TRUE(steps.empty());  // and the sanitizers see no leak
}

}  // namespace
