/*
 * Stores the configuration the bundle passes in and gates the sign-in operations on it.
 * `configure` takes the web and iOS client ids from the params or the GoogleService-Info property
 * list. It records the settings under the lock, hands the ids to the shared sign-in client on the
 * main thread, and only then marks the object configured. Guarded methods call
 * `requireConfiguration` on the calling thread, so a missing configuration throws there, before
 * any body is passed to `startOnMainThread`.
 */
#include "google-signin-bridge/HybridGoogleSigninBridge.h"

#include "foundation/MainQueue.h"
#include "google-signin-bridge/GoogleSignInNativeError.h"
#include "google-signin-bridge/ReadGoogleServiceInfoValue.h"
#include "google-signin-bridge/SignInFlows.h"
#include "google-signin-bridge/StartOnMainThread.h"
#include "google-signin-bridge/generated/OneTapRecordAccess.h"
#include "signin/SignInClient.h"

namespace quorin::googlesignin {

namespace {

// A web client id equal to this sentinel is replaced by the WEB_CLIENT_ID entry of the property
// list.
constexpr const char* kAutoDetect = "autoDetect";

// The text of a nullable field; nothing when it is absent or null.
std::optional<std::string> textOf(const std::optional<Variant_NullMarker_String>& field) {
  // An absent field and the null alternative both give nothing; only the string alternative yields
  // text.
  if (!field || !field->isSecond()) return std::nullopt;
  return field->second();
}

}  // namespace

void HybridGoogleSigninBridge::configure(const OneTapConfigureParams& params) {
  std::string webClientId = webClientIdOf(params);
  if (webClientId == kAutoDetect) {
    auto detected = readGoogleServiceInfoValue("WEB_CLIENT_ID");
    // Nothing has been stored yet, so this throw leaves any earlier configuration as it was.
    if (!detected) throw GoogleSignInNativeError::notConfigured();
    webClientId = std::move(*detected);
  }
  {
    std::lock_guard lock(mutex_);
    // This is stored before the client id is checked. A throw below therefore leaves the new web
    // id in place beside the old settings and flag.
    webClientId_ = webClientId;
  }

  std::optional<std::string> clientId = textOf(iosClientIdOf(params));
  if (!clientId) {
    clientId = readGoogleServiceInfoValue("CLIENT_ID");
    if (!clientId) throw GoogleSignInNativeError::notConfigured();
  }
  // An empty id from either source also counts as not configured.
  if (clientId->empty()) throw GoogleSignInNativeError::notConfigured();

  SignInSettings settings;
  settings.offlineAccess = offlineAccessOf(params).value_or(false);
  settings.configuredNonce = textOf(nonceOf(params));
  if (auto scopes = scopesOf(params); scopes && scopes->isSecond()) settings.configuredScopes = scopes->second();
  {
    std::lock_guard lock(mutex_);
    settings_ = std::move(settings);
  }

  const signin::SignInConfiguration configuration{*clientId, webClientId, textOf(hostedDomainOf(params)),
                                                  std::nullopt};
  // Capturing by reference holds because both paths run the block before configure returns.
  auto apply = [&configuration] { signin::SignInClient::sharedInstance().setConfiguration(configuration); };
  // Set on the main thread; once the application has ended there is no main
  // thread to wait for, and the client guards itself.
  if (!foundation::MainQueue::shared().sync(apply)) apply();

  std::lock_guard lock(mutex_);
  // Set last, so a throw anywhere above leaves an unconfigured object unconfigured.
  configured_ = true;
}

SignInSettings HybridGoogleSigninBridge::requireConfiguration() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so a body keeps the settings from the moment it was called.
  if (!configured_ || !webClientId_) throw GoogleSignInNativeError::notConfigured();
  return settings_;
}

// Resolves at once; the argument is unused.
std::shared_ptr<bridge::ObjectPromise<void>> HybridGoogleSigninBridge::checkPlayServices(std::optional<bool>) {
  return bridge::ObjectPromise<void>::makeResolved();
}

std::shared_ptr<bridge::ObjectPromise<OneTapResponse>> HybridGoogleSigninBridge::signIn() {
  // Called only for its throw; signInBody takes no settings.
  requireConfiguration();
  return startOnMainThread(signInBody());
}

std::shared_ptr<bridge::ObjectPromise<OneTapResponse>> HybridGoogleSigninBridge::createAccount() {
  return startOnMainThread(interactiveSignIn(requireConfiguration()));
}

std::shared_ptr<bridge::ObjectPromise<OneTapResponse>> HybridGoogleSigninBridge::presentExplicitSignIn() {
  return startOnMainThread(interactiveSignIn(requireConfiguration()));
}

std::shared_ptr<bridge::ObjectPromise<OneTapAuthorizationResult>> HybridGoogleSigninBridge::requestScopes(
    const std::vector<std::string>& requestedScopes) {
  return startOnMainThread(requestAdditionalScopes(requestedScopes, requireConfiguration()));
}

// Runs synchronously on the calling thread, without the configuration guard, and never includes a
// server auth code.
Variant_NullMarker_OneTapSuccessData HybridGoogleSigninBridge::getCurrentUser() {
  auto user = signin::SignInClient::sharedInstance().currentUser();
  if (!user) return Variant_NullMarker_OneTapSuccessData(bridge::NullMarker());
  return Variant_NullMarker_OneTapSuccessData(makeSuccessData(*user, std::nullopt));
}

std::shared_ptr<bridge::ObjectPromise<GetTokensResponse>> HybridGoogleSigninBridge::getTokens() {
  requireConfiguration();
  return startOnMainThread(getTokensBody());
}

std::shared_ptr<bridge::ObjectPromise<void>> HybridGoogleSigninBridge::clearCachedAccessToken(
    const std::string& cachedToken) {
  requireConfiguration();
  return startOnMainThread(clearCachedAccessTokenBody(cachedToken));
}

std::shared_ptr<bridge::ObjectPromise<void>> HybridGoogleSigninBridge::signOut() {
  // Sign-out and revoke skip the configuration guard.
  return startOnMainThread(signOutBody());
}

std::shared_ptr<bridge::ObjectPromise<void>> HybridGoogleSigninBridge::revokeAccess(
    const std::string& emailOrUniqueId) {
  return startOnMainThread(revokeAccessBody(emailOrUniqueId));
}

}  // namespace quorin::googlesignin
