#pragma once

// The application delegate: builds the runtime at launch, and forwards
// opened URLs and continued user activities to the app framework's
// subscribers and the runtime's linking manager. Every other application
// message is the base class's.
// Threads: main thread, as every application message.

#include <memory>

#include "appframework/AppDelegateBase.h"
#include "runtime/RuntimeFactory.h"
#include "runtime/RuntimeFactoryDelegate.h"
#include "ui/UIWindow.h"

namespace quorin {

class AppDelegate : public appframework::AppDelegateBase {
 public:
  AppDelegate() = default;

  bool didFinishLaunchingWithOptions(ui::UIApplication& application,
                                     const std::optional<foundation::Dictionary>& launchOptions) override;
  bool openURL(ui::UIApplication& application, const foundation::URL& url,
               const foundation::Dictionary& options) override;
  bool continueUserActivity(ui::UIApplication& application, const foundation::NSUserActivity& userActivity,
                            ui::RestorationHandler restorationHandler) override;

  std::shared_ptr<ui::UIWindow> window() const override { return window_; }
  void setWindow(std::shared_ptr<ui::UIWindow> window) override { window_ = std::move(window); }

  const std::shared_ptr<runtime::RuntimeFactoryDelegate>& runtimeDelegate() const { return runtimeDelegate_; }
  void setRuntimeDelegate(std::shared_ptr<runtime::RuntimeFactoryDelegate> delegate) {
    runtimeDelegate_ = std::move(delegate);
  }
  const std::shared_ptr<runtime::RuntimeFactory>& runtimeFactory() const { return runtimeFactory_; }
  void setRuntimeFactory(std::shared_ptr<runtime::RuntimeFactory> factory) { runtimeFactory_ = std::move(factory); }

 private:
  // Destroyed in reverse order: the factory (and with it the runtime) goes
  // before the delegate it asks, the window last.
  std::shared_ptr<ui::UIWindow> window_;
  std::shared_ptr<runtime::RuntimeFactoryDelegate> runtimeDelegate_;
  std::shared_ptr<runtime::RuntimeFactory> runtimeFactory_;
};

}  // namespace quorin
