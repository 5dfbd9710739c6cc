/*
 * Links controllers into a presentation chain: each one owns the controller it presents and holds
 * its presenter only weakly, so the chain has no ownership cycle.
 */
#include "ui/UIViewController.h"

#include "foundation/ThreadCheck.h"

namespace ui {

bool UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller) {
  foundation::assertOnMainThread();
  if (!controller || controller.get() == this || presented_ || controller->presenting_.lock()) return false;
  presented_ = controller;
  controller->presenting_ = weak_from_this();
  return true;
}

void UIViewController::dismissViewController() {
  foundation::assertOnMainThread();
  if (!presented_) return;
  // Deepest first, so every link below is undone before this one.
  presented_->dismissViewController();
  presented_->presenting_.reset();
  presented_.reset();
}

}  // namespace ui
