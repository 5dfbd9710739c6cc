// The main-thread check: a call from another thread ends the process with a
// line that names the function and the thread it needs; calls on the main
// thread, and work handed to it, pass.

#include <gtest/gtest.h>

#include <future>
#include <source_location>
#include <thread>

#include "foundation/MainQueue.h"
#include "foundation/ThreadCheck.h"

namespace {

using foundation::MainQueue;

// A function whose contract says "main thread only".
void mainThreadOnlyEntry() {
  foundation::assertOnMainThread();
}

class ThreadCheckDeathTest : public testing::Test {
 protected:
  // The child process runs the test from the start: other threads may exist.
  ThreadCheckDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ThreadCheckDeathTest, TheReportNamesTheFunctionItsPlaceAndTheThreadItNeedsThenAborts) {
  EXPECT_DEATH(foundation::reportWrongThread(std::source_location::current(), "the main thread"),
               "^quorin-host: .*TestBody\\(\\) \\(.*ThreadCheckTests\\.cpp:[0-9]+\\) must run on the main thread, but "
               "was called on another thread\n$");
}

TEST_F(ThreadCheckDeathTest, ACallFromAnotherThreadAbortsWhereChecksAreActive) {
  MainQueue::shared().adoptCurrentThreadAsMain();
#ifndef NDEBUG
  EXPECT_DEATH(std::thread(mainThreadOnlyEntry).join(),
               "mainThreadOnlyEntry\\(\\) \\(.*ThreadCheckTests\\.cpp:[0-9]+\\) must run on the main thread");
#else
  // Release builds check nothing: the call returns.
  bool returned = false;
  std::thread([&] {
    mainThreadOnlyEntry();
    returned = true;
  }).join();
  EXPECT_TRUE(returned);
#endif
}

TEST(ThreadCheck, PassesOnTheMainThreadAndInWorkHandedToIt) {
  auto& queue = MainQueue::shared();
  queue.adoptCurrentThreadAsMain();
  mainThreadOnlyEntry();

  std::promise<void> workerDone;
  std::shared_future<void> done = workerDone.get_future().share();
  bool ran = false;
  std::thread worker([&] {
    EXPECT_TRUE(queue.sync([&] {
      mainThreadOnlyEntry();
      ran = true;
    }));
    workerDone.set_value();
  });
  queue.waitPumping(done);
  worker.join();
  EXPECT_TRUE(ran);
}

}  // namespace
