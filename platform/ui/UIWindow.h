#pragma once

// The application window.
//
// Contract: a window made with `initWithFrame` is hidden, not key and in no
// scene until someone calls `setWindowScene` and `makeKeyAndVisible`.
// Setting the root view controller puts its view in the window, filling the
// window's bounds. Making a window key resigns the other windows of its
// scene.
// Threads: main thread only.

#include <memory>

#include "ui/UIView.h"
#include "ui/UIViewController.h"

namespace ui {

class UIWindowScene;

class UIWindow : public UIView {
 public:
  // initWithFrame:
  explicit UIWindow(CGRect frame);
  ~UIWindow() override;

  std::shared_ptr<UIViewController> rootViewController() const { return rootViewController_; }
  void setRootViewController(std::shared_ptr<UIViewController> controller);

  std::shared_ptr<UIWindowScene> windowScene() const { return windowScene_.lock(); }
  // Moves the window into `scene` (empty: into none).
  void setWindowScene(const std::shared_ptr<UIWindowScene>& scene);

  bool isKeyWindow() const { return key_; }
  void makeKeyAndVisible();
  void resignKeyWindow() { key_ = false; }

 private:
  std::shared_ptr<UIViewController> rootViewController_;
  std::weak_ptr<UIWindowScene> windowScene_;
  bool key_ = false;
};

}  // namespace ui
