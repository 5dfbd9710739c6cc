/*
 * Keeps a container view, which holds the SDK sign-in button, in step with five props. The
 * constructor makes the container, installs a press forwarder and pushes each default through the
 * four apply methods. Each setter stores its prop and reruns the matching apply. The Presence
 * object is owned only by the button and lets that forwarder reach the button without keeping it
 * alive.
 */
#include "google-signin-bridge/HybridGoogleSignInButton.h"

#include "foundation/MainQueue.h"
#include "foundation/ThreadCheck.h"

namespace quorin::googlesignin {

HybridGoogleSignInButton::HybridGoogleSignInButton()
    : container_(std::make_shared<GoogleSignInButtonContainer>(foundation::CGRect{})),
      presence_(std::make_shared<Presence>(Presence{this})) {
  foundation::assertOnMainThread();
  // Only a weak pointer is captured, so a press after the button is gone locks nothing and does
  // nothing.
  container_->setOnPress([weak = std::weak_ptr<Presence>(presence_)] {
    if (auto presence = weak.lock()) presence->button->onPress_();
  });
  applyColorScheme();
  applySize();
  applyContentAlignment();
  applyDisabledState();
}

HybridGoogleSignInButton::~HybridGoogleSignInButton() {
  auto& mainQueue = foundation::MainQueue::shared();
  // Off the main thread, the last reference to the container moves into an empty block on the main
  // queue and is released when that block runs. On the main thread it is released with the member.
  if (!mainQueue.isMainThread()) mainQueue.post([container = std::move(container_)] {});
}

void HybridGoogleSignInButton::setColorScheme(GoogleSignInButtonColorScheme colorScheme) {
  foundation::assertOnMainThread();
  colorScheme_ = colorScheme;
  applyColorScheme();
}

void HybridGoogleSignInButton::setSize(GoogleSignInButtonNativeSize size) {
  foundation::assertOnMainThread();
  size_ = size;
  applySize();
}

void HybridGoogleSignInButton::setContentAlignment(std::optional<GoogleSignInButtonContentAlignment> contentAlignment) {
  foundation::assertOnMainThread();
  contentAlignment_ = contentAlignment;
  applyContentAlignment();
}

void HybridGoogleSignInButton::setDisabled(bool disabled) {
  foundation::assertOnMainThread();
  disabled_ = disabled;
  applyDisabledState();
}

void HybridGoogleSignInButton::setOnPress(std::function<void()> onPress) {
  foundation::assertOnMainThread();
  onPress_ = std::move(onPress);
  // The container now calls this callable directly, and it replaces the forwarder.
  container_->setOnPress(onPress_);
}

void HybridGoogleSignInButton::applyColorScheme() {
  container_->signInButton()->setColorScheme(colorScheme_ == GoogleSignInButtonColorScheme::dark
                                                 ? signin::SdkSignInButtonColorScheme::Dark
                                                 : signin::SdkSignInButtonColorScheme::Light);
}

void HybridGoogleSignInButton::applySize() {
  // Any size other than wide or icon maps to the standard style.
  signin::SdkSignInButtonStyle style = signin::SdkSignInButtonStyle::Standard;
  if (size_ == GoogleSignInButtonNativeSize::wide) style = signin::SdkSignInButtonStyle::Wide;
  if (size_ == GoogleSignInButtonNativeSize::icon) style = signin::SdkSignInButtonStyle::IconOnly;
  container_->setButtonStyle(style);
  container_->signInButton()->setStyle(style);
  container_->invalidateIntrinsicContentSize();
}

void HybridGoogleSignInButton::applyContentAlignment() {
  // The getter still returns what was stored, even when that is absent.
  container_->setContentAlignment(contentAlignment_.value_or(GoogleSignInButtonContentAlignment::center));
  container_->updateHorizontalConstraint();
}

void HybridGoogleSignInButton::applyDisabledState() {
  container_->signInButton()->setEnabled(!disabled_);
  container_->setUserInteractionEnabled(!disabled_);
  container_->signInButton()->setAlpha(disabled_ ? 0.55 : 1.0);
}

}  // namespace quorin::googlesignin
