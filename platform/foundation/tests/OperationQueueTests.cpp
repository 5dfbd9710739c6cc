// The operation queue's limit on concurrent operations and its closing.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "foundation/NSOperationQueue.h"

namespace {

TEST(NSOperationQueue, RunsEveryOperationWithNoMoreThanTheLimitAtOnce) {
  std::atomic<int> running{0};
  std::atomic<int> mostAtOnce{0};
  std::atomic<int> finished{0};
  {
    foundation::NSOperationQueue queue(3);
    for (int i = 0; i < 12; ++i) {
      ASSERT_TRUE(queue.addOperationWithBlock([&] {
        const int now = ++running;
        int seen = mostAtOnce.load();
        while (now > seen && !mostAtOnce.compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        --running;
        ++finished;
      }));
    }
    queue.close();
    EXPECT_EQ(finished, 12);
    EXPECT_FALSE(queue.addOperationWithBlock([&] { ++finished; }));
  }
  EXPECT_EQ(finished, 12);
  EXPECT_LE(mostAtOnce, 3);
  EXPECT_GE(mostAtOnce, 2);
}

TEST(NSOperationQueue, ClosingFromTwoThreadsWaitsInBoth) {
  foundation::NSOperationQueue queue(2);
  std::atomic<bool> done{false};
  queue.addOperationWithBlock([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    done = true;
  });
  std::atomic<bool> sawDone{false};
  std::thread other([&] {
    queue.close();
    sawDone = done.load();
  });
  queue.close();
  EXPECT_TRUE(done);
  other.join();
  EXPECT_TRUE(sawDone);
}

}  // namespace
