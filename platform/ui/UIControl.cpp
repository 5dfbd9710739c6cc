/*
 * Keeps target registrations in a vector and dispatches by bitmask overlap, sending
 * touch-up-inside only while enabled.
 */
#include "ui/UIControl.h"

#include <algorithm>

#include "foundation/ThreadCheck.h"

namespace ui {

void UIControl::removeTarget(const void* target) {
  foundation::assertOnMainThread();
  // Drops every registration of the target, whatever its events.
  targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                [target](const Registration& registration) { return registration.target == target; }),
                 targets_.end());
}

void UIControl::sendActionsForControlEvents(unsigned events) {
  foundation::assertOnMainThread();
  // A copy is iterated so that an action which adds or removes targets cannot invalidate the loop.
  auto registrations = targets_;
  for (const auto& registration : registrations) {
    if (registration.events & events) registration.action();
  }
}

void UIControl::touchUpInside() {
  foundation::assertOnMainThread();
  if (enabled_) sendActionsForControlEvents(UIControlEventTouchUpInside);
}

}  // namespace ui
