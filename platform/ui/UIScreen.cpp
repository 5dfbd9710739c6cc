/*
 * One shared screen, made on first call by a thread-safe function-local static.
 */
#include "ui/UIScreen.h"

namespace ui {

std::shared_ptr<UIScreen> UIScreen::mainScreen() {
  static const auto screen = std::make_shared<UIScreen>();
  return screen;
}

}  // namespace ui
