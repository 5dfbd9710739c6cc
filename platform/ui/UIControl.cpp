#include "ui/UIControl.h"

#include <algorithm>

namespace ui {

void UIControl::removeTarget(const void* target) {
  targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                [target](const Registration& registration) { return registration.target == target; }),
                 targets_.end());
}

void UIControl::sendActionsForControlEvents(unsigned events) {
  auto registrations = targets_;
  for (const auto& registration : registrations) {
    if (registration.events & events) registration.action();
  }
}

void UIControl::touchUpInside() {
  if (enabled_) sendActionsForControlEvents(UIControlEventTouchUpInside);
}

}  // namespace ui
