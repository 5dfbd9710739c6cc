#pragma once

// The app framework's application delegate. A subclass inherits an answer
// for every application message: each is handed to the `AppEventDispatcher`'s
// subscribers, and will-finish-launching answers true. The window property is
// left to the subclass, which owns its window.
// Threads: main thread only, as every application message.

#include "appframework/AppEventDispatcher.h"
#include "ui/UIApplicationDelegate.h"
#include "ui/UIWindow.h"

namespace appframework {

class AppDelegateBase : public ui::UIApplicationDelegate {
 public:
  bool willFinishLaunchingWithOptions(ui::UIApplication& application,
                                      const std::optional<foundation::Dictionary>& launchOptions) override;
  bool didFinishLaunchingWithOptions(ui::UIApplication& application,
                                     const std::optional<foundation::Dictionary>& launchOptions) override;
  void applicationDidBecomeActive(ui::UIApplication& application) override;
  bool openURL(ui::UIApplication& application, const foundation::URL& url,
               const foundation::Dictionary& options) override;
  bool continueUserActivity(ui::UIApplication& application, const foundation::NSUserActivity& userActivity,
                            ui::RestorationHandler restorationHandler) override;
  void applicationWillTerminate(ui::UIApplication& application) override;
};

}  // namespace appframework
