// The host's own threads: named and counted while they run, pools that end
// by waiting for or dropping their queued work, and the fixed order in which
// the end of the application ends them.

#include <gtest/gtest.h>

#include <asio/post.hpp>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "foundation/BackgroundThreads.h"
#include "foundation/HostThreads.h"
#include "foundation/ThreadPool.h"

namespace foundation {
namespace {

std::size_t runningAs(const std::string& role) {
  const auto running = runningHostThreads();
  return static_cast<std::size_t>(std::count(running.begin(), running.end(), role));
}

TEST(HostThreads, AThreadCountsFromItsBeginUntilItsFunctionReturns) {
  std::promise<std::string> named;
  std::promise<void> release;
  std::thread thread([&] {
    beginHostThread("a-role-longer-than-the-kernel-keeps");
    std::string comm;
    std::getline(std::ifstream("/proc/thread-self/comm"), comm);
    named.set_value(comm);
    release.get_future().wait();
  });
  EXPECT_EQ(named.get_future().get(), "quorin.a-role-l");
  EXPECT_EQ(runningAs("a-role-longer-than-the-kernel-keeps"), 1u);
  release.set_value();
  thread.join();
  EXPECT_EQ(runningAs("a-role-longer-than-the-kernel-keeps"), 0u);
}

// A pool ended while its first job runs: `wait` runs the queued jobs, `drop`
// never starts them; either way its threads are gone when `end` returns and
// a job posted afterwards never runs.
TEST(ThreadPool, EndsByWaitingForOrDroppingItsQueuedWork) {
  struct Case {
    const char* role;
    ThreadPool::AtEnd atEnd;
    int queuedThatRan;
  };
  const Case cases[] = {{"waiting-pool", ThreadPool::AtEnd::wait, 5}, {"dropping-pool", ThreadPool::AtEnd::drop, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.role);
    std::atomic<int> ran{0};
    std::promise<void> started;
    std::promise<void> release;
    auto released = release.get_future().share();
    ThreadPool pool(c.role, 1);
    asio::post(pool.context(), [&] {
      started.set_value();
      released.wait();
    });
    for (int i = 0; i < 5; ++i) asio::post(pool.context(), [&] { ++ran; });
    started.get_future().wait();
    EXPECT_EQ(runningAs(c.role), 1u);
    auto ended = std::async(std::launch::async, [&] { pool.end(c.atEnd); });
    // `end` waits for the job that runs.
    EXPECT_EQ(ended.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    release.set_value();
    ended.get();
    EXPECT_EQ(ran.load(), c.queuedThatRan);
    EXPECT_EQ(runningAs(c.role), 0u);
    asio::post(pool.context(), [&] { ++ran; });
    pool.end(ThreadPool::AtEnd::wait);
    EXPECT_EQ(ran.load(), c.queuedThatRan);
  }
}

TEST(BackgroundThreads, EndAllEndsStageByStageThenEndsLateComersAtOnce) {
  std::vector<std::string> order;
  BackgroundThreads::atEnd(EndStage::services, [&] { order.push_back("service"); });
  BackgroundThreads::atEnd(EndStage::completionSources, [&] { order.push_back("exports"); });
  BackgroundThreads::atEnd(EndStage::sharedExecutor, [&] { order.push_back("executor"); });
  BackgroundThreads::atEnd(EndStage::completionSources, [&] { order.push_back("loads"); });
  BackgroundThreads::endAll();
  EXPECT_EQ(order, (std::vector<std::string>{"exports", "loads", "executor", "service"}));
  BackgroundThreads::endAll();
  EXPECT_EQ(order.size(), 4u);
  BackgroundThreads::atEnd(EndStage::completionSources, [&] { order.push_back("late"); });
  EXPECT_EQ(order.back(), "late");
}

}  // namespace
}  // namespace foundation
