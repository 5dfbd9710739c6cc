/*
 * Keeps a scene's windows as weak entries in joining order; readers see only live windows, and
 * removal also sweeps expired entries.
 */
#include "ui/UIWindowScene.h"

#include <algorithm>

#include "foundation/ThreadCheck.h"
#include "ui/UIWindow.h"

namespace ui {

std::vector<std::shared_ptr<UIWindow>> UIWindowScene::windows() const {
  foundation::assertOnMainThread();
  std::vector<std::shared_ptr<UIWindow>> live;
  for (const auto& window : windows_) {
    if (auto strong = window.lock()) live.push_back(std::move(strong));
  }
  return live;
}

std::shared_ptr<UIWindow> UIWindowScene::keyWindow() const {
  foundation::assertOnMainThread();
  // Scans a fresh live snapshot, so the first key window in joining order wins.
  for (auto& window : windows()) {
    if (window->isKeyWindow()) return window;
  }
  return nullptr;
}

void UIWindowScene::addWindow(const std::shared_ptr<UIWindow>& window) {
  // setWindowScene removes the window from its former scene, even this one, before calling here.
  windows_.push_back(window);
}

void UIWindowScene::removeWindow(const UIWindow* window) {
  std::erase_if(windows_, [window](const auto& entry) {
    auto strong = entry.lock();
    return !strong || strong.get() == window;
  });
}

}  // namespace ui
