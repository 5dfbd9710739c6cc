// The button object and its container: construction, each prop's effect and
// the layout of the SDK button in containers of several sizes.

#include <gtest/gtest.h>

#include <memory>

#include "google-signin-bridge/HybridGoogleSignInButton.h"
#include "ui/NSLayoutConstraint.h"

namespace {

using foundation::CGRect;
using foundation::CGSize;
using quorin::googlesignin::GoogleSignInButtonColorScheme;
using quorin::googlesignin::GoogleSignInButtonContainer;
using quorin::googlesignin::GoogleSignInButtonContentAlignment;
using quorin::googlesignin::GoogleSignInButtonNativeSize;
using quorin::googlesignin::HybridGoogleSignInButton;

// Tests the button object and the container view it hands out: its defaults, how each setter
// reaches the SDK button, the constraint that places the SDK button, and how presses are handled.
// Each test makes a HybridGoogleSignInButton, reaches its container through containerOf, and
// checks the container or its SDK button after setters run. containerOf downcasts view() without a
// check, so it relies on the view being a GoogleSignInButtonContainer. layOut gives the container
// a frame at the origin and forces layout, so the frame it returns shows where the constraints put
// the SDK button; size and alignment must be set before it is called.
GoogleSignInButtonContainer& containerOf(const HybridGoogleSignInButton& button) {
  return static_cast<GoogleSignInButtonContainer&>(*button.view());
}

// The SDK button's frame once the container has the given size.
CGRect layOut(HybridGoogleSignInButton& button, CGSize size) {
  auto& container = containerOf(button);
  container.setFrame({{0, 0}, size});
  container.layoutIfNeeded();
  return container.signInButton()->frame();
}

// Counts the container's constraints whose first attribute is CenterX, Leading or Trailing; each
// comparison's bool adds 0 or 1, so a container holding exactly one alignment constraint gives 1.
int activeHorizontalConstraints(const GoogleSignInButtonContainer& container) {
  int count = 0;
  for (const auto& constraint : container.constraints()) {
    const auto attribute = constraint->firstAttribute();
    count += attribute == ui::NSLayoutAttribute::CenterX || attribute == ui::NSLayoutAttribute::Leading ||
             attribute == ui::NSLayoutAttribute::Trailing;
  }
  return count;
}

TEST(SignInButton, ANewButtonIsLightStandardCentredEnabledAndOpaque) {
  auto button = std::make_shared<HybridGoogleSignInButton>();
  const auto& container = containerOf(*button);
  const auto& sdkButton = *container.signInButton();
  EXPECT_EQ(button->colorScheme(), GoogleSignInButtonColorScheme::light);
  EXPECT_EQ(button->size(), GoogleSignInButtonNativeSize::standard);
  EXPECT_EQ(button->contentAlignment(), GoogleSignInButtonContentAlignment::center);
  EXPECT_FALSE(button->disabled());
  EXPECT_EQ(sdkButton.colorScheme(), signin::SdkSignInButtonColorScheme::Light);
  EXPECT_EQ(sdkButton.style(), signin::SdkSignInButtonStyle::Standard);
  EXPECT_TRUE(sdkButton.isEnabled());
  EXPECT_TRUE(container.isUserInteractionEnabled());
  EXPECT_EQ(sdkButton.alpha(), 1.0);
  // The standard style's intrinsic size, 230 by 48, is the size the later layout cases place.
  EXPECT_EQ(container.intrinsicContentSize(), (CGSize{230, 48}));
  // view() returns the same container on each call rather than building a new one.
  EXPECT_EQ(button->view(), button->view());
  // A new container has an empty frame until it is given one.
  EXPECT_EQ(container.frame(), CGRect{});
  container.signInButton()->touchUpInside();  // a press that reaches nothing
}

TEST(SignInButton, SizeSetsBothStylesAndTheIntrinsicWidth) {
  auto button = std::make_shared<HybridGoogleSignInButton>();
  auto& container = containerOf(*button);
  const struct {
    GoogleSignInButtonNativeSize size;
    signin::SdkSignInButtonStyle style;
    CGSize intrinsic;
  } cases[] = {
      {GoogleSignInButtonNativeSize::wide, signin::SdkSignInButtonStyle::Wide, {312, 48}},
      {GoogleSignInButtonNativeSize::icon, signin::SdkSignInButtonStyle::IconOnly, {48, 48}},
      {GoogleSignInButtonNativeSize::standard, signin::SdkSignInButtonStyle::Standard, {230, 48}},
  };
  // Layout runs first on each pass so needsLayout starts false; the check after setSize then shows
  // that setSize itself invalidated the intrinsic size.
  for (const auto& c : cases) {
    container.layoutIfNeeded();
    button->setSize(c.size);
    EXPECT_EQ(container.buttonStyle(), c.style);
    EXPECT_EQ(container.signInButton()->style(), c.style);
    // Height stays 48 for every style and only the width changes; standard comes last to show the
    // switch back.
    EXPECT_EQ(container.intrinsicContentSize(), c.intrinsic);
    EXPECT_TRUE(container.needsLayout()) << "the intrinsic size was invalidated";
  }
}

TEST(SignInButton, ColourSchemesAreMappedByNameNotByNumber) {
  auto button = std::make_shared<HybridGoogleSignInButton>();
  button->setColorScheme(GoogleSignInButtonColorScheme::dark);  // 1 here, 0 in the SDK
  EXPECT_EQ(containerOf(*button).signInButton()->colorScheme(), signin::SdkSignInButtonColorScheme::Dark);
  button->setColorScheme(GoogleSignInButtonColorScheme::light);
  EXPECT_EQ(containerOf(*button).signInButton()->colorScheme(), signin::SdkSignInButtonColorScheme::Light);
}

TEST(SignInButton, PlacesTheControlByAlignmentAndSizeInLargerContainers) {
  using Alignment = std::optional<GoogleSignInButtonContentAlignment>;
  // Expected frames follow from the container size minus the control: standard 230 centred in 390
  // gives x = (390 - 230) / 2 = 80, trailing gives 390 - 230 = 160, and height 100 gives y = (100
  // - 48) / 2 = 26. The icon in 390 by 844 gives 342 and 398. An absent alignment lands where
  // center does. In the last case a 312-wide control in a 200-wide container sits at x 0 with
  // width 200.
  const struct {
    GoogleSignInButtonNativeSize size;
    Alignment alignment;
    CGSize container;
    CGRect expected;
  } cases[] = {
      {GoogleSignInButtonNativeSize::standard, GoogleSignInButtonContentAlignment::center, {390, 100}, {{80, 26}, {230, 48}}},
      {GoogleSignInButtonNativeSize::standard, std::nullopt, {390, 100}, {{80, 26}, {230, 48}}},
      {GoogleSignInButtonNativeSize::standard, GoogleSignInButtonContentAlignment::leading, {390, 100}, {{0, 26}, {230, 48}}},
      {GoogleSignInButtonNativeSize::standard, GoogleSignInButtonContentAlignment::trailing, {390, 100}, {{160, 26}, {230, 48}}},
      {GoogleSignInButtonNativeSize::wide, GoogleSignInButtonContentAlignment::center, {400, 48}, {{44, 0}, {312, 48}}},
      {GoogleSignInButtonNativeSize::wide, GoogleSignInButtonContentAlignment::trailing, {400, 300}, {{88, 126}, {312, 48}}},
      {GoogleSignInButtonNativeSize::icon, GoogleSignInButtonContentAlignment::trailing, {390, 844}, {{342, 398}, {48, 48}}},
      {GoogleSignInButtonNativeSize::icon, GoogleSignInButtonContentAlignment::leading, {100, 60}, {{0, 6}, {48, 48}}},
      // Narrower than the control: its width is held to the container's.
      {GoogleSignInButtonNativeSize::wide, GoogleSignInButtonContentAlignment::center, {200, 48}, {{0, 0}, {200, 48}}},
  };
  for (const auto& c : cases) {
    // Each case uses a new button so an earlier size or alignment cannot carry over.
    auto button = std::make_shared<HybridGoogleSignInButton>();
    button->setSize(c.size);
    button->setContentAlignment(c.alignment);
    // The message prints the enums as ints, with -1 for an absent alignment, so a failing case can
    // be identified.
    EXPECT_EQ(layOut(*button, c.container), c.expected)
        << "size " << static_cast<int>(c.size) << " alignment " << (c.alignment ? static_cast<int>(*c.alignment) : -1)
        << " in " << c.container.width << "x" << c.container.height;
  }
}

TEST(SignInButton, OneHorizontalConstraintAtATimeReplacedOnEveryWrite) {
  auto button = std::make_shared<HybridGoogleSignInButton>();
  auto& container = containerOf(*button);
  EXPECT_EQ(container.constraints().size(), 4u) << "three tying constraints and the horizontal one";
  button->setContentAlignment(GoogleSignInButtonContentAlignment::leading);
  button->setContentAlignment(GoogleSignInButtonContentAlignment::trailing);
  // Leading then trailing must leave one horizontal constraint, not two.
  EXPECT_EQ(activeHorizontalConstraints(container), 1);
  EXPECT_EQ(container.horizontalConstraint()->firstAttribute(), ui::NSLayoutAttribute::Trailing);
  EXPECT_EQ(container.horizontalConstraint()->secondAttribute(), ui::NSLayoutAttribute::Trailing);
  // Keeping the old constraint lets the test show that writing the same alignment again swaps in a
  // new object and deactivates the old one.
  auto before = container.horizontalConstraint();
  button->setContentAlignment(GoogleSignInButtonContentAlignment::trailing);
  EXPECT_NE(container.horizontalConstraint(), before) << "an unchanged value is applied again";
  EXPECT_FALSE(before->isActive());
  EXPECT_EQ(activeHorizontalConstraints(container), 1);
  EXPECT_EQ(container.signInButton()->constraints().size(), 1u) << "the fixed height of 48";
}

TEST(SignInButton, DisabledDimsTheControlAndStopsPresses) {
  auto button = std::make_shared<HybridGoogleSignInButton>();
  auto& container = containerOf(*button);
  int first = 0;
  int second = 0;
  button->setOnPress([&] { ++first; });
  // Setting a second handler replaces the first, so only second is counted.
  button->setOnPress([&] { ++second; });
  // The container is sized 300 by 60 so the SDK button has a frame that hit testing can find.
  layOut(*button, {300, 60});
  auto press = [&] {
    // A real tap: hit testing from the container, then the control.
    const auto centre = container.signInButton()->convertPointToView({115, 24}, &container);
    // Walking from the hit view up through its superviews fires the control when the hit lands on
    // it or on any view inside it, and reaches nothing when hit testing returns null.
    for (ui::UIView* hit = container.hitTest(centre); hit; hit = hit->superview()) {
      if (hit == container.signInButton().get()) container.signInButton()->touchUpInside();
    }
  };
  press();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  button->setDisabled(true);
  // Disabling dims the control to 0.55 and turns off both the control and the container's
  // interaction, so the hit test reaches nothing.
  EXPECT_EQ(container.signInButton()->alpha(), 0.55);
  EXPECT_FALSE(container.signInButton()->isEnabled());
  EXPECT_FALSE(container.isUserInteractionEnabled());
  press();
  container.handlePress();  // even a press that got through does nothing
  EXPECT_EQ(second, 1);

  button->setDisabled(false);
  // Re-enabling restores full opacity, and the stored handler fires again.
  EXPECT_EQ(container.signInButton()->alpha(), 1.0);
  press();
  EXPECT_EQ(second, 2);
}

TEST(SignInButton, TheFirstPressCallableDoesNotKeepTheButtonAlive) {
  auto button = std::make_shared<HybridGoogleSignInButton>();
  auto container = button->view();
  // The forwarder is the callable the container runs on a press; it must not own the button.
  auto forwarder = static_cast<GoogleSignInButtonContainer&>(*container).onPress();
  std::weak_ptr<HybridGoogleSignInButton> weak = button;
  // Dropping the only strong reference must destroy the button even though the container and the
  // forwarder live on.
  button.reset();
  EXPECT_TRUE(weak.expired());
  forwarder();  // the button has gone: nothing happens
}

}  // namespace
