#pragma once

// The application window.
//
// Contract: a window made with `initWithFrame` is hidden and not key until
// someone calls `makeKeyAndVisible`. Setting the root view controller puts
// its view in the window, filling the window's bounds.
// Threads: main thread only.

#include <memory>

#include "ui/UIView.h"
#include "ui/UIViewController.h"

namespace ui {

class UIWindow : public UIView {
 public:
  // initWithFrame:
  explicit UIWindow(CGRect frame);

  std::shared_ptr<UIViewController> rootViewController() const { return rootViewController_; }
  void setRootViewController(std::shared_ptr<UIViewController> controller);

  bool isKeyWindow() const { return key_; }
  void makeKeyAndVisible();

 private:
  std::shared_ptr<UIViewController> rootViewController_;
  bool key_ = false;
};

}  // namespace ui
