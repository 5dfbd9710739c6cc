/*
 * Builds the container's layout around the SDK button and keeps one horizontal constraint current.
 * The constructor adds the button, sends touch-up-inside to handlePress, activates the vertical
 * and size constraints, and then places the button horizontally. The owner calls
 * updateHorizontalConstraint again after changing contentAlignment, because the setter alone
 * changes no layout. Every method here asserts the main thread.
 */
#include "google-signin-bridge/GoogleSignInButtonContainer.h"

#include "foundation/ThreadCheck.h"
#include "ui/UIControl.h"

namespace quorin::googlesignin {

GoogleSignInButtonContainer::GoogleSignInButtonContainer(foundation::CGRect frame) : UIView(frame) {
  foundation::assertOnMainThread();
  // Turns off constraints made from the autoresizing mask, which would conflict with the anchors
  // activated below.
  signInButton_->setTranslatesAutoresizingMaskIntoConstraints(false);
  signInButton_->addTarget(this, &GoogleSignInButtonContainer::handlePress, ui::UIControlEventTouchUpInside);
  addSubview(signInButton_);
  ui::NSLayoutConstraint::activateConstraints({
      signInButton_->centerYAnchor().constraintEqualToAnchor(centerYAnchor()),
      signInButton_->widthAnchor().constraintLessThanOrEqualToAnchor(widthAnchor()),
      signInButton_->heightAnchor().constraintLessThanOrEqualToAnchor(heightAnchor()),
      signInButton_->heightAnchor().constraintEqualToConstant(48),
  });
  // Comes after addSubview, because anchors between the button and the container need the button
  // in the container's view tree.
  updateHorizontalConstraint();
}

GoogleSignInButtonContainer::~GoogleSignInButtonContainer() {
  foundation::assertOnMainThread();
  // The control names its targets without owning them.
  signInButton_->removeTarget(this);
}

foundation::CGSize GoogleSignInButtonContainer::intrinsicContentSize() const {
  foundation::assertOnMainThread();
  switch (buttonStyle_) {
    case signin::SdkSignInButtonStyle::Wide: return {312, 48};
    case signin::SdkSignInButtonStyle::IconOnly: return {48, 48};
    // Standard leaves the switch and takes the 230-point default below.
    case signin::SdkSignInButtonStyle::Standard: break;
  }
  return {230, 48};
}

void GoogleSignInButtonContainer::handlePress() {
  foundation::assertOnMainThread();
  // A press while the button is disabled is dropped, so onPress_ never sees it.
  if (signInButton_->isEnabled()) onPress_();
}

void GoogleSignInButtonContainer::updateHorizontalConstraint() {
  foundation::assertOnMainThread();
  // Deactivating the old constraint first keeps two horizontal constraints from being active at
  // once; the pointer is null before the first call.
  if (horizontalConstraint_) horizontalConstraint_->setActive(false);
  switch (contentAlignment_) {
    case GoogleSignInButtonContentAlignment::leading:
      horizontalConstraint_ = signInButton_->leadingAnchor().constraintEqualToAnchor(leadingAnchor());
      break;
    case GoogleSignInButtonContentAlignment::trailing:
      horizontalConstraint_ = signInButton_->trailingAnchor().constraintEqualToAnchor(trailingAnchor());
      break;
    case GoogleSignInButtonContentAlignment::center:
      horizontalConstraint_ = signInButton_->centerXAnchor().constraintEqualToAnchor(centerXAnchor());
      break;
  }
  horizontalConstraint_->setActive(true);
}

}  // namespace quorin::googlesignin
