#pragma once

// A layout constraint: `first.attribute relation second.attribute + constant`,
// or `first.dimension relation constant` when there is no second item.
//
// Contract:
// - Made inactive by the anchors of UIView. Activating installs the
//   constraint on the closest common ancestor of its views (on the view itself
//   for a constant) and marks that view for layout; deactivating uninstalls
//   it. Activating an active constraint, or deactivating an inactive one,
//   changes nothing.
// - `activateConstraints` checks every constraint before it installs any: a
//   constraint whose views share no ancestor, or whose view has gone, is
//   refused with std::logic_error and none of the list is activated.
// - The views are named, not owned; a view that goes deactivates the
//   constraints that name it and they forget it.
// Threads: main thread only.

#include <memory>
#include <vector>

#include "ui/NSLayoutAnchor.h"

namespace ui {

class NSLayoutConstraint : public std::enable_shared_from_this<NSLayoutConstraint> {
 public:
  static std::shared_ptr<NSLayoutConstraint> make(UIView* firstItem, NSLayoutAttribute firstAttribute,
                                                  NSLayoutRelation relation, UIView* secondItem,
                                                  NSLayoutAttribute secondAttribute, double constant);

  static void activateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);
  static void deactivateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);

  bool isActive() const { return installedOn_ != nullptr; }
  void setActive(bool active);

  UIView* firstItem() const { return firstItem_; }
  NSLayoutAttribute firstAttribute() const { return firstAttribute_; }
  NSLayoutRelation relation() const { return relation_; }
  UIView* secondItem() const { return secondItem_; }
  NSLayoutAttribute secondAttribute() const { return secondAttribute_; }
  double constant() const { return constant_; }

 private:
  friend class UIView;

  NSLayoutConstraint(UIView* firstItem, NSLayoutAttribute firstAttribute, NSLayoutRelation relation,
                     UIView* secondItem, NSLayoutAttribute secondAttribute, double constant);
  // The view the constraint is installed on when active; throws when there is
  // none.
  UIView* installationView() const;
  void install(UIView* view);
  void uninstall();
  // Called by a view that goes away.
  void forgetView(const UIView* view);

  UIView* firstItem_;
  NSLayoutAttribute firstAttribute_;
  NSLayoutRelation relation_;
  UIView* secondItem_;
  NSLayoutAttribute secondAttribute_;
  double constant_;
  UIView* installedOn_ = nullptr;
};

}  // namespace ui
