#pragma once

// The interface object the bundle holds: a HybridGoogleSigninBridgeSpec
// named "GoogleSigninBridge" that owns its wrapper and forwards every method
// and the common operations to it, rethrowing a failure the wrapper reports.
// Two interface objects are equal exactly when they wrap the same module
// object.
// Threads: the JavaScript thread.

#include <memory>

#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpec.h"
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpecWrapper.h"

namespace quorin::googlesignin {

class HybridGoogleSigninBridgeSpecForwarder : public HybridGoogleSigninBridgeSpec {
 public:
  explicit HybridGoogleSigninBridgeSpecForwarder(std::shared_ptr<HybridGoogleSigninBridgeSpecWrapper> wrapper)
      : BridgeObject(kObjectName), objectWrapper(std::move(wrapper)) {}

  void configure(const OneTapConfigureParams& params) override;
  SharedPromisePtr<void> checkPlayServices(std::optional<bool> showErrorDialog) override;
  SharedPromisePtr<OneTapResponse> signIn() override;
  SharedPromisePtr<OneTapResponse> createAccount() override;
  SharedPromisePtr<OneTapResponse> presentExplicitSignIn() override;
  SharedPromisePtr<OneTapAuthorizationResult> requestScopes(const std::vector<std::string>& requestedScopes) override;
  Nullable<OneTapSuccessData> getCurrentUser() override;
  SharedPromisePtr<GetTokensResponse> getTokens() override;
  SharedPromisePtr<void> clearCachedAccessToken(const std::string& cachedToken) override;
  SharedPromisePtr<void> signOut() override;
  SharedPromisePtr<void> revokeAccess(const std::string& emailOrUniqueId) override;

  size_t externalMemorySize() const override;
  bool equals(const std::shared_ptr<bridge::BridgeObject>& other) const override;
  void dispose() override;
  std::string toString() const override;

 private:
  const std::shared_ptr<HybridGoogleSigninBridgeSpecWrapper> objectWrapper;
};

}  // namespace quorin::googlesignin
