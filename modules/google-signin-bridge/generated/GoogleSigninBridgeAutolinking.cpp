/*
 * Builds the module object and the sign-in button, each with its wrapper chain, and hands out
 * their interface objects. A static object's constructor registers both builders by name with the
 * bridge registry when the executable loads.
 */
#include "google-signin-bridge/generated/GoogleSigninBridgeAutolinking.h"

#include <stdexcept>
#include <type_traits>

#include "bridge/BridgeObjectRegistry.h"
#include "bridge/HybridView.h"
#include "foundation/MainQueue.h"
#include "google-signin-bridge/HybridGoogleSignInButton.h"
#include "google-signin-bridge/HybridGoogleSigninBridge.h"
#include "google-signin-bridge/generated/HybridGoogleSignInButtonSpecWrapper.h"
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpecWrapper.h"

namespace quorin::googlesignin {

std::shared_ptr<HybridGoogleSigninBridgeSpec> GoogleSigninBridgeAutolinking::makeGoogleSigninBridge() {
  // The caller receives the wrapper's interface object rather than the implementation.
  auto object = HybridGoogleSigninBridgeSpec_base::create<HybridGoogleSigninBridge>();
  auto wrapper = object->getWrapper();
  return wrapper->getInterfaceObject();
}

std::shared_ptr<googlesignin::HybridGoogleSignInButtonSpec> GoogleSigninBridgeAutolinking::makeGoogleSignInButton() {
  auto button = std::make_shared<googlesignin::HybridGoogleSignInButton>();
  auto wrapper = button->getWrapper();
  return wrapper->getInterfaceObject();
}

bool GoogleSigninBridgeAutolinking::canRecycleGoogleSignInButton() {
  // Decided at compile time from the class hierarchy, so it changes only if the button's base
  // classes change.
  return std::is_base_of_v<bridge::RecyclableView, googlesignin::HybridGoogleSignInButton>;
}

namespace {

// The load hook.
struct LoadHook {
  LoadHook() {
    bridge::BridgeObjectRegistry::shared().registerConstructor("GoogleSigninBridge", [] {
      return std::static_pointer_cast<bridge::BridgeObject>(GoogleSigninBridgeAutolinking::makeGoogleSigninBridge());
    });
    // The button makes views, which belong to the main thread: a request from
    // the JavaScript thread is carried out there.
    bridge::BridgeObjectRegistry::shared().registerConstructor("GoogleSignInButton", [] {
      std::shared_ptr<googlesignin::HybridGoogleSignInButtonSpec> button;
      // sync returns false when the main queue did not run the block, which leaves the button
      // empty; the throw keeps an empty object from reaching the registry's caller.
      if (!foundation::MainQueue::shared().sync([&] { button = GoogleSigninBridgeAutolinking::makeGoogleSignInButton(); })) {
        throw std::runtime_error("the application has ended");
      }
      return std::static_pointer_cast<bridge::BridgeObject>(button);
    });
  }
};
const LoadHook loadHook;

}  // namespace

}  // namespace quorin::googlesignin
