// Views belong to the main thread: where the checks are active, a view
// changed or released on another thread ends the process, naming the call.

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "foundation/MainQueue.h"
#include "ui/UIView.h"

namespace {

#ifndef NDEBUG

TEST(ViewThreadDeathTest, AViewChangedOrReleasedOnAnotherThreadAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  foundation::MainQueue::shared().adoptCurrentThreadAsMain();
  auto root = std::make_shared<ui::UIView>(foundation::CGRect{{0, 0}, {100, 100}});
  auto child = std::make_shared<ui::UIView>();
  EXPECT_DEATH(std::thread([&] { root->addSubview(child); }).join(),
               "ui::UIView::addSubview\\(.*\\) \\(.*UIView\\.cpp:[0-9]+\\) must run on the main thread");
  // The thread's function, and the view it holds, go on that thread.
  EXPECT_DEATH(std::thread([view = std::move(child)] {}).join(), "ui::UIView::~UIView\\(\\) .* must run on the main thread");
}

#endif

}  // namespace
