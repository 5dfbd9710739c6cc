#pragma once

// A view controller: owns its root view and the view controller it presents.
//
// Contract: `presentViewController` shows another controller over this one;
// a controller presents at most one at a time (a second request while one
// is shown is refused with false, as the platform refuses it), and one that
// is already presented elsewhere cannot be presented again. Following
// `presentedViewController` from a window's root gives the chain of
// controllers on screen, topmost last. `dismissViewController` removes what
// this controller presents, and everything that one presents.
// Threads: main thread only.

#include <memory>

#include "ui/UIView.h"

namespace ui {

class UIViewController : public std::enable_shared_from_this<UIViewController> {
 public:
  UIViewController() : view_(std::make_shared<UIView>()) {}
  virtual ~UIViewController() = default;

  const std::shared_ptr<UIView>& view() const { return view_; }

  std::shared_ptr<UIViewController> presentedViewController() const { return presented_; }
  std::shared_ptr<UIViewController> presentingViewController() const { return presenting_.lock(); }

  // presentViewController:animated:completion:, without animation.
  bool presentViewController(const std::shared_ptr<UIViewController>& controller);
  // dismissViewControllerAnimated:completion:, without animation.
  void dismissViewController();

 private:
  std::shared_ptr<UIView> view_;
  std::shared_ptr<UIViewController> presented_;
  std::weak_ptr<UIViewController> presenting_;
};

}  // namespace ui
