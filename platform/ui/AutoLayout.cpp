/*
 * Computes frames for a view's constraint-driven subviews. For each such subview, boundFor
 * rewrites every constraint installed on the view or on the subview into a Bound read from the
 * subview's side, but only when that constraint ties the subview to the view or to a constant; the
 * superview's side is resolved against its bounds. solveAxis then runs once per axis over those
 * bounds. Dimension bounds fix the size, equalities on edges and centres then fix the origin, and
 * the result goes back through setFrame.
 */
#include "ui/AutoLayout.h"

#include <limits>
#include <optional>

#include "foundation/ThreadCheck.h"
#include "ui/NSLayoutConstraint.h"
#include "ui/UIView.h"

namespace ui {

namespace {

// Any attribute not listed here counts as vertical, so CenterY and Height fall on the vertical
// axis.
bool isHorizontal(NSLayoutAttribute attribute) {
  return attribute == NSLayoutAttribute::Leading || attribute == NSLayoutAttribute::Trailing ||
         attribute == NSLayoutAttribute::CenterX || attribute == NSLayoutAttribute::Width;
}

bool isDimension(NSLayoutAttribute attribute) {
  return attribute == NSLayoutAttribute::Width || attribute == NSLayoutAttribute::Height;
}

// The attribute's value for a rectangle.
double valueOf(const CGRect& rect, NSLayoutAttribute attribute) {
  switch (attribute) {
    case NSLayoutAttribute::Leading: return rect.origin.x;
    case NSLayoutAttribute::Trailing: return rect.origin.x + rect.size.width;
    case NSLayoutAttribute::CenterX: return rect.origin.x + rect.size.width / 2;
    case NSLayoutAttribute::CenterY: return rect.origin.y + rect.size.height / 2;
    case NSLayoutAttribute::Width: return rect.size.width;
    case NSLayoutAttribute::Height: return rect.size.height;
  }
  return 0;
}

// How far the attribute lies from the origin along its axis, for a size.
double offsetOf(NSLayoutAttribute attribute, double size) {
  // Leading, Width and Height lie at the origin, so they give 0.
  switch (attribute) {
    case NSLayoutAttribute::Trailing: return size;
    case NSLayoutAttribute::CenterX:
    case NSLayoutAttribute::CenterY: return size / 2;
    default: return 0;
  }
}

// One constraint seen from the subview: `subview.attribute relation value`.
struct Bound {
  NSLayoutAttribute attribute;
  int relation;  // -1 at most, 0 equal, 1 at least
  double value;
};

// The constraint as a bound on `subview`, or none when it does not tie the
// subview to its superview or to a constant.
std::optional<Bound> boundFor(const NSLayoutConstraint& constraint, const UIView& subview, const UIView& superview) {
  const UIView* first = constraint.firstItem();
  const UIView* second = constraint.secondItem();
  const int relation = static_cast<int>(constraint.relation());
  const CGRect bounds = superview.bounds();
  // A constraint with no second item keeps its constant as the bound's value.
  if (first == &subview && !second) return Bound{constraint.firstAttribute(), relation, constraint.constant()};
  // Example: subview.Trailing = superview.Trailing - 16, with bounds at x 0 and width 320, gives
  // the bound Trailing = 304.
  if (first == &subview && second == &superview) {
    return Bound{constraint.firstAttribute(), relation,
                 valueOf(bounds, constraint.secondAttribute()) + constraint.constant()};
  }
  // Negating the relation turns -1 (at most) into 1 (at least), while equality stays 0.
  if (first == &superview && second == &subview) {
    // superview.a R subview.b + c  <=>  subview.b R' superview.a - c
    return Bound{constraint.secondAttribute(), -relation,
                 valueOf(bounds, constraint.firstAttribute()) - constraint.constant()};
  }
  // Constraints between siblings, or naming any other view, end here and are left out of the
  // solve.
  return std::nullopt;
}

struct AxisLayout {
  double origin;
  double size;
};

// Reads only the bounds on this axis, in two passes: dimension bounds first for the size, then
// position equalities, which need the solved size.
AxisLayout solveAxis(const std::vector<Bound>& bounds, bool horizontal, double origin, double size,
                     double intrinsic) {
  std::optional<double> equal;
  // The lower limit starts at 0, so even a negative equality solves to a size of 0.
  double atLeast = 0;
  double atMost = std::numeric_limits<double>::infinity();
  for (const auto& bound : bounds) {
    if (!isDimension(bound.attribute) || isHorizontal(bound.attribute) != horizontal) continue;
    // With several equalities, the last one read wins.
    if (bound.relation == 0) equal = bound.value;
    if (bound.relation < 0 && bound.value < atMost) atMost = bound.value;
    if (bound.relation > 0 && bound.value > atLeast) atLeast = bound.value;
  }
  // A negative intrinsic size means there is none, so the current size is kept. Example: intrinsic
  // 80 with at most 60 solves to 60.
  double solved = equal ? *equal : (intrinsic >= 0 ? intrinsic : size);
  if (solved > atMost) solved = atMost;
  if (solved < atLeast) solved = atLeast;
  for (const auto& bound : bounds) {
    if (isDimension(bound.attribute) || isHorizontal(bound.attribute) != horizontal || bound.relation != 0) continue;
    // Example: Trailing = 304 with a width of 100 gives origin 204, and CenterX = 160 with a width
    // of 100 gives 110.
    origin = bound.value - offsetOf(bound.attribute, solved);
  }
  return {origin, solved};
}

}  // namespace

void layoutSubviewsFromConstraints(UIView& view) {
  foundation::assertOnMainThread();
  for (const auto& subview : view.subviews()) {
    // Subviews placed by their autoresizing mask keep their frame untouched.
    if (subview->translatesAutoresizingMaskIntoConstraints()) continue;
    std::vector<Bound> bounds;
    // Both lists are read because a constant size constraint is installed on the subview itself,
    // not on the view.
    for (const auto* installed : {&view.constraints(), &subview->constraints()}) {
      for (const auto& constraint : *installed) {
        if (auto bound = boundFor(*constraint, *subview, view)) bounds.push_back(*bound);
      }
    }
    const CGRect frame = subview->frame();
    const CGSize intrinsic = subview->intrinsicContentSize();
    // The current frame is the fallback for the origin and for the size.
    const auto x = solveAxis(bounds, true, frame.origin.x, frame.size.width, intrinsic.width);
    const auto y = solveAxis(bounds, false, frame.origin.y, frame.size.height, intrinsic.height);
    subview->setFrame({{x.origin, y.origin}, {x.size, y.size}});
  }
}

}  // namespace ui
