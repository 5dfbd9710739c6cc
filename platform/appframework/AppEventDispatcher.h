#pragma once

// Hands application events to every registered subscriber.
//
// Contract: subscribers are asked in the order they were registered; every
// subscriber sees every event (none is skipped because an earlier one
// handled it); an answer is true when at least one subscriber handled the
// event, and false when there is none.
// Threads: registration at load time or on the main thread; events on the
// main thread.

#include <memory>
#include <mutex>
#include <vector>

#include "appframework/AppEventSubscriber.h"

namespace appframework {

class AppEventDispatcher {
 public:
  static AppEventDispatcher& shared();

  void registerSubscriber(std::shared_ptr<AppEventSubscriber> subscriber);
  std::vector<std::shared_ptr<AppEventSubscriber>> subscribers() const;
  // Forgets every subscriber; for tests that install their own.
  void removeAllSubscribers();

  bool didFinishLaunchingWithOptions(ui::UIApplication& application,
                                     const std::optional<foundation::Dictionary>& launchOptions);
  bool openURL(ui::UIApplication& application, const foundation::URL& url, const foundation::Dictionary& options);
  bool continueUserActivity(ui::UIApplication& application, const foundation::NSUserActivity& userActivity,
                            const ui::RestorationHandler& restorationHandler);
  void applicationDidBecomeActive(ui::UIApplication& application);
  void applicationWillTerminate(ui::UIApplication& application);

 private:
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<AppEventSubscriber>> subscribers_;
};

}  // namespace appframework
