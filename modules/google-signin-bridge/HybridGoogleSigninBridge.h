#pragma once

// The sign-in module object that the bundle obtains as "GoogleSigninBridge":
// it keeps the configuration the bundle passes to `configure`, hands the
// client ids to the sign-in library's shared client, and runs the sign-in
// flows, scope and token requests, sign-out and revoke.
//
// Contract:
// - The object starts unconfigured; the guarded methods (`signIn`,
//   `createAccount`, `presentExplicitSignIn`, `requestScopes`, `getTokens`,
//   `clearCachedAccessToken`) throw `notConfigured` at the call until one of
//   its own `configure` calls got through.
// - Asynchronous methods answer a promise at once; their bodies run on the
//   main thread and wait for the sign-in library without blocking it. Each
//   body works with a copy of the settings taken when the method was called,
//   so a later `configure` never changes a running body.
// - Failures are `GoogleSignInNativeError`s, except a failed disconnect in
//   `revokeAccess`, which hands the library's own error on.
// Threads: the methods run on the calling thread (the JavaScript thread);
// `configure` hands the library configuration to the main thread and waits.
// The settings are guarded by a lock held only while they are read or
// written.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "google-signin-bridge/SignInSettings.h"
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpec_base.h"
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpec_protocol.h"

namespace quorin::googlesignin {

class HybridGoogleSigninBridge : public HybridGoogleSigninBridgeSpec_base,
                                 public HybridGoogleSigninBridgeSpec_protocol {
 public:
  void configure(const OneTapConfigureParams& params) override;
  std::shared_ptr<bridge::ObjectPromise<void>> checkPlayServices(std::optional<bool> showErrorDialog) override;
  std::shared_ptr<bridge::ObjectPromise<OneTapResponse>> signIn() override;
  std::shared_ptr<bridge::ObjectPromise<OneTapResponse>> createAccount() override;
  std::shared_ptr<bridge::ObjectPromise<OneTapResponse>> presentExplicitSignIn() override;
  std::shared_ptr<bridge::ObjectPromise<OneTapAuthorizationResult>> requestScopes(
      const std::vector<std::string>& requestedScopes) override;
  Variant_NullMarker_OneTapSuccessData getCurrentUser() override;
  std::shared_ptr<bridge::ObjectPromise<GetTokensResponse>> getTokens() override;
  std::shared_ptr<bridge::ObjectPromise<void>> clearCachedAccessToken(const std::string& cachedToken) override;
  std::shared_ptr<bridge::ObjectPromise<void>> signOut() override;
  std::shared_ptr<bridge::ObjectPromise<void>> revokeAccess(const std::string& emailOrUniqueId) override;

 private:
  // The configuration guard: the settings for a body, or `notConfigured`.
  SignInSettings requireConfiguration() const;

  mutable std::mutex mutex_;
  bool configured_ = false;
  std::optional<std::string> webClientId_;
  SignInSettings settings_;
};

}  // namespace quorin::googlesignin
