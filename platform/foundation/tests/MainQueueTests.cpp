// The main queue's hand-over between threads, and its executor.

#include <gtest/gtest.h>

#include <asio/dispatch.hpp>
#include <asio/post.hpp>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "foundation/MainExecutor.h"
#include "foundation/MainQueue.h"

namespace {

using foundation::MainQueue;

TEST(MainQueue, SyncRunsInlineOnTheMainThreadAndWaitsElsewhere) {
  auto& queue = MainQueue::shared();
  queue.adoptCurrentThreadAsMain();
  bool ranInline = false;
  EXPECT_TRUE(queue.sync([&] { ranInline = queue.isMainThread(); }));
  EXPECT_TRUE(ranInline);

  // A worker's sync completes while the main thread waits for the worker:
  // waitPumping serves the main queue meanwhile.
  std::promise<void> workerDone;
  std::shared_future<void> done = workerDone.get_future().share();
  std::thread::id ranOn;
  std::thread worker([&] {
    EXPECT_TRUE(queue.sync([&] { ranOn = std::this_thread::get_id(); }));
    workerDone.set_value();
  });
  queue.waitPumping(done);
  worker.join();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(MainQueue, PostedWorkRunsInOrder) {
  auto& queue = MainQueue::shared();
  queue.adoptCurrentThreadAsMain();
  std::vector<int> order;
  std::thread poster([&] {
    for (int i = 0; i < 100; ++i) queue.post([&order, i] { order.push_back(i); });
  });
  poster.join();
  queue.drain();
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
}

TEST(MainQueue, ItsExecutorQueuesBehindPostedWorkAndNeverRunsInline) {
  auto& queue = MainQueue::shared();
  queue.adoptCurrentThreadAsMain();
  std::vector<std::string> order;
  queue.post([&] { order.push_back("posted"); });
  asio::post(queue.executor(), [&] { order.push_back("handed over"); });
  asio::dispatch(queue.executor(), [&] { order.push_back("dispatched on the main thread"); });
  EXPECT_TRUE(order.empty());
  queue.drain();
  EXPECT_EQ(order, (std::vector<std::string>{"posted", "handed over", "dispatched on the main thread"}));
}

// A thread that asks before any thread adopted the main thread does not
// become it: checks of "main thread only" would pass there.
TEST(MainQueueDeathTest, TheFirstThreadOfTheProcessIsTheMainThreadUntilAnotherIsAdopted) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A new process, in which no thread has adopted the main thread yet.
  EXPECT_EXIT(
      {
        bool workerIsMain = true;
        std::thread([&] { workerIsMain = MainQueue::shared().isMainThread(); }).join();
        std::exit(!workerIsMain && MainQueue::shared().isMainThread() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
