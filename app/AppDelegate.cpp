/*
 * Builds the runtime when the application finishes launching, and routes opened URLs and continued
 * user activities between the app framework's event dispatcher and the runtime's linking manager.
 * Launch creates a host delegate and a factory that holds it. It gives the delegate its dependency
 * provider, stores the delegate, the factory and a screen-sized window, and starts the runtime
 * before telling the dispatcher. URLs reach the linking manager only when the dispatcher declines.
 * User activities go to both receivers.
 */
#include "app/AppDelegate.h"

#include "app/RuntimeHostDelegate.h"
#include "appframework/AppEventDispatcher.h"
#include "foundation/ClassRegistry.h"
#include "foundation/ThreadCheck.h"
#include "runtime/GeneratedDependencyProvider.h"
#include "runtime/RuntimeLinkingManager.h"
#include "ui/UIScreen.h"

namespace quorin {

namespace {
// Registers AppDelegate as a UIApplicationDelegate with the class registry during static
// initialization, before main runs.
const foundation::ClassRegistration<ui::UIApplicationDelegate, AppDelegate> registration;
}

bool AppDelegate::didFinishLaunchingWithOptions(ui::UIApplication& application,
                                                const std::optional<foundation::Dictionary>& launchOptions) {
  foundation::assertOnMainThread();
  auto hostDelegate = std::make_shared<RuntimeHostDelegate>();
  auto factory = std::make_shared<runtime::RuntimeFactory>(hostDelegate);
  // The provider must be in place before startRuntime, because the runtime installs the provider's
  // bindings as it starts.
  hostDelegate->setDependencyProvider(std::make_shared<runtime::GeneratedDependencyProvider>());

  setRuntimeDelegate(hostDelegate);
  setRuntimeFactory(factory);
  setWindow(std::make_shared<ui::UIWindow>(ui::UIScreen::mainScreen()->bounds()));

  std::optional<foundation::Dictionary> initialProperties;
  // Absent options stay nullopt, so the bundle's app gets no props at all rather than an empty
  // dictionary.
  if (launchOptions) initialProperties = foundation::Dictionary(*launchOptions);
  factory->startRuntime("main", window(), initialProperties);

  return appframework::AppEventDispatcher::shared().didFinishLaunchingWithOptions(application, launchOptions);
}

bool AppDelegate::openURL(ui::UIApplication& application, const foundation::URL& url,
                          const foundation::Dictionary& options) {
  foundation::assertOnMainThread();
  if (appframework::AppEventDispatcher::shared().openURL(application, url, options)) return true;
  return runtime::RuntimeLinkingManager::openURL(application, url, options);
}

bool AppDelegate::continueUserActivity(ui::UIApplication& application, const foundation::NSUserActivity& userActivity,
                                       ui::RestorationHandler restorationHandler) {
  foundation::assertOnMainThread();
  // The system handler is wrapped once, so both receivers get the same callable; each call passes
  // its objects on unchanged, nullopt included.
  ui::RestorationHandler forward = [systemHandler = std::move(restorationHandler)](
                                       std::optional<ui::RestorableObjects> restorableObjects) {
    systemHandler(std::move(restorableObjects));
  };
  // Both receivers are always asked, linking manager first, and neither answer stops the other;
  // the result is true if either handled it.
  const bool linkingHandled =
      runtime::RuntimeLinkingManager::continueUserActivity(application, userActivity, forward);
  const bool dispatcherHandled =
      appframework::AppEventDispatcher::shared().continueUserActivity(application, userActivity, forward);
  return linkingHandled || dispatcherHandled;
}

}  // namespace quorin
