/*
 * Answers the button object's single live wrapper and makes one on demand.
 */
#include "google-signin-bridge/generated/HybridGoogleSignInButtonSpec_base.h"

#include <stdexcept>

#include "google-signin-bridge/generated/HybridGoogleSignInButtonSpecWrapper.h"

namespace quorin::googlesignin {

std::shared_ptr<HybridGoogleSignInButtonSpecWrapper> HybridGoogleSignInButtonSpec_base::getWrapper() {
  if (auto wrapper = weakWrapper.lock()) return wrapper;
  auto implementation = std::dynamic_pointer_cast<HybridGoogleSignInButtonSpec_protocol>(shared_from_this());
  // The cast fails when the most-derived object does not implement the protocol.
  if (!implementation) throw std::logic_error("a GoogleSignInButton object must implement its protocol");
  auto wrapper = std::make_shared<HybridGoogleSignInButtonSpecWrapper>(std::move(implementation));
  // The wrapper is held weakly because it holds this object strongly; a strong link back would
  // keep both alive for good.
  weakWrapper = wrapper;
  return wrapper;
}

}  // namespace quorin::googlesignin
