/*
 * Puts a root controller's view inside the window and keeps the window's scene membership and key
 * state in step with that scene's list, on the main thread only.
 */
#include "ui/UIWindow.h"

#include "foundation/ThreadCheck.h"
#include "ui/UIWindowScene.h"

namespace ui {

UIWindow::UIWindow(CGRect frame) : UIView(frame) {
  foundation::assertOnMainThread();
  setHidden(true);
}

UIWindow::~UIWindow() {
  // The scene holds windows weakly, so the departing window takes its own entry out.
  if (auto scene = windowScene_.lock()) scene->removeWindow(this);
}

void UIWindow::setRootViewController(std::shared_ptr<UIViewController> controller) {
  foundation::assertOnMainThread();
  if (rootViewController_) rootViewController_->view()->removeFromSuperview();
  rootViewController_ = std::move(controller);
  if (!rootViewController_) return;
  // The root view fills the bounds with origin zero, whatever the window's own origin.
  rootViewController_->view()->setFrame(CGRect{{0, 0}, frame().size});
  addSubview(rootViewController_->view());
}

void UIWindow::setWindowScene(const std::shared_ptr<UIWindowScene>& scene) {
  foundation::assertOnMainThread();
  if (auto former = windowScene_.lock()) former->removeWindow(this);
  windowScene_ = scene;
  // shared_from_this needs the window to be owned by a shared_ptr already.
  if (scene) scene->addWindow(std::static_pointer_cast<UIWindow>(shared_from_this()));
}

void UIWindow::makeKeyAndVisible() {
  foundation::assertOnMainThread();
  if (auto scene = windowScene_.lock()) {
    for (const auto& window : scene->windows()) window->resignKeyWindow();
  }
  key_ = true;
  setHidden(false);
}

}  // namespace ui
