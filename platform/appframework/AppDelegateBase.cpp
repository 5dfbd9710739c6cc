/*
 * Each application message is passed straight to the shared AppEventDispatcher, whose answer comes
 * back unchanged. Will-finish-launching is the one method decided here, without asking the
 * subscribers.
 */
#include "appframework/AppDelegateBase.h"

namespace appframework {

// Returns true unconditionally, so launching goes on whatever the subscribers would have said.
bool AppDelegateBase::willFinishLaunchingWithOptions(ui::UIApplication&, const std::optional<foundation::Dictionary>&) {
  return true;
}

bool AppDelegateBase::didFinishLaunchingWithOptions(ui::UIApplication& application,
                                                    const std::optional<foundation::Dictionary>& launchOptions) {
  // True when at least one subscriber handled the launch. With no subscriber registered, this
  // returns false.
  return AppEventDispatcher::shared().didFinishLaunchingWithOptions(application, launchOptions);
}

void AppDelegateBase::applicationDidBecomeActive(ui::UIApplication& application) {
  AppEventDispatcher::shared().applicationDidBecomeActive(application);
}

bool AppDelegateBase::openURL(ui::UIApplication& application, const foundation::URL& url,
                              const foundation::Dictionary& options) {
  // Every subscriber still sees the URL. The result is true if any of them returned true.
  return AppEventDispatcher::shared().openURL(application, url, options);
}

bool AppDelegateBase::continueUserActivity(ui::UIApplication& application,
                                           const foundation::NSUserActivity& userActivity,
                                           ui::RestorationHandler restorationHandler) {
  return AppEventDispatcher::shared().continueUserActivity(application, userActivity, restorationHandler);
}

void AppDelegateBase::applicationWillTerminate(ui::UIApplication& application) {
  AppEventDispatcher::shared().applicationWillTerminate(application);
}

}  // namespace appframework
