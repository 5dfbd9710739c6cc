#pragma once

// The sign-in module object's side of the interface: the eleven methods in
// the object's own value types, each of which may throw while it is called,
// and the common operations of a bridge object with their defaults.
// Threads: called on the JavaScript thread.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/ObjectPromise.h"
#include "google-signin-bridge/generated/GetTokensResponse.h"
#include "google-signin-bridge/generated/NullMarkerUnion.h"
#include "google-signin-bridge/generated/OneTapAuthorizationResult.h"
#include "google-signin-bridge/generated/OneTapConfigureParams.h"
#include "google-signin-bridge/generated/OneTapResponse.h"
#include "google-signin-bridge/generated/OneTapSuccessData.h"

namespace quorin::googlesignin {

template <class T>
using ObjectPromisePtr = std::shared_ptr<bridge::ObjectPromise<T>>;

class HybridGoogleSigninBridgeSpec_protocol {
 public:
  virtual ~HybridGoogleSigninBridgeSpec_protocol() = default;

  // Reads `params` through the accessors of OneTapRecordAccess.h.
  virtual void configure(const OneTapConfigureParams& params) = 0;
  virtual ObjectPromisePtr<void> checkPlayServices(std::optional<bool> showErrorDialog) = 0;
  virtual ObjectPromisePtr<OneTapResponse> signIn() = 0;
  virtual ObjectPromisePtr<OneTapResponse> createAccount() = 0;
  virtual ObjectPromisePtr<OneTapResponse> presentExplicitSignIn() = 0;
  virtual ObjectPromisePtr<OneTapAuthorizationResult> requestScopes(const std::vector<std::string>& requestedScopes) = 0;
  virtual Variant_NullMarker_OneTapSuccessData getCurrentUser() = 0;
  virtual ObjectPromisePtr<GetTokensResponse> getTokens() = 0;
  virtual ObjectPromisePtr<void> clearCachedAccessToken(const std::string& cachedToken) = 0;
  virtual ObjectPromisePtr<void> signOut() = 0;
  virtual ObjectPromisePtr<void> revokeAccess(const std::string& emailOrUniqueId) = 0;

  // Memory the object holds beyond its own block.
  virtual size_t extraMemorySize() const { return 0; }
  virtual void dispose() {}
  // The object's text form: "[BridgeObject GoogleSigninBridge]".
  virtual std::string toString() const;
};

}  // namespace quorin::googlesignin
