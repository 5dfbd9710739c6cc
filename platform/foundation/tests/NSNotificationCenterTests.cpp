// The notification centre: who receives a post, removal, and posting from
// several threads while observers come and go.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "foundation/NSNotificationCenter.h"

namespace {

using foundation::NSNotification;
using foundation::NSNotificationCenter;

TEST(NSNotificationCenter, DeliversByNameAndBySenderIdentity) {
  NSNotificationCenter center;
  // equalButOther holds an equal int but is another object; an observer registered for a sender is
  // matched by pointer, not by value.
  auto sender = std::make_shared<int>(1);
  auto equalButOther = std::make_shared<int>(1);
  std::vector<std::string> seen;
  int anyObserver = 0, senderObserver = 0, otherName = 0;
  // No sender is given, so this observer receives every post of the name, whatever its object.
  center.addObserver(&anyObserver, [&](const NSNotification& n) { seen.push_back("any:" + n.name); }, "changed");
  center.addObserver(
      &senderObserver,
      [&](const NSNotification& n) {
        EXPECT_EQ(n.object, sender);
        seen.push_back("sender");
      },
      "changed", sender.get());
  // Its name differs, so none of the three posts below reach it.
  center.addObserver(&otherName, [&](const NSNotification&) { seen.push_back("other"); }, "moved");

  center.postNotificationName("changed", sender);
  center.postNotificationName("changed", equalButOther);
  center.postNotificationName("changed", nullptr);
  // The null object and the other object reach only the observer without a sender. On a match,
  // observers run in the order they were added.
  EXPECT_EQ(seen, (std::vector<std::string>{"any:changed", "sender", "any:changed", "any:changed"}));
}

TEST(NSNotificationCenter, RemovalCoversEverySenderOfTheNameOnly) {
  NSNotificationCenter center;
  auto a = std::make_shared<int>(0);
  auto b = std::make_shared<int>(0);
  int observer = 0;
  int calls = 0;
  center.addObserver(&observer, [&](const NSNotification&) { ++calls; }, "changed", a.get());
  center.addObserver(&observer, [&](const NSNotification&) { ++calls; }, "changed", b.get());
  center.addObserver(&observer, [&](const NSNotification&) { calls += 100; }, "moved");

  // Removal by observer and name drops both sender-specific registrations at once and keeps the
  // registration under the other name.
  center.removeObserver(&observer, "changed");
  // Removing a name that was never registered is allowed and changes nothing.
  center.removeObserver(&observer, "never registered");
  center.postNotificationName("changed", a);
  center.postNotificationName("changed", b);
  EXPECT_EQ(calls, 0);
  center.postNotificationName("moved", nullptr);
  EXPECT_EQ(calls, 100);
}

TEST(NSNotificationCenter, AHandlerMayRemoveALaterObserverOrAddOne) {
  NSNotificationCenter center;
  int first = 0, second = 0, added = 0;
  std::vector<std::string> seen;
  center.addObserver(
      &first,
      [&](const NSNotification&) {
        seen.push_back("first");
        center.removeObserver(&second, "changed");
        center.addObserver(&added, [&](const NSNotification&) { seen.push_back("added"); }, "changed");
      },
      "changed");
  center.addObserver(&second, [&](const NSNotification&) { seen.push_back("second"); }, "changed");

  center.postNotificationName("changed", nullptr);
  // A removal made during a post stops a later observer from running in that same post. An
  // observer added during it waits for the next post.
  EXPECT_EQ(seen, std::vector<std::string>{"first"});
  center.removeObserver(&first, "changed");
  // first is gone and second stays removed, so only the added observer runs.
  center.postNotificationName("changed", nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "added"}));
}

TEST(NSNotificationCenter, PostsFromManyThreadsWhileObserversComeAndGo) {
  NSNotificationCenter center;
  std::atomic<int> delivered{0};
  int steady = 0;
  // This observer stays registered throughout, so every one of the 3 × 2000 posts must reach it
  // while another thread adds and removes an observer of the same name.
  center.addObserver(&steady, [&](const NSNotification&) { ++delivered; }, "tick");

  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) center.postNotificationName("tick", nullptr);
    });
  }
  threads.emplace_back([&] {
    int transient = 0;
    for (int i = 0; i < 2000; ++i) {
      // The handler does nothing; only the concurrent changes to the observers matter here.
      center.addObserver(&transient, [](const NSNotification&) {}, "tick");
      center.removeObserver(&transient, "tick");
    }
  });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(delivered, 3 * 2000);
}

}  // namespace
