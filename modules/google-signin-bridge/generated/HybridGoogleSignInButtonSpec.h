#pragma once

// The button interface that the bridge runtime presents to JavaScript: five
// read-write properties (`colorScheme`, `size`, `disabled`,
// `contentAlignment`, `onPress`), each a getter and a setter.
//
// Contract: `registerMethods` fills the base members, then, once per
// process, the interface's table with getter and setter of each prop in that
// order. The accessors check `this` and the argument count (0 for getters, 1
// for setters, 0 or 1 for the `contentAlignment` setter) before converting
// anything, and turn failures into JavaScript errors labelled
// "GoogleSignInButton.<prop>" (bridge/Members.h).
// Threads: the accessors run on the thread that calls them (JavaScript's).

#include <functional>
#include <optional>

#include "bridge/BridgeObject.h"
#include "google-signin-bridge/generated/GoogleSignInButtonColorScheme.h"
#include "google-signin-bridge/generated/GoogleSignInButtonContentAlignment.h"
#include "google-signin-bridge/generated/GoogleSignInButtonNativeSize.h"

namespace quorin::googlesignin {

class HybridGoogleSignInButtonSpec : public virtual bridge::BridgeObject {
 public:
  static constexpr const char* kObjectName = "GoogleSignInButton";

  ~HybridGoogleSignInButtonSpec() override = default;

  virtual GoogleSignInButtonColorScheme getColorScheme() = 0;
  virtual void setColorScheme(GoogleSignInButtonColorScheme colorScheme) = 0;
  virtual GoogleSignInButtonNativeSize getSize() = 0;
  virtual void setSize(GoogleSignInButtonNativeSize size) = 0;
  virtual bool getDisabled() = 0;
  virtual void setDisabled(bool disabled) = 0;
  virtual std::optional<GoogleSignInButtonContentAlignment> getContentAlignment() = 0;
  virtual void setContentAlignment(std::optional<GoogleSignInButtonContentAlignment> contentAlignment) = 0;
  virtual std::function<void()> getOnPress() = 0;
  virtual void setOnPress(const std::function<void()>& onPress) = 0;

  void registerMethods() override;

 protected:
  HybridGoogleSignInButtonSpec() : BridgeObject(kObjectName) {}
};

}  // namespace quorin::googlesignin
