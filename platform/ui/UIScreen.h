#pragma once

// The device screen. The headless host has one screen of a fixed size:
// 390 × 844 points, a common phone size, so that layouts behave as on a phone.
// Threads: any thread (immutable).

#include <memory>

#include "foundation/Geometry.h"

namespace ui {

class UIScreen {
 public:
  static std::shared_ptr<UIScreen> mainScreen();
  foundation::CGRect bounds() const { return {{0, 0}, {390, 844}}; }
};

}  // namespace ui
