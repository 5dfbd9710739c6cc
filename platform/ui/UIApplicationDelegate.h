#pragma once

// The messages the application sends to its delegate, in the platform's words.
// Threads: every message arrives on the main thread. A restoration handler
// may be called later, from any thread.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/Dictionary.h"
#include "foundation/NSUserActivity.h"
#include "foundation/URL.h"

namespace ui {

class UIApplication;
class UIWindow;

// An object that can restore the state of a continued user activity.
class UIUserActivityRestoring {
 public:
  virtual ~UIUserActivityRestoring() = default;
};

using RestorableObjects = std::vector<std::shared_ptr<UIUserActivityRestoring>>;
// Takes the restorable objects, or none.
using RestorationHandler = std::function<void(std::optional<RestorableObjects>)>;

class UIApplicationDelegate {
 public:
  virtual ~UIApplicationDelegate() = default;

  virtual bool willFinishLaunchingWithOptions(UIApplication& application,
                                              const std::optional<foundation::Dictionary>& launchOptions) = 0;
  virtual bool didFinishLaunchingWithOptions(UIApplication& application,
                                             const std::optional<foundation::Dictionary>& launchOptions) = 0;
  virtual void applicationDidBecomeActive(UIApplication& application) = 0;
  virtual bool openURL(UIApplication& application, const foundation::URL& url,
                       const foundation::Dictionary& options) = 0;
  virtual bool continueUserActivity(UIApplication& application, const foundation::NSUserActivity& userActivity,
                                    RestorationHandler restorationHandler) = 0;
  virtual void applicationWillTerminate(UIApplication& application) = 0;

  // The delegate's `window` property.
  virtual std::shared_ptr<UIWindow> window() const = 0;
  virtual void setWindow(std::shared_ptr<UIWindow> window) = 0;
};

}  // namespace ui
