#pragma once

// Layout anchors: the edges, centres and dimensions of a view, from which
// constraints are made. The axis of an anchor is part of its type, so a
// horizontal anchor can only be tied to a horizontal one and a dimension to a
// dimension or a constant.
//
// Contract: an anchor names its view without owning it; make the constraint
// while the view lives. The made constraint is inactive until activated.
// Threads: main thread only.

#include <memory>

namespace ui {

class UIView;
class NSLayoutConstraint;

// The attributes this layout supports (left-to-right: leading is the left
// edge, trailing the right one).
enum class NSLayoutAttribute { Leading, Trailing, CenterX, CenterY, Width, Height };

enum class NSLayoutRelation { LessThanOrEqual = -1, Equal = 0 };

class NSLayoutAnchorBase {
 public:
  NSLayoutAnchorBase(UIView* view, NSLayoutAttribute attribute) : view_(view), attribute_(attribute) {}
  UIView* view() const { return view_; }
  NSLayoutAttribute attribute() const { return attribute_; }

 protected:
  std::shared_ptr<NSLayoutConstraint> make(NSLayoutRelation relation, const NSLayoutAnchorBase* other,
                                           double constant) const;

 private:
  UIView* view_;
  NSLayoutAttribute attribute_;
};

template <class Axis>
class NSLayoutAnchor : public NSLayoutAnchorBase {
 public:
  using NSLayoutAnchorBase::NSLayoutAnchorBase;
  std::shared_ptr<NSLayoutConstraint> constraintEqualToAnchor(const NSLayoutAnchor& other, double constant = 0) const {
    return make(NSLayoutRelation::Equal, &other, constant);
  }
  std::shared_ptr<NSLayoutConstraint> constraintLessThanOrEqualToAnchor(const NSLayoutAnchor& other,
                                                                        double constant = 0) const {
    return make(NSLayoutRelation::LessThanOrEqual, &other, constant);
  }
};

struct XAxis {};
struct YAxis {};
struct DimensionAxis {};

using NSLayoutXAxisAnchor = NSLayoutAnchor<XAxis>;
using NSLayoutYAxisAnchor = NSLayoutAnchor<YAxis>;

class NSLayoutDimension : public NSLayoutAnchor<DimensionAxis> {
 public:
  using NSLayoutAnchor<DimensionAxis>::NSLayoutAnchor;
  std::shared_ptr<NSLayoutConstraint> constraintEqualToConstant(double constant) const {
    return make(NSLayoutRelation::Equal, nullptr, constant);
  }
};

}  // namespace ui
