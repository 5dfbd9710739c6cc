#pragma once

// A control: a view that turns touches into actions sent to its targets.
//
// Contract:
// - `addTarget` registers an action for a set of control events; the control
//   does not own the target (as in UIKit): a target must remove itself before
//   it goes, unless it outlives the control.
// - `sendActionsForControlEvents` calls, in registration order, the action of
//   every registration whose events overlap the given ones. A touch delivered
//   by `touchUpInside` sends the touch-up-inside actions only while the
//   control is enabled.
// Threads: main thread only.

#include <functional>
#include <vector>

#include "foundation/ThreadCheck.h"
#include "ui/UIView.h"

namespace ui {

// Control events (UIControlEvents bit values).
enum UIControlEvents : unsigned {
  UIControlEventTouchUpInside = 1u << 6,
};

class UIControl : public UIView {
 public:
  using UIView::UIView;

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }

  // addTarget:action:forControlEvents: with a member function of the target.
  template <class Target>
  void addTarget(Target* target, void (Target::*action)(), unsigned events) {
    foundation::assertOnMainThread();
    targets_.push_back({target, [target, action] { (target->*action)(); }, events});
  }
  // removeTarget:action:forControlEvents: for every action of the target.
  void removeTarget(const void* target);

  void sendActionsForControlEvents(unsigned events);
  // A person's tap that ends inside the control.
  void touchUpInside();

 private:
  struct Registration {
    const void* target;
    std::function<void()> action;
    unsigned events;
  };
  bool enabled_ = true;
  std::vector<Registration> targets_;
};

}  // namespace ui
