/*
 * Implements the view tree, lazy layout and hit testing. A view owns its subviews and points to
 * its superview with a raw pointer. setNeedsLayout marks a view, notes it once in each ancestor's
 * childrenToLayOut_, and posts one pass for the root; layoutIfNeeded then walks only the noted
 * paths. Removing or destroying a view uninstalls constraints that name it, and destroying one
 * clears its children's links.
 */
#include "ui/UIView.h"

#include <algorithm>
#include <iterator>

#include "foundation/MainQueue.h"
#include "foundation/ThreadCheck.h"
#include "ui/AutoLayout.h"
#include "ui/NSLayoutConstraint.h"

namespace ui {

UIView::~UIView() {
  foundation::assertOnMainThread();
  // Installed constraints first, while the list that holds them still exists.
  auto installed = constraints_;
  for (const auto& constraint : installed) constraint->uninstall();
  for (const auto& weak : namingConstraints_) {
    if (auto constraint = weak.lock()) constraint->forgetView(this);
  }
  // Children may outlive this view through other owners, so their links must not point at freed
  // memory.
  for (const auto& child : subviews_) {
    child->superview_ = nullptr;
    child->notedInSuperview_ = false;
  }
}

void UIView::setFrame(CGRect frame) {
  foundation::assertOnMainThread();
  // Only a size change schedules layout; moving the origin alone does not.
  const bool resized = frame.size != frame_.size;
  frame_ = frame;
  if (resized) setNeedsLayout();
}

void UIView::addSubview(const std::shared_ptr<UIView>& view) {
  foundation::assertOnMainThread();
  // Null or self is ignored. Adding a view already here moves it to the top, because it is removed
  // first.
  if (!view || view.get() == this) return;
  view->removeFromSuperview();
  subviews_.push_back(view);
  view->superview_ = this;
  setNeedsLayout();
  // Layout the view still owes is now due through its new ancestors.
  if (view->needsLayout_ || !view->childrenToLayOut_.empty()) view->setNeedsLayout();
}

void UIView::removeFromSuperview() {
  foundation::assertOnMainThread();
  UIView* parent = superview_;
  if (!parent) return;
  // Any ancestor may hold constraints tying the leaving subtree to views that stay. This runs
  // before the link is cut because isDescendantOfView walks superview_.
  for (UIView* ancestor = parent; ancestor; ancestor = ancestor->superview_) ancestor->removeConstraintsNaming(this);
  superview_ = nullptr;
  // A stale entry left in the parent's list is later skipped by layoutIfNeeded, which checks both
  // of these fields.
  notedInSuperview_ = false;
  // Searched from the top, where the newest views are: taking views off
  // newest first costs nothing per view.
  auto& siblings = parent->subviews_;
  auto found = std::find_if(siblings.rbegin(), siblings.rend(), [this](const auto& v) { return v.get() == this; });
  // std::next(found).base() is the forward iterator of the same element.
  if (found != siblings.rend()) siblings.erase(std::next(found).base());
  parent->setNeedsLayout();
}

void UIView::removeConstraintsNaming(const UIView* view) {
  auto installed = constraints_;
  for (const auto& constraint : installed) {
    const UIView* first = constraint->firstItem();
    const UIView* second = constraint->secondItem();
    // For example, a constraint from a grandchild of the leaving view to one of its siblings is
    // uninstalled.
    const bool names = (first && (first == view || first->isDescendantOfView(view))) ||
                       (second && (second == view || second->isDescendantOfView(view)));
    if (names) constraint->uninstall();
  }
}

bool UIView::isDescendantOfView(const UIView* view) const {
  // Starts at this, so a view counts as its own descendant.
  for (const UIView* candidate = this; candidate; candidate = candidate->superview_) {
    if (candidate == view) return true;
  }
  return false;
}

void UIView::invalidateIntrinsicContentSize() {
  foundation::assertOnMainThread();
  setNeedsLayout();
  if (superview_) superview_->setNeedsLayout();
}

void UIView::setNeedsLayout() {
  foundation::assertOnMainThread();
  needsLayout_ = true;
  UIView* root = this;
  // A link already noted is skipped, so repeated calls add no duplicates, but the walk always
  // reaches the root.
  for (UIView* child = this; UIView* parent = child->superview_; child = parent) {
    if (!child->notedInSuperview_) {
      parent->childrenToLayOut_.push_back(child->weak_from_this());
      child->notedInSuperview_ = true;
    }
    root = parent;
  }
  if (root->layoutQueued_) return;
  auto weakRoot = root->weak_from_this();
  // A root that has no shared owner gets no queued pass and must be laid out by calling
  // layoutIfNeeded.
  if (weakRoot.expired()) return;
  root->layoutQueued_ = true;
  foundation::MainQueue::shared().post([weakRoot] {
    if (auto view = weakRoot.lock()) {
      // Cleared first so that marks made during the pass queue a new one.
      view->layoutQueued_ = false;
      view->layoutIfNeeded();
    }
  });
}

void UIView::layoutIfNeeded() {
  foundation::assertOnMainThread();
  if (needsLayout_) {
    needsLayout_ = false;
    layoutSubviews();
  }
  // Taken after layoutSubviews, which notes the children it resized.
  auto pending = std::move(childrenToLayOut_);
  // A moved-from vector is valid but unspecified; clearing it lets notes made by children's layout
  // start fresh.
  childrenToLayOut_.clear();
  for (const auto& noted : pending) {
    auto child = noted.lock();
    // Skips children that are gone, that moved elsewhere, or whose note removal cleared. Clearing
    // the flag before recursing lets the child be noted again.
    if (!child || child->superview_ != this || !child->notedInSuperview_) continue;
    child->notedInSuperview_ = false;
    child->layoutIfNeeded();
  }
}

void UIView::layoutSubviews() {
  layoutSubviewsFromConstraints(*this);
}

bool UIView::pointInside(CGPoint point) const {
  return point.x >= 0 && point.y >= 0 && point.x < frame_.size.width && point.y < frame_.size.height;
}

UIView* UIView::hitTest(CGPoint point) {
  foundation::assertOnMainThread();
  // A point outside this view also rules out its subviews, even ones whose frames reach beyond it.
  if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01 || !pointInside(point)) return nullptr;
  // The last added child, which is on top, is tried first. The point is shifted by each child's
  // origin: (50,60) becomes (40,40) in a child at (10,20).
  for (auto child = subviews_.rbegin(); child != subviews_.rend(); ++child) {
    const CGRect frame = (*child)->frame();
    if (UIView* hit = (*child)->hitTest({point.x - frame.origin.x, point.y - frame.origin.y})) return hit;
  }
  return this;
}

CGPoint UIView::originInRoot() const {
  CGPoint origin;
  for (const UIView* view = this; view; view = view->superview_) {
    origin.x += view->frame_.origin.x;
    origin.y += view->frame_.origin.y;
  }
  return origin;
}

CGPoint UIView::convertPointToView(CGPoint point, const UIView* view) const {
  foundation::assertOnMainThread();
  const CGPoint from = originInRoot();
  // Example: (5,5) in a view whose root-space origin is (30,40), converted to a view at (10,10),
  // gives (25,35).
  const CGPoint to = view ? view->originInRoot() : CGPoint{};
  return {point.x + from.x - to.x, point.y + from.y - to.y};
}

}  // namespace ui
