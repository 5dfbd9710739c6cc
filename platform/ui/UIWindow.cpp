#include "ui/UIWindow.h"

namespace ui {

UIWindow::UIWindow(CGRect frame) : UIView(frame) {
  setHidden(true);
}

void UIWindow::setRootViewController(std::shared_ptr<UIViewController> controller) {
  if (rootViewController_) rootViewController_->view()->removeFromSuperview();
  rootViewController_ = std::move(controller);
  if (!rootViewController_) return;
  rootViewController_->view()->setFrame(CGRect{{0, 0}, frame().size});
  addSubview(rootViewController_->view());
}

void UIWindow::makeKeyAndVisible() {
  key_ = true;
  setHidden(false);
}

}  // namespace ui
