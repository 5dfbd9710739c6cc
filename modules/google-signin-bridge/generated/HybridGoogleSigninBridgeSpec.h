#pragma once

// The sign-in module's interface as the bundle sees it: eleven methods that
// the bridge runtime presents on a JavaScript object named
// "GoogleSigninBridge".
//
// Contract: `registerMethods` fills one member table for the interface (once
// per process) with configure, checkPlayServices, signIn, createAccount,
// presentExplicitSignIn, requestScopes, getCurrentUser, getTokens,
// clearCachedAccessToken, signOut and revokeAccess, in that order, each
// calling this class's virtual operation. Calls check the argument count
// (checkPlayServices takes 0 or 1, the others exactly their parameters),
// convert the arguments with the records' converters and the runtime's strict
// accesses, and label failures "GoogleSigninBridge.<method>(...)"
// (bridge/Members.h). Shared promises become JavaScript promises settled on
// the JavaScript thread (bridge/PromiseConvert.h).
// Threads: the operations are called on the JavaScript thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/BridgeObject.h"
#include "bridge/SharedPromise.h"
#include "google-signin-bridge/generated/GetTokensResponse.h"
#include "google-signin-bridge/generated/NullableFields.h"
#include "google-signin-bridge/generated/OneTapAuthorizationResult.h"
#include "google-signin-bridge/generated/OneTapConfigureParams.h"
#include "google-signin-bridge/generated/OneTapResponse.h"
#include "google-signin-bridge/generated/OneTapSuccessData.h"

namespace quorin::googlesignin {

template <class T>
using SharedPromisePtr = std::shared_ptr<bridge::SharedPromise<T>>;

class HybridGoogleSigninBridgeSpec : public virtual bridge::BridgeObject {
 public:
  static constexpr const char* kObjectName = "GoogleSigninBridge";

  HybridGoogleSigninBridgeSpec() : BridgeObject(kObjectName) {}
  ~HybridGoogleSigninBridgeSpec() override = default;

  virtual void configure(const OneTapConfigureParams& params) = 0;
  virtual SharedPromisePtr<void> checkPlayServices(std::optional<bool> showErrorDialog) = 0;
  virtual SharedPromisePtr<OneTapResponse> signIn() = 0;
  virtual SharedPromisePtr<OneTapResponse> createAccount() = 0;
  virtual SharedPromisePtr<OneTapResponse> presentExplicitSignIn() = 0;
  virtual SharedPromisePtr<OneTapAuthorizationResult> requestScopes(const std::vector<std::string>& requestedScopes) = 0;
  virtual Nullable<OneTapSuccessData> getCurrentUser() = 0;
  virtual SharedPromisePtr<GetTokensResponse> getTokens() = 0;
  virtual SharedPromisePtr<void> clearCachedAccessToken(const std::string& cachedToken) = 0;
  virtual SharedPromisePtr<void> signOut() = 0;
  virtual SharedPromisePtr<void> revokeAccess(const std::string& emailOrUniqueId) = 0;

  void registerMethods() override;
};

}  // namespace quorin::googlesignin
