/*
 * Builds or reuses a module object's wrapper, keeping only a weak link so the wrapper's strong
 * hold on the object forms no cycle.
 */
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpec_base.h"

#include <stdexcept>

#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpecWrapper.h"

namespace quorin::googlesignin {

std::shared_ptr<HybridGoogleSigninBridgeSpecWrapper> HybridGoogleSigninBridgeSpec_base::getWrapper() {
  if (auto wrapper = weakWrapper.lock()) return wrapper;
  // shared_from_this needs the object to be owned by a shared_ptr, which create arranges.
  auto implementation = std::dynamic_pointer_cast<HybridGoogleSigninBridgeSpec_protocol>(shared_from_this());
  if (!implementation) throw std::logic_error("a sign-in module object must implement its protocol");
  auto wrapper = std::make_shared<HybridGoogleSigninBridgeSpecWrapper>(std::move(implementation));
  weakWrapper = wrapper;
  return wrapper;
}

}  // namespace quorin::googlesignin
