#pragma once

// An application-event subscriber: sees the application events that the
// `AppEventDispatcher` hands on. Every answer defaults to "not handled".
// Threads: main thread only.

#include <optional>

#include "ui/UIApplicationDelegate.h"

namespace appframework {

class AppEventSubscriber {
 public:
  virtual ~AppEventSubscriber() = default;

  virtual bool didFinishLaunchingWithOptions(ui::UIApplication&, const std::optional<foundation::Dictionary>&) {
    return false;
  }
  virtual bool openURL(ui::UIApplication&, const foundation::URL&, const foundation::Dictionary&) { return false; }
  virtual bool continueUserActivity(ui::UIApplication&, const foundation::NSUserActivity&, ui::RestorationHandler) {
    return false;
  }
  virtual void applicationDidBecomeActive(ui::UIApplication&) {}
  virtual void applicationWillTerminate(ui::UIApplication&) {}
};

}  // namespace appframework
