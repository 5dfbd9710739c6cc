#pragma once

// A view: a rectangle in its superview's coordinates with subviews, an
// opacity, a switch for taking touches, an intrinsic content size and layout
// constraints.
//
// Contract:
// - A view owns its subviews; the superview link does not own (a view that
//   goes clears its subviews' links), so a view may add subviews while it is
//   being constructed.
// - Layout: `setNeedsLayout` marks the view, and each ancestor notes the
//   child through which layout is pending; `layoutIfNeeded` lays out every
//   marked view of the subtree, top down, by calling `layoutSubviews`, and
//   visits only the children so noted: a pass costs what changed, not the
//   size of the tree (a view with thousands of subviews, one of them
//   changed, visits one). The default `layoutSubviews` places the subviews that
//   are laid out by constraints (`translatesAutoresizingMaskIntoConstraints`
//   false) from the active constraints and their intrinsic content sizes;
//   other subviews keep their frames. When the topmost marked view has shared
//   ownership, a layout pass of the whole tree is queued on the main queue
//   once, as the display cycle does; tests may call `layoutIfNeeded` directly.
// - `invalidateIntrinsicContentSize` marks the view's superview (whose layout
//   places the view) and the view itself for layout.
// - Constraints installed on a view (see NSLayoutConstraint) are owned by it;
//   a destroyed view deactivates every constraint that names it.
// - Hit testing skips hidden views, views that take no touches and views
//   with an alpha below 0.01, as UIKit does.
// Threads: main thread only.

#include <memory>
#include <vector>

#include "foundation/Geometry.h"
#include "ui/NSLayoutAnchor.h"

namespace ui {

using foundation::CGPoint;
using foundation::CGRect;
using foundation::CGSize;

class NSLayoutConstraint;

// The intrinsic size of a view that has none along an axis.
inline constexpr double UIViewNoIntrinsicMetric = -1;

class UIView : public std::enable_shared_from_this<UIView> {
 public:
  UIView() = default;
  // initWithFrame:
  explicit UIView(CGRect frame) : frame_(frame) {}
  virtual ~UIView();

  UIView(const UIView&) = delete;
  UIView& operator=(const UIView&) = delete;

  CGRect frame() const { return frame_; }
  void setFrame(CGRect frame);
  // The view's own coordinate space: its frame's size at the origin.
  CGRect bounds() const { return {{0, 0}, frame_.size}; }
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }
  double alpha() const { return alpha_; }
  void setAlpha(double alpha) { alpha_ = alpha; }
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }

  const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
  UIView* superview() const { return superview_; }
  // Adds the view on top, taking it out of its former superview first.
  void addSubview(const std::shared_ptr<UIView>& view);
  // Also deactivates the constraints that tie the view to its former
  // ancestors.
  void removeFromSuperview();
  bool isDescendantOfView(const UIView* view) const;

  // The size the view's content needs; UIViewNoIntrinsicMetric along an axis
  // where it has no preference (the default).
  virtual CGSize intrinsicContentSize() const { return {UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric}; }
  void invalidateIntrinsicContentSize();

  bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizingMask_; }
  void setTranslatesAutoresizingMaskIntoConstraints(bool translates) { translatesAutoresizingMask_ = translates; }
  // The active constraints installed on this view.
  const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints() const { return constraints_; }

  NSLayoutXAxisAnchor leadingAnchor() { return {this, NSLayoutAttribute::Leading}; }
  NSLayoutXAxisAnchor trailingAnchor() { return {this, NSLayoutAttribute::Trailing}; }
  NSLayoutXAxisAnchor centerXAnchor() { return {this, NSLayoutAttribute::CenterX}; }
  NSLayoutYAxisAnchor centerYAnchor() { return {this, NSLayoutAttribute::CenterY}; }
  NSLayoutDimension widthAnchor() { return {this, NSLayoutAttribute::Width}; }
  NSLayoutDimension heightAnchor() { return {this, NSLayoutAttribute::Height}; }

  void setNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  void layoutIfNeeded();
  // Places the subviews; overrides usually call the base first.
  virtual void layoutSubviews();

  // The deepest visible, touchable view under the point (in this view's
  // coordinates), or null.
  UIView* hitTest(CGPoint point);
  bool pointInside(CGPoint point) const;
  // convertPoint:toView: for views of one tree; null means the coordinates
  // in which the root view's frame is given.
  CGPoint convertPointToView(CGPoint point, const UIView* view) const;

 private:
  friend class NSLayoutConstraint;

  CGPoint originInRoot() const;
  void removeConstraintsNaming(const UIView* view);

  CGRect frame_;
  bool hidden_ = false;
  double alpha_ = 1.0;
  bool userInteractionEnabled_ = true;
  bool translatesAutoresizingMask_ = true;
  bool needsLayout_ = false;
  // The children through which layout is pending, each noted once (an entry
  // whose child has left since is skipped); and whether this view is noted
  // in its superview's list.
  std::vector<std::weak_ptr<UIView>> childrenToLayOut_;
  bool notedInSuperview_ = false;
  bool layoutQueued_ = false;
  std::vector<std::shared_ptr<UIView>> subviews_;
  UIView* superview_ = nullptr;
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints_;
  // Constraints (installed or not) whose items include this view.
  std::vector<std::weak_ptr<NSLayoutConstraint>> namingConstraints_;
};

}  // namespace ui
