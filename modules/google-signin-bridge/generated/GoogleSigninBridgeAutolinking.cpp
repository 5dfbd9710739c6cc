#include "google-signin-bridge/generated/GoogleSigninBridgeAutolinking.h"

#include "bridge/BridgeObjectRegistry.h"
#include "google-signin-bridge/HybridGoogleSigninBridge.h"
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpecWrapper.h"

namespace quorin {

std::shared_ptr<HybridGoogleSigninBridgeSpec> GoogleSigninBridgeAutolinking::makeGoogleSigninBridge() {
  auto object = HybridGoogleSigninBridgeSpec_base::create<HybridGoogleSigninBridge>();
  auto wrapper = object->getWrapper();
  return wrapper->getInterfaceObject();
}

namespace {

// The load hook.
struct LoadHook {
  LoadHook() {
    bridge::BridgeObjectRegistry::shared().registerConstructor("GoogleSigninBridge", [] {
      return std::static_pointer_cast<bridge::BridgeObject>(GoogleSigninBridgeAutolinking::makeGoogleSigninBridge());
    });
  }
};
const LoadHook loadHook;

}  // namespace

}  // namespace quorin
