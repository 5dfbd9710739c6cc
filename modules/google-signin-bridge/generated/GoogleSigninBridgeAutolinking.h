#pragma once

// The sign-in bridge's registrar. Its load hook (a static initialiser of
// GoogleSigninBridgeAutolinking.cpp, linked whole into the executable)
// registers the constructors of the module object under "GoogleSigninBridge"
// and of the sign-in button under "GoogleSignInButton" with the bridge
// runtime's registry, before the process entry runs. A name that another
// package registered first keeps that package's constructor.
// Threads: the load hook runs on the main thread while the executable loads;
// the factories on the thread that asks for an object. The button's
// registered constructor builds the button on the main thread (the caller
// waits), as its views belong there.

#include <memory>

#include "google-signin-bridge/generated/HybridGoogleSignInButtonSpec.h"
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpec.h"

namespace quorin::googlesignin {

class GoogleSigninBridgeAutolinking {
 public:
  // A new module object with its wrapper chain.
  static std::shared_ptr<HybridGoogleSigninBridgeSpec> makeGoogleSigninBridge();
  // A new button with its wrapper chain: its interface object.
  static std::shared_ptr<googlesignin::HybridGoogleSignInButtonSpec> makeGoogleSignInButton();
  // Whether the button implements the bridge runtime's recyclable-view
  // interface: it does not, so its component views are never recycled.
  static bool canRecycleGoogleSignInButton();
};

}  // namespace quorin::googlesignin
