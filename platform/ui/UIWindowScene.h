#pragma once

// A scene that shows windows.
//
// Contract: `windows()` lists the live windows that joined the scene
// (`UIWindow::setWindowScene`), in the order they joined; the scene does not
// keep them alive. `keyWindow()` is the first of them that is key, if any.
// Threads: main thread only.

#include <memory>
#include <vector>

#include "ui/UIScene.h"

namespace ui {

class UIWindow;

class UIWindowScene : public UIScene {
 public:
  std::vector<std::shared_ptr<UIWindow>> windows() const;
  std::shared_ptr<UIWindow> keyWindow() const;

 private:
  friend class UIWindow;
  void addWindow(const std::shared_ptr<UIWindow>& window);
  void removeWindow(const UIWindow* window);

  std::vector<std::weak_ptr<UIWindow>> windows_;
};

}  // namespace ui
