#pragma once

// The sign-in button object: keeps the five props and applies each to its
// container view and the SDK button as it is set.
//
// Contract:
// - A new button shows the light, standard-style SDK button, centred,
//   enabled and fully opaque; `contentAlignment` reads center, not absent;
//   `onPress` does nothing.
// - Every setter stores the value and applies it, even when it is unchanged:
//   colour scheme by name (light to the SDK's light, dark to its dark); size
//   to the container's style, the SDK button's style, and an invalidated
//   intrinsic size; alignment (center when absent) and a new horizontal
//   constraint; disabled to the SDK button's enabled flag, the container's
//   touches and the SDK button's alpha (0.55 when disabled, else 1.0);
//   `onPress` becomes the container's press callable.
// - Until the first `onPress` is set, a press reaches the button's current
//   `onPress` through a forwarder that does not keep the button alive.
// - `view` is the container, the same object every time; the view hooks do
//   nothing and the button is not recyclable.
// Threads: main thread only. A button released on another thread hands its
// views to the main queue to be released there.

#include <functional>
#include <memory>
#include <optional>

#include "google-signin-bridge/GoogleSignInButtonContainer.h"
#include "google-signin-bridge/generated/HybridGoogleSignInButtonSpec_base.h"
#include "google-signin-bridge/generated/HybridGoogleSignInButtonSpec_protocol.h"

namespace quorin::googlesignin {

class HybridGoogleSignInButton : public HybridGoogleSignInButtonSpec_base,
                                 public HybridGoogleSignInButtonSpec_protocol {
 public:
  HybridGoogleSignInButton();
  ~HybridGoogleSignInButton() override;

  GoogleSignInButtonColorScheme colorScheme() const override { return colorScheme_; }
  void setColorScheme(GoogleSignInButtonColorScheme colorScheme) override;
  GoogleSignInButtonNativeSize size() const override { return size_; }
  void setSize(GoogleSignInButtonNativeSize size) override;
  bool disabled() const override { return disabled_; }
  void setDisabled(bool disabled) override;
  std::optional<GoogleSignInButtonContentAlignment> contentAlignment() const override { return contentAlignment_; }
  void setContentAlignment(std::optional<GoogleSignInButtonContentAlignment> contentAlignment) override;
  std::function<void()> onPress() const override { return onPress_; }
  void setOnPress(std::function<void()> onPress) override;

  std::shared_ptr<ui::UIView> view() const override { return container_; }
  size_t allocationSize() const override { return sizeof(HybridGoogleSignInButton); }
  // The container's allocation size.
  size_t memorySize() const override { return sizeof(GoogleSignInButtonContainer); }

 private:
  void applyColorScheme();
  void applySize();
  void applyContentAlignment();
  void applyDisabledState();

  // Lets the container's first press callable find the button without
  // keeping it alive: it lives exactly as long as the button.
  struct Presence {
    HybridGoogleSignInButton* button;
  };

  std::shared_ptr<GoogleSignInButtonContainer> container_;
  GoogleSignInButtonColorScheme colorScheme_ = GoogleSignInButtonColorScheme::light;
  GoogleSignInButtonNativeSize size_ = GoogleSignInButtonNativeSize::standard;
  std::optional<GoogleSignInButtonContentAlignment> contentAlignment_ = GoogleSignInButtonContentAlignment::center;
  bool disabled_ = false;
  std::function<void()> onPress_ = [] {};
  std::shared_ptr<Presence> presence_;
};

}  // namespace quorin::googlesignin
