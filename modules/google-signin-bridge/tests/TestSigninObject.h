#pragma once

// A module object for the interface's tests: it implements the object-side
// interface with answers the test sets, and records what it was called with.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpec.h"
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpec_base.h"
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpec_protocol.h"
#include "js/Runtime.h"

namespace quorin::googlesignin {

class TestSigninObject : public HybridGoogleSigninBridgeSpec_base, public HybridGoogleSigninBridgeSpec_protocol {
 public:
  void configure(const OneTapConfigureParams& params) override;
  ObjectPromisePtr<void> checkPlayServices(std::optional<bool> showErrorDialog) override;
  ObjectPromisePtr<OneTapResponse> signIn() override;
  ObjectPromisePtr<OneTapResponse> createAccount() override { return signIn(); }
  ObjectPromisePtr<OneTapResponse> presentExplicitSignIn() override { return signIn(); }
  ObjectPromisePtr<OneTapAuthorizationResult> requestScopes(const std::vector<std::string>& requestedScopes) override;
  Variant_NullMarker_OneTapSuccessData getCurrentUser() override { return currentUser; }
  ObjectPromisePtr<GetTokensResponse> getTokens() override;
  ObjectPromisePtr<void> clearCachedAccessToken(const std::string& cachedToken) override;
  ObjectPromisePtr<void> signOut() override { return voidAnswer; }
  ObjectPromisePtr<void> revokeAccess(const std::string& emailOrUniqueId) override;
  void dispose() override { ++disposals; }

  // The answers.
  bool configured = false;
  ObjectPromisePtr<OneTapResponse> signInAnswer = bridge::ObjectPromise<OneTapResponse>::create();
  ObjectPromisePtr<GetTokensResponse> tokensAnswer = bridge::ObjectPromise<GetTokensResponse>::create();
  ObjectPromisePtr<void> voidAnswer = bridge::ObjectPromise<void>::create();
  Variant_NullMarker_OneTapSuccessData currentUser = NullMarker();

  // What the object was called with.
  std::vector<std::string> calls;
  std::optional<OneTapConfigureParams> lastParams;
  int disposals = 0;
};

// A new object with its wrapper chain, as the registry's constructor makes it.
std::shared_ptr<HybridGoogleSigninBridgeSpec> makeInterfaceObject(const std::shared_ptr<TestSigninObject>& object);
// Makes the interface object of `object` reachable from JavaScript as `name`.
void expose(js::Runtime& runtime, const std::string& name, const std::shared_ptr<TestSigninObject>& object);

// Sample records.
OneTapUser sampleUser();
OneTapSuccessData sampleSuccessData();

}  // namespace quorin::googlesignin
