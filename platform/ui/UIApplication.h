#pragma once

// The application object: one per process, made by `UIApplicationMain`.
//
// Contract: `sharedApplication()` is the running application, or empty
// before `UIApplicationMain` made it and after it returned. `terminate` ends
// the main run loop with an exit code that `UIApplicationMain` returns; the
// first request wins.
// `connectedScenes` lists the scenes connected to the application, in the
// order they connected; `UIApplicationMain` connects the launch scene.
// `setTerminationObserver` (before the application is shared) names what
// hears the first `terminate`, with its exit code, on the thread that asked,
// before the main run loop is stopped: the start of the end.
// Threads: `terminate` and `sharedApplication` from any thread; the rest on
// the main thread.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/UIApplicationDelegate.h"
#include "ui/UIScene.h"

namespace ui {

class UIApplication {
 public:
  virtual ~UIApplication() = default;

  static std::shared_ptr<UIApplication> sharedApplication();
  static void setSharedApplication(std::shared_ptr<UIApplication> application);

  std::shared_ptr<UIApplicationDelegate> delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<UIApplicationDelegate> delegate) { delegate_ = std::move(delegate); }

  const std::vector<std::shared_ptr<UIScene>>& connectedScenes() const { return connectedScenes_; }
  void connectScene(std::shared_ptr<UIScene> scene);
  void disconnectScene(const std::shared_ptr<UIScene>& scene);

  // Ends the application with `exitCode`; later requests are ignored.
  void terminate(int exitCode);
  std::optional<int> exitCode() const;
  void setTerminationObserver(std::function<void(int exitCode)> observer) { terminationObserver_ = std::move(observer); }

 private:
  std::shared_ptr<UIApplicationDelegate> delegate_;
  std::vector<std::shared_ptr<UIScene>> connectedScenes_;
  std::function<void(int)> terminationObserver_;
  std::atomic<bool> terminating_{false};
  std::atomic<int> exitCode_{0};
};

}  // namespace ui
