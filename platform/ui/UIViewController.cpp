#include "ui/UIViewController.h"

namespace ui {

bool UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller) {
  if (!controller || controller.get() == this || presented_ || controller->presenting_.lock()) return false;
  presented_ = controller;
  controller->presenting_ = weak_from_this();
  return true;
}

void UIViewController::dismissViewController() {
  if (!presented_) return;
  presented_->dismissViewController();
  presented_->presenting_.reset();
  presented_.reset();
}

}  // namespace ui
