/*
 * Creates constraints and activates and deactivates them. make records each new constraint with
 * every view it names, so a view that goes away can call forgetView. Activation finds the closest
 * common ancestor through installationView; install then adds the constraint to that view's list
 * and marks the view for layout, and uninstall reverses both. installedOn_ is the only record of
 * whether a constraint is active.
 */
#include "ui/NSLayoutConstraint.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/ThreadCheck.h"
#include "ui/UIView.h"

namespace ui {

std::shared_ptr<NSLayoutConstraint> NSLayoutAnchorBase::make(NSLayoutRelation relation,
                                                             const NSLayoutAnchorBase* other, double constant) const {
  // A constant constraint has no second view and repeats its own attribute as the second
  // attribute.
  return NSLayoutConstraint::make(view_, attribute_, relation, other ? other->view_ : nullptr,
                                  other ? other->attribute_ : attribute_, constant);
}

NSLayoutConstraint::NSLayoutConstraint(UIView* firstItem, NSLayoutAttribute firstAttribute,
                                       NSLayoutRelation relation, UIView* secondItem,
                                       NSLayoutAttribute secondAttribute, double constant)
    : firstItem_(firstItem),
      firstAttribute_(firstAttribute),
      relation_(relation),
      secondItem_(secondItem),
      secondAttribute_(secondAttribute),
      constant_(constant) {}

std::shared_ptr<NSLayoutConstraint> NSLayoutConstraint::make(UIView* firstItem, NSLayoutAttribute firstAttribute,
                                                             NSLayoutRelation relation, UIView* secondItem,
                                                             NSLayoutAttribute secondAttribute, double constant) {
  foundation::assertOnMainThread();
  // Built with new because the constructor is private. Owning it by shared_ptr from the start is
  // what lets shared_from_this work in the other methods.
  std::shared_ptr<NSLayoutConstraint> constraint(
      new NSLayoutConstraint(firstItem, firstAttribute, relation, secondItem, secondAttribute, constant));
  for (UIView* item : {firstItem, secondItem}) {
    if (item) item->namingConstraints_.push_back(constraint);
  }
  return constraint;
}

UIView* NSLayoutConstraint::installationView() const {
  if (!firstItem_) throw std::logic_error("NSLayoutConstraint: the constraint's view has gone");
  if (!secondItem_) return firstItem_;
  // Walks up from the first view. Example: for two siblings the first candidate fails and their
  // shared superview is returned; when the second view is an ancestor of the first, it is returned
  // itself.
  for (UIView* candidate = firstItem_; candidate; candidate = candidate->superview()) {
    if (secondItem_ == candidate || secondItem_->isDescendantOfView(candidate)) return candidate;
  }
  throw std::logic_error("NSLayoutConstraint: the constraint's views have no common ancestor");
}

void NSLayoutConstraint::install(UIView* view) {
  installedOn_ = view;
  // The view's list holds a shared reference, which keeps an installed constraint alive.
  view->constraints_.push_back(shared_from_this());
  view->setNeedsLayout();
}

void NSLayoutConstraint::uninstall() {
  UIView* view = installedOn_;
  if (!view) return;
  installedOn_ = nullptr;
  // Erasing may drop the last shared reference, so this copy keeps the object alive until the
  // method ends.
  auto keepAlive = shared_from_this();
  auto& installed = view->constraints_;
  installed.erase(std::remove(installed.begin(), installed.end(), keepAlive), installed.end());
  view->setNeedsLayout();
}

void NSLayoutConstraint::activateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints) {
  foundation::assertOnMainThread();
  std::vector<UIView*> sites;
  sites.reserve(constraints.size());
  // Every installation view is found before anything is installed, so a throw here leaves the
  // whole list inactive.
  for (const auto& constraint : constraints) sites.push_back(constraint->isActive() ? nullptr : constraint->installationView());
  for (size_t i = 0; i < constraints.size(); ++i) {
    // Checked again because a constraint listed twice becomes active at its first install.
    if (sites[i] && !constraints[i]->isActive()) constraints[i]->install(sites[i]);
  }
}

void NSLayoutConstraint::deactivateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints) {
  foundation::assertOnMainThread();
  for (const auto& constraint : constraints) constraint->uninstall();
}

void NSLayoutConstraint::setActive(bool active) {
  foundation::assertOnMainThread();
  if (active) {
    // Goes through activateConstraints to get its checks, including the throw for a constraint
    // whose views have gone.
    activateConstraints({shared_from_this()});
  } else {
    uninstall();
  }
}

void NSLayoutConstraint::forgetView(const UIView* view) {
  if (firstItem_ != view && secondItem_ != view) return;
  uninstall();
  // A constraint that lost one of its views can never be activated again.
  firstItem_ = nullptr;
  secondItem_ = nullptr;
}

}  // namespace ui
