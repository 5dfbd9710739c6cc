#pragma once

// The sign-in bridge's registrar. Its load hook (a static initialiser of
// GoogleSigninBridgeAutolinking.cpp, linked whole into the executable)
// registers the constructors of the module object under "GoogleSigninBridge"
// and of the sign-in button under "GoogleSignInButton" with the bridge
// runtime's registry, before the process entry runs. A name that another
// package registered first keeps that package's constructor.
// Threads: the load hook runs on the main thread while the executable loads;
// the factories on the thread that asks for an object.

#include <memory>

#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpec.h"

namespace quorin {

class GoogleSigninBridgeAutolinking {
 public:
  // A new module object with its wrapper chain.
  static std::shared_ptr<HybridGoogleSigninBridgeSpec> makeGoogleSigninBridge();
};

}  // namespace quorin
