#pragma once

// The interface object of a button: what the bridge runtime, the bundle and
// the native view component hold. It forwards the ten accessors and the
// common operations to its wrapper.
//
// Contract:
// - The name is "GoogleSignInButton". `equals` is true only for another
//   button interface object whose wrapper holds the same button object.
// - The accessors come from the JavaScript thread while the button's views
//   belong to the main thread: each accessor runs its wrapper call on the
//   main thread and waits for it (inline when called there), so a view is
//   never touched from two threads. When the application has ended, an
//   accessor fails with "the application has ended" and changes nothing.
// Threads: any; see above.

#include <memory>

#include "google-signin-bridge/generated/HybridGoogleSignInButtonSpec.h"
#include "google-signin-bridge/generated/HybridGoogleSignInButtonSpecWrapper.h"

namespace quorin::googlesignin {

class HybridGoogleSignInButtonSpecForwarder : public HybridGoogleSignInButtonSpec {
 public:
  explicit HybridGoogleSignInButtonSpecForwarder(std::shared_ptr<HybridGoogleSignInButtonSpecWrapper> wrapper)
      : BridgeObject(kObjectName), objectWrapper(std::move(wrapper)) {}

  const std::shared_ptr<HybridGoogleSignInButtonSpecWrapper>& wrapper() const { return objectWrapper; }

  GoogleSignInButtonColorScheme getColorScheme() override;
  void setColorScheme(GoogleSignInButtonColorScheme colorScheme) override;
  GoogleSignInButtonNativeSize getSize() override;
  void setSize(GoogleSignInButtonNativeSize size) override;
  bool getDisabled() override;
  void setDisabled(bool disabled) override;
  std::optional<GoogleSignInButtonContentAlignment> getContentAlignment() override;
  void setContentAlignment(std::optional<GoogleSignInButtonContentAlignment> contentAlignment) override;
  std::function<void()> getOnPress() override;
  void setOnPress(const std::function<void()>& onPress) override;

  size_t externalMemorySize() const override { return objectWrapper->externalMemorySize(); }
  bool equals(const std::shared_ptr<bridge::BridgeObject>& other) const override;
  void dispose() override { objectWrapper->dispose(); }
  std::string toString() const override { return objectWrapper->toString(); }

 private:
  const std::shared_ptr<HybridGoogleSignInButtonSpecWrapper> objectWrapper;
};

}  // namespace quorin::googlesignin
