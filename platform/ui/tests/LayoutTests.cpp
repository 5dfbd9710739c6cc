// Views, controls, constraints and the layout pass.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "ui/NSLayoutConstraint.h"
#include "ui/UIControl.h"
#include "ui/UIView.h"

namespace {

using foundation::CGRect;
using foundation::CGSize;

// Its intrinsic size is a public field, so a test can change it and see that layout notices only
// after invalidation.
class SizedView : public ui::UIView {
 public:
  CGSize intrinsicContentSize() const override { return size; }
  CGSize size{120, 30};
};

// A container holding a sized child tied by "centre Y, width and height at
// most the container's, height equal to 30" and one horizontal constraint.
struct Fixture {
  explicit Fixture(CGRect frame) : container(std::make_shared<ui::UIView>(frame)), child(std::make_shared<SizedView>()) {
    child->setTranslatesAutoresizingMaskIntoConstraints(false);
    container->addSubview(child);
    // The child is added first: activation needs both views to share an ancestor, as a later test
    // shows.
    ui::NSLayoutConstraint::activateConstraints({
        child->centerYAnchor().constraintEqualToAnchor(container->centerYAnchor()),
        child->widthAnchor().constraintLessThanOrEqualToAnchor(container->widthAnchor()),
        child->heightAnchor().constraintLessThanOrEqualToAnchor(container->heightAnchor()),
        child->heightAnchor().constraintEqualToConstant(30),
    });
  }
  // Returns the horizontal constraint inactive, so a test can activate, swap or fail it; any
  // attribute other than Leading and Trailing gives centre X.
  std::shared_ptr<ui::NSLayoutConstraint> horizontal(ui::NSLayoutAttribute attribute) {
    switch (attribute) {
      case ui::NSLayoutAttribute::Leading: return child->leadingAnchor().constraintEqualToAnchor(container->leadingAnchor());
      case ui::NSLayoutAttribute::Trailing:
        return child->trailingAnchor().constraintEqualToAnchor(container->trailingAnchor());
      default: return child->centerXAnchor().constraintEqualToAnchor(container->centerXAnchor());
    }
  }
  // Runs the container's pending pass and reads back the child's frame in the container's
  // coordinates.
  CGRect layout() {
    container->layoutIfNeeded();
    return child->frame();
  }
  std::shared_ptr<ui::UIView> container;
  std::shared_ptr<SizedView> child;
};

TEST(Layout, PlacesTheChildByItsAlignmentAndKeepsItInsideTheContainer) {
  struct Case {
    CGRect container;
    ui::NSLayoutAttribute alignment;
    CGRect expected;
  };
  // In a 400 by 100 container: centre X gives x = (400 - 120) / 2 = 140, trailing gives 400 - 120
  // = 280, and centre Y gives y = (100 - 30) / 2 = 35.
  const Case cases[] = {
      // Wider and taller than the child.
      {{{0, 0}, {400, 100}}, ui::NSLayoutAttribute::CenterX, {{140, 35}, {120, 30}}},
      {{{0, 0}, {400, 100}}, ui::NSLayoutAttribute::Leading, {{0, 35}, {120, 30}}},
      {{{0, 0}, {400, 100}}, ui::NSLayoutAttribute::Trailing, {{280, 35}, {120, 30}}},
      // Exactly the child's size, and the container's own origin not mattering.
      {{{50, 60}, {120, 30}}, ui::NSLayoutAttribute::Trailing, {{0, 0}, {120, 30}}},
      // Narrower: the width is capped by the container.
      {{{0, 0}, {80, 30}}, ui::NSLayoutAttribute::CenterX, {{0, 0}, {80, 30}}},
      // Lower than the fixed height: the bound wins over the equality.
      {{{0, 0}, {400, 20}}, ui::NSLayoutAttribute::Leading, {{0, 0}, {120, 20}}},
  };
  for (const auto& c : cases) {
    Fixture fixture(c.container);
    // The fourth constraint is the only one that fixes x.
    fixture.horizontal(c.alignment)->setActive(true);
    EXPECT_EQ(fixture.layout(), c.expected) << "container " << c.container.size.width << "x" << c.container.size.height
                                            << " alignment " << static_cast<int>(c.alignment);
  }
}

TEST(Layout, FollowsAnInvalidatedIntrinsicSizeAndAResizedContainer) {
  Fixture fixture({{0, 0}, {400, 100}});
  fixture.horizontal(ui::NSLayoutAttribute::CenterX)->setActive(true);
  fixture.layout();
  fixture.child->size = {300, 30};
  EXPECT_EQ(fixture.layout().size.width, 120) << "without invalidation the old size stays";
  fixture.child->invalidateIntrinsicContentSize();
  // Invalidating the child marks its container as needing a pass.
  EXPECT_TRUE(fixture.container->needsLayout());
  // 300 wide in 400: x = (400 - 300) / 2 = 50.
  EXPECT_EQ(fixture.layout(), (CGRect{{50, 35}, {300, 30}}));
  fixture.container->setFrame({{0, 0}, {200, 60}});
  // 200 by 60: the width is capped at 200 with x 0, and y = (60 - 30) / 2 = 15.
  EXPECT_EQ(fixture.layout(), (CGRect{{0, 15}, {200, 30}}));
}

// A pass over a view reaches every view below it whose layout is pending,
// through the views in between, however many siblings they have: one
// resized before it was added too, and one two levels down.
TEST(Layout, APassReachesEveryPendingViewAmongThousandsOfSiblings) {
  auto root = std::make_shared<ui::UIView>(CGRect{{0, 0}, {400, 800}});
  // Two thousand siblings without constraints, laid out once so none is pending when the fixtures
  // arrive.
  for (int i = 0; i < 2000; ++i) root->addSubview(std::make_shared<ui::UIView>(CGRect{{0, 0}, {10, 10}}));
  root->layoutIfNeeded();

  Fixture addedLate({{0, 0}, {100, 100}});
  // Alone at 100 wide, the child's width is capped at 100, with y = (100 - 30) / 2 = 35.
  EXPECT_EQ(addedLate.layout(), (CGRect{{0, 35}, {100, 30}}));
  // Resized while still detached, then added, so the root's pass has to find the pending layout.
  addedLate.container->setFrame({{0, 0}, {400, 100}});
  root->addSubview(addedLate.container);
  Fixture nested({{0, 0}, {100, 100}});
  // Two levels down, under the middle sibling.
  root->subviews()[1000]->addSubview(nested.container);
  root->layoutIfNeeded();
  // With no horizontal constraint the child stays at x 0; the 400-wide container no longer caps
  // it, so it is 120 wide again.
  EXPECT_EQ(addedLate.child->frame(), (CGRect{{0, 35}, {120, 30}}));
  EXPECT_EQ(nested.child->frame(), (CGRect{{0, 35}, {100, 30}}));

  // A resize deep in the tree: y = (200 - 30) / 2 = 85, and the width goes back to 120.
  nested.container->setFrame({{0, 0}, {400, 200}});
  root->layoutIfNeeded();
  EXPECT_EQ(nested.child->frame(), (CGRect{{0, 85}, {120, 30}}));
  EXPECT_FALSE(root->needsLayout());
}

TEST(Layout, ReplacingTheHorizontalConstraintLeavesOnlyTheNewOneActive) {
  Fixture fixture({{0, 0}, {400, 100}});
  auto leading = fixture.horizontal(ui::NSLayoutAttribute::Leading);
  leading->setActive(true);
  EXPECT_EQ(fixture.layout().origin.x, 0);
  auto trailing = fixture.horizontal(ui::NSLayoutAttribute::Trailing);
  leading->setActive(false);
  trailing->setActive(true);
  EXPECT_FALSE(leading->isActive());
  EXPECT_EQ(fixture.container->constraints().size(), 4u) << "three tying constraints and the trailing one";
  EXPECT_EQ(fixture.layout().origin.x, 280);
  // The same constraint listed twice is removed once without error, taking the count from 4 to 3.
  ui::NSLayoutConstraint::deactivateConstraints({trailing, trailing});
  EXPECT_EQ(fixture.container->constraints().size(), 3u);
}

TEST(Layout, ActivationIsAllOrNothingAndNeedsACommonAncestor) {
  Fixture fixture({{0, 0}, {400, 100}});
  auto stranger = std::make_shared<ui::UIView>();
  auto good = fixture.horizontal(ui::NSLayoutAttribute::Leading);
  auto bad = stranger->widthAnchor().constraintEqualToAnchor(fixture.child->widthAnchor());
  // The stranger shares no ancestor with the child, so the whole batch throws, and the good
  // constraint, listed first, stays inactive too.
  EXPECT_THROW(ui::NSLayoutConstraint::activateConstraints({good, bad}), std::logic_error);
  EXPECT_FALSE(good->isActive());
  EXPECT_FALSE(bad->isActive());
}

TEST(Layout, ConstraintsGoWithTheirViews) {
  Fixture fixture({{0, 0}, {400, 100}});
  auto leading = fixture.horizontal(ui::NSLayoutAttribute::Leading);
  leading->setActive(true);
  // Removal deactivates every constraint involving the child, so the container keeps none.
  fixture.child->removeFromSuperview();
  EXPECT_FALSE(leading->isActive());
  EXPECT_TRUE(fixture.container->constraints().empty());

  auto other = std::make_shared<SizedView>();
  fixture.container->addSubview(other);
  auto tie = other->widthAnchor().constraintEqualToAnchor(fixture.container->widthAnchor());
  tie->setActive(true);
  // Releasing the container deactivates the tie and leaves it with no first item, though `other`
  // is still held here.
  fixture.container.reset();
  EXPECT_FALSE(tie->isActive());
  EXPECT_EQ(tie->firstItem(), nullptr);
  EXPECT_THROW(tie->setActive(true), std::logic_error) << "a constraint whose view went cannot come back";
}

TEST(Controls, TouchesReachEnabledControlsThatTakeTouches) {
  struct Target {
    void pressed() { ++presses; }
    int presses = 0;
  } target;
  auto root = std::make_shared<ui::UIView>(CGRect{{0, 0}, {100, 100}});
  auto control = std::make_shared<ui::UIControl>(CGRect{{10, 10}, {20, 20}});
  root->addSubview(control);
  // Target and member function; the control calls it for touch-up-inside.
  control->addTarget(&target, &Target::pressed, ui::UIControlEventTouchUpInside);

  // Points are in the root's coordinates, and the control covers 10 to 30 on both axes.
  EXPECT_EQ(root->hitTest({15, 15}), control.get());
  EXPECT_EQ(root->hitTest({50, 50}), root.get());
  // Outside the root's own bounds no view is hit, not even the root.
  EXPECT_EQ(root->hitTest({150, 15}), nullptr);
  // The control's origin (10, 10) is added to turn its point into the root's.
  EXPECT_EQ(control->convertPointToView({5, 5}, root.get()), (foundation::CGPoint{15, 15}));

  control->touchUpInside();
  EXPECT_EQ(target.presses, 1);
  // A disabled control sends nothing.
  control->setEnabled(false);
  control->touchUpInside();
  EXPECT_EQ(target.presses, 1);
  control->setEnabled(true);

  control->setAlpha(0.005);
  EXPECT_EQ(root->hitTest({15, 15}), root.get()) << "a view that cannot be seen takes no touches";
  control->setAlpha(1);
  // Turning off interaction on the root shuts out its whole subtree, the control included.
  root->setUserInteractionEnabled(false);
  EXPECT_EQ(root->hitTest({15, 15}), nullptr);

  // Removing by target alone drops the action added for it.
  control->removeTarget(&target);
  control->touchUpInside();
  EXPECT_EQ(target.presses, 1);
}

}  // namespace
