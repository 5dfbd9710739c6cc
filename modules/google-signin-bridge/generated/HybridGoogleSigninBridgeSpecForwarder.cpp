/*
 * Turns the wrapper's CallResult answers back into the plain returns and exceptions the interface
 * expects. Each sign-in method calls the wrapper method of the same name. It returns that method's
 * value, or rethrows the failure the wrapper stored. Promise methods hand back the wrapper's
 * shared promise, so a later failure arrives as a rejection rather than a throw. The memory
 * figure, equality, disposal and text form pass straight through to the wrapper.
 */
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpecForwarder.h"

namespace quorin::googlesignin {

namespace {

// The result's value, or its failure rethrown.
template <class T>
T valueOrThrow(CallResult<T> result) {
  // The exception_ptr is the one the wrapper stored, so the caller sees the standard failure
  // rather than the object's own exception type.
  if (result.hasError()) std::rethrow_exception(result.error());
  // The result is taken by value, so its payload can be moved out instead of copied.
  return std::move(result.value());
}

void throwIfFailed(const CallResult<void>& result) {
  if (result.hasError()) std::rethrow_exception(result.error());
}

}  // namespace

void HybridGoogleSigninBridgeSpecForwarder::configure(const OneTapConfigureParams& params) {
  throwIfFailed(objectWrapper->configure(params));
}

SharedPromisePtr<void> HybridGoogleSigninBridgeSpecForwarder::checkPlayServices(std::optional<bool> showErrorDialog) {
  return valueOrThrow(objectWrapper->checkPlayServices(showErrorDialog));
}

SharedPromisePtr<OneTapResponse> HybridGoogleSigninBridgeSpecForwarder::signIn() {
  return valueOrThrow(objectWrapper->signIn());
}

SharedPromisePtr<OneTapResponse> HybridGoogleSigninBridgeSpecForwarder::createAccount() {
  return valueOrThrow(objectWrapper->createAccount());
}

SharedPromisePtr<OneTapResponse> HybridGoogleSigninBridgeSpecForwarder::presentExplicitSignIn() {
  return valueOrThrow(objectWrapper->presentExplicitSignIn());
}

SharedPromisePtr<OneTapAuthorizationResult> HybridGoogleSigninBridgeSpecForwarder::requestScopes(
    const std::vector<std::string>& requestedScopes) {
  return valueOrThrow(objectWrapper->requestScopes(requestedScopes));
}

Nullable<OneTapSuccessData> HybridGoogleSigninBridgeSpecForwarder::getCurrentUser() {
  // Unlike the other sign-in calls this one is synchronous: the Nullable is read now, not
  // delivered through a promise.
  return valueOrThrow(objectWrapper->getCurrentUser());
}

SharedPromisePtr<GetTokensResponse> HybridGoogleSigninBridgeSpecForwarder::getTokens() {
  return valueOrThrow(objectWrapper->getTokens());
}

SharedPromisePtr<void> HybridGoogleSigninBridgeSpecForwarder::clearCachedAccessToken(const std::string& cachedToken) {
  return valueOrThrow(objectWrapper->clearCachedAccessToken(cachedToken));
}

SharedPromisePtr<void> HybridGoogleSigninBridgeSpecForwarder::signOut() {
  return valueOrThrow(objectWrapper->signOut());
}

SharedPromisePtr<void> HybridGoogleSigninBridgeSpecForwarder::revokeAccess(const std::string& emailOrUniqueId) {
  return valueOrThrow(objectWrapper->revokeAccess(emailOrUniqueId));
}

size_t HybridGoogleSigninBridgeSpecForwarder::externalMemorySize() const {
  return objectWrapper->externalMemorySize();
}

bool HybridGoogleSigninBridgeSpecForwarder::equals(const std::shared_ptr<bridge::BridgeObject>& other) const {
  auto forwarder = std::dynamic_pointer_cast<HybridGoogleSigninBridgeSpecForwarder>(other);
  // The cast yields null for a null pointer or for any other kind of bridge object, so the answer
  // is false before the wrapper is consulted.
  return forwarder && objectWrapper->equals(forwarder->objectWrapper);
}

void HybridGoogleSigninBridgeSpecForwarder::dispose() {
  objectWrapper->dispose();
}

std::string HybridGoogleSigninBridgeSpecForwarder::toString() const {
  return objectWrapper->toString();
}

}  // namespace quorin::googlesignin
