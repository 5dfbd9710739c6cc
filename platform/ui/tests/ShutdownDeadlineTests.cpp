// The last resort of an ending: it ends the process with the exit code once
// the limit has passed since the end began, and never when the shutdown
// finished in time.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ui/ShutdownDeadline.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

TEST(ShutdownDeadlineDeathTest, EndsTheProcessWithTheExitCodeOnceTheLimitPassed) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ShutdownDeadline deadline(100ms);
        deadline.start(9);
        deadline.start(3);  // the first start counts
        for (;;) std::this_thread::sleep_for(1s);
      },
      testing::ExitedWithCode(9), "quorin-host: the shutdown did not finish in time; ending at once");
}

TEST(ShutdownDeadline, AShutdownThatFinishesInTimeEndsNothing) {
  const auto before = std::chrono::steady_clock::now();
  {
    ShutdownDeadline idle(60s);
  }
  {
    ShutdownDeadline started(60s);
    started.start(9);
  }
  // The destructor returns without waiting for the limit.
  EXPECT_LT(std::chrono::steady_clock::now() - before, 30s);
}

}  // namespace
}  // namespace ui
