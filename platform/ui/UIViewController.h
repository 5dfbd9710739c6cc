#pragma once

// A view controller: owns its root view.
// Threads: main thread only.

#include <memory>

#include "ui/UIView.h"

namespace ui {

class UIViewController {
 public:
  UIViewController() : view_(std::make_shared<UIView>()) {}
  virtual ~UIViewController() = default;

  const std::shared_ptr<UIView>& view() const { return view_; }

 private:
  std::shared_ptr<UIView> view_;
};

}  // namespace ui
