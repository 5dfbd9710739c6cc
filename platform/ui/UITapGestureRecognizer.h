#pragma once

// A tap gesture recogniser: fires its action when a person taps the view it is
// bound to as many times as it requires, while it is enabled.
// Threads: main thread only.

#include <functional>

#include "foundation/ThreadCheck.h"

namespace ui {

class UITapGestureRecognizer {
 public:
  using Action = std::function<void(UITapGestureRecognizer&)>;

  UITapGestureRecognizer(int numberOfTapsRequired, Action action)
      : numberOfTapsRequired_(numberOfTapsRequired), action_(std::move(action)) {}

  int numberOfTapsRequired() const { return numberOfTapsRequired_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }

  // A tap of `numberOfTaps` reached the view; answers whether it recognised it.
  bool handleTaps(int numberOfTaps) {
    foundation::assertOnMainThread();
    if (!enabled_ || numberOfTaps != numberOfTapsRequired_) return false;
    action_(*this);
    return true;
  }

 private:
  int numberOfTapsRequired_;
  bool enabled_ = true;
  Action action_;
};

}  // namespace ui
