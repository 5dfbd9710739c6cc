/*
 * Supplies the default text form that module objects inherit unless they override toString.
 */
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpec_protocol.h"

namespace quorin::googlesignin {

std::string HybridGoogleSigninBridgeSpec_protocol::toString() const {
  return "[BridgeObject GoogleSigninBridge]";
}

}  // namespace quorin::googlesignin
