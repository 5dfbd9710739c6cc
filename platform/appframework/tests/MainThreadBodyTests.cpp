// Tasks that belong to the main thread: started from the shared executor,
// every step of the body runs on the main thread, an answer delivered from
// another thread resumes it there exactly once, and a main queue that closes
// under a suspended body destroys it without resuming it.

#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "appframework/AwaitCompletion.h"
#include "appframework/ConcurrentExecutor.h"
#include "appframework/RunOn.h"
#include "appframework/Task.h"
#include "foundation/MainExecutor.h"
#include "foundation/MainQueue.h"

namespace {

using appframework::CompletionStart;
using appframework::Task;
using foundation::MainQueue;

bool onMainThread() { return MainQueue::shared().isMainThread(); }

// Answers each wait twice from a thread of its own; the threads are joined
// by the test.
struct TwiceAnswering {
  std::mutex mutex;
  std::vector<std::thread> threads;
  std::vector<bool> stepsOnMain;
  int resumes = 0;

  void join() {
    for (auto& thread : threads) thread.join();
  }
};

Task<int> answeredTwice(TwiceAnswering& answers, int value) {
  CompletionStart<int> answer = [&answers, value](std::function<void(int)> deliver) {
    std::lock_guard lock(answers.mutex);
    answers.threads.emplace_back([deliver, value] {
      deliver(value);
      deliver(value + 100);  // the answer came already
    });
  };
  const int answered = co_await appframework::awaitCompletion<int>(std::move(answer));
  ++answers.resumes;
  answers.stepsOnMain.push_back(onMainThread());
  co_return answered;
}

Task<int> mainThreadBody(TwiceAnswering& answers) {
  answers.stepsOnMain.push_back(onMainThread());
  const int first = co_await answeredTwice(answers, 20);
  const int second = co_await answeredTwice(answers, 1);
  answers.stepsOnMain.push_back(onMainThread());
  co_return first + second;
}

// Started on the shared executor, the way an asynchronous method starts.
Task<int> fromTheExecutor(TwiceAnswering& answers, std::vector<bool>& outerOnExecutor) {
  auto onExecutor = [] { return appframework::sharedConcurrentExecutor().get_executor().running_in_this_thread(); };
  outerOnExecutor.push_back(onExecutor());
  const int sum = co_await appframework::runOn(MainQueue::shared().executor(), mainThreadBody(answers));
  outerOnExecutor.push_back(onExecutor());
  co_return sum;
}

TEST(MainThreadBody, EveryStepRunsOnTheMainThreadAndEachAnswerResumesItOnce) {
  MainQueue::shared().adoptCurrentThreadAsMain();
  TwiceAnswering answers;
  std::vector<bool> outerOnExecutor;
  std::promise<void> finished;
  int sum = 0;
  asio::co_spawn(appframework::sharedConcurrentExecutor(), fromTheExecutor(answers, outerOnExecutor),
                 [&](std::exception_ptr failure, int result) {
                   if (!failure) sum = result;
                   finished.set_value();
                 });
  MainQueue::shared().waitPumping(finished.get_future().share());
  answers.join();
  MainQueue::shared().drain();  // a second answer, had it been queued, would run now

  EXPECT_EQ(sum, 21);
  EXPECT_EQ(answers.resumes, 2);
  EXPECT_EQ(answers.stepsOnMain, std::vector<bool>(4, true));
  EXPECT_EQ(outerOnExecutor, (std::vector<bool>{true, true}));
}

// Counts the destruction of a body's locals.
std::atomic<int> destroyedLocals{0};
struct CountedLocal {
  ~CountedLocal() { ++destroyedLocals; }
};

// Waits for an answer that the test hands over itself.
Task<int> waitsForAnAnswer(std::function<void(int)>& deliverSlot, std::atomic<bool>& waiting,
                           std::atomic<bool>& resumed) {
  CountedLocal local;
  CompletionStart<int> answer = [&deliverSlot, &waiting](std::function<void(int)> deliver) {
    deliverSlot = std::move(deliver);
    waiting = true;
  };
  const int answered = co_await appframework::awaitCompletion<int>(std::move(answer));
  resumed = true;
  co_return answered;
}

Task<int> awaitsTheMainThread(std::function<void(int)>& deliverSlot, std::atomic<bool>& waiting,
                              std::atomic<bool>& resumed) {
  CountedLocal local;
  const int answered =
      co_await appframework::runOn(MainQueue::shared().executor(), waitsForAnAnswer(deliverSlot, waiting, resumed));
  resumed = true;
  co_return answered;
}

// Suspends a body on the main thread, closes the main queue with the answer
// delivered before or after the closing, and answers the exit code: 0 when
// both tasks were destroyed without resuming and nothing completed.
int closeUnderASuspendedBody(bool deliverBeforeClosing) {
  MainQueue::shared().adoptCurrentThreadAsMain();
  std::function<void(int)> deliver;
  std::atomic<bool> waiting{false};
  std::atomic<bool> resumed{false};
  std::atomic<bool> completed{false};
  asio::co_spawn(appframework::sharedConcurrentExecutor(), awaitsTheMainThread(deliver, waiting, resumed),
                 [&completed](std::exception_ptr, int) { completed = true; });
  while (!waiting) MainQueue::shared().drain();

  auto answerFromAnotherThread = [&deliver] {
    std::thread([answer = std::move(deliver)] { answer(1); }).join();
  };
  if (deliverBeforeClosing) answerFromAnotherThread();
  MainQueue::shared().close();
  if (!deliverBeforeClosing) answerFromAnotherThread();

  // The awaiting task is destroyed on its own executor.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (destroyedLocals < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  const bool ok = destroyedLocals == 2 && !resumed && !completed;
  return ok ? 0 : 1;
}

// In a process of its own, since the main queue closes for good. The leak
// check of the sanitizer build runs at that process's exit, so a frame that
// was neither resumed nor destroyed fails the test there too.
TEST(MainThreadBodyDeathTest, AClosedMainQueueDestroysTheSuspendedBodyWithoutResumingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(closeUnderASuspendedBody(true)), testing::ExitedWithCode(0), "")
      << "answer delivered, then the queue closed before the body resumed";
  EXPECT_EXIT(std::exit(closeUnderASuspendedBody(false)), testing::ExitedWithCode(0), "")
      << "the queue closed, then the answer came";
}

}  // namespace
