/*
 * Keeps subscribers in a mutex-guarded vector inside a function-local singleton, and hands each
 * event to a copy of that vector. Events assert the main thread, and subscribers are called with
 * the lock released, so one may register another during an event without deadlock.
 */
#include "appframework/AppEventDispatcher.h"

#include "foundation/ThreadCheck.h"

namespace appframework {

AppEventDispatcher& AppEventDispatcher::shared() {
  // A function-local static is built on first call, thread-safely, so loaders running during
  // static initialisation can register whatever the initialisation order of other files.
  static AppEventDispatcher dispatcher;
  return dispatcher;
}

void AppEventDispatcher::registerSubscriber(std::shared_ptr<AppEventSubscriber> subscriber) {
  std::lock_guard lock(mutex_);
  subscribers_.push_back(std::move(subscriber));
}

std::vector<std::shared_ptr<AppEventSubscriber>> AppEventDispatcher::subscribers() const {
  std::lock_guard lock(mutex_);
  // Returns a copy so callers iterate without the lock. A subscriber registered during an event is
  // not in that event's copy and sees only later ones.
  return subscribers_;
}

void AppEventDispatcher::removeAllSubscribers() {
  std::lock_guard lock(mutex_);
  subscribers_.clear();
}

bool AppEventDispatcher::didFinishLaunchingWithOptions(ui::UIApplication& application,
                                                       const std::optional<foundation::Dictionary>& launchOptions) {
  foundation::assertOnMainThread();
  bool handled = false;
  for (const auto& subscriber : subscribers()) {
    // The subscriber call comes before `|| handled` so that short-circuiting never skips it. For
    // example, answers true then false give true, and both subscribers are asked.
    handled = subscriber->didFinishLaunchingWithOptions(application, launchOptions) || handled;
  }
  return handled;
}

bool AppEventDispatcher::openURL(ui::UIApplication& application, const foundation::URL& url,
                                 const foundation::Dictionary& options) {
  foundation::assertOnMainThread();
  bool handled = false;
  for (const auto& subscriber : subscribers()) handled = subscriber->openURL(application, url, options) || handled;
  return handled;
}

bool AppEventDispatcher::continueUserActivity(ui::UIApplication& application,
                                              const foundation::NSUserActivity& userActivity,
                                              const ui::RestorationHandler& restorationHandler) {
  foundation::assertOnMainThread();
  bool handled = false;
  for (const auto& subscriber : subscribers()) {
    handled = subscriber->continueUserActivity(application, userActivity, restorationHandler) || handled;
  }
  return handled;
}

void AppEventDispatcher::applicationDidBecomeActive(ui::UIApplication& application) {
  foundation::assertOnMainThread();
  for (const auto& subscriber : subscribers()) subscriber->applicationDidBecomeActive(application);
}

void AppEventDispatcher::applicationWillTerminate(ui::UIApplication& application) {
  foundation::assertOnMainThread();
  for (const auto& subscriber : subscribers()) subscriber->applicationWillTerminate(application);
}

}  // namespace appframework
