#pragma once

// The view the sign-in button shows: it hosts the sign-in SDK's button,
// fixes its height at 48 points, gives itself an intrinsic width that follows
// the button style, places the SDK button horizontally by an alignment, and
// forwards presses to a callable.
//
// Contract:
// - Construction adds the SDK button as a subview laid out by constraints,
//   registers `handlePress` for touch-up-inside, activates together "centre Y
//   equal, width at most the container's, height at most the container's,
//   height 48", then the horizontal constraint.
// - `updateHorizontalConstraint` deactivates the current horizontal
//   constraint and activates one tying the SDK button's centre X, leading or
//   trailing edge to the container's, by `contentAlignment`; exactly one is
//   active at a time, flush with the edge.
// - `intrinsicContentSize`: 312 × 48 for the wide style, 48 × 48 for
//   icon-only, 230 × 48 otherwise.
// - `handlePress` calls `onPress` once while the SDK button is enabled.
// Threads: main thread only.

#include <functional>
#include <memory>

#include "google-signin-bridge/generated/GoogleSignInButtonContentAlignment.h"
#include "signin/SdkSignInButton.h"
#include "ui/NSLayoutConstraint.h"
#include "ui/UIView.h"

namespace quorin::googlesignin {

class GoogleSignInButtonContainer : public ui::UIView {
 public:
  // initWithFrame:
  explicit GoogleSignInButtonContainer(foundation::CGRect frame = {});
  ~GoogleSignInButtonContainer() override;

  foundation::CGSize intrinsicContentSize() const override;
  void handlePress();
  void updateHorizontalConstraint();

  const std::shared_ptr<signin::SdkSignInButton>& signInButton() const { return signInButton_; }
  const std::function<void()>& onPress() const { return onPress_; }
  void setOnPress(std::function<void()> onPress) { onPress_ = std::move(onPress); }
  signin::SdkSignInButtonStyle buttonStyle() const { return buttonStyle_; }
  void setButtonStyle(signin::SdkSignInButtonStyle style) { buttonStyle_ = style; }
  GoogleSignInButtonContentAlignment contentAlignment() const { return contentAlignment_; }
  void setContentAlignment(GoogleSignInButtonContentAlignment alignment) { contentAlignment_ = alignment; }
  const std::shared_ptr<ui::NSLayoutConstraint>& horizontalConstraint() const { return horizontalConstraint_; }

 private:
  const std::shared_ptr<signin::SdkSignInButton> signInButton_ = std::make_shared<signin::SdkSignInButton>();
  std::function<void()> onPress_ = [] {};
  signin::SdkSignInButtonStyle buttonStyle_ = signin::SdkSignInButtonStyle::Standard;
  GoogleSignInButtonContentAlignment contentAlignment_ = GoogleSignInButtonContentAlignment::center;
  std::shared_ptr<ui::NSLayoutConstraint> horizontalConstraint_;
};

}  // namespace quorin::googlesignin
