/*
 * Adapts the module object to the interface. Each method runs the object's call inside forward, so
 * anything it throws becomes a failing CallResult. Each ObjectPromise answer is mirrored into a
 * new shared promise by sharedPromiseOf. Text arguments are repaired on the way in, and
 * getCurrentUser's union is converted to the interface's Nullable on the way out. The wrapper
 * holds the object strongly and its forwarder weakly, while the forwarder holds the wrapper
 * strongly, so the chain has no cycle.
 */
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpecWrapper.h"

#include "bridge/StandardFailure.h"
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpecForwarder.h"
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpec_base.h"
#include "google-signin-bridge/generated/OneTapRecordAccess.h"

namespace quorin::googlesignin {

namespace {

// Calls the object; a failure becomes a failing result with the standard
// failure of its printed form.
template <class Call>
auto forward(Call call) -> CallResult<decltype(call())> {
  using Result = CallResult<decltype(call())>;
  // The catch-all also covers thrown values that do not derive from std::exception.
  try {
    // A void call has no value to wrap, so it needs its own success form.
    if constexpr (std::is_void_v<decltype(call())>) {
      call();
      return Result::success();
    } else {
      return Result::success(call());
    }
  } catch (...) {
    return Result::failure(bridge::toStandardFailure(std::current_exception()));
  }
}

// A shared promise that the object's promise settles. Each listener holds the
// shared promise; the object's promise drops them once it has settled.
template <class T>
SharedPromisePtr<T> sharedPromiseOf(const ObjectPromisePtr<T>& objectPromise) {
  auto shared = bridge::SharedPromise<T>::create();
  if constexpr (std::is_void_v<T>) {
    // Each listener captures the shared promise by value, which keeps it alive until the object's
    // promise settles, even if every other holder drops it.
    objectPromise->onResult([shared] { shared->resolve(); });
  } else {
    objectPromise->onResult([shared](const T& value) { shared->resolve(value); });
  }
  objectPromise->onFailure(
      [shared](const std::exception_ptr& failure) { shared->reject(bridge::toStandardFailure(failure)); });
  return shared;
}

template <class Call>
auto forwardPromise(Call call) {
  // The object's call and the promise bridging both run inside forward. A throw from either
  // becomes a failing result, and no promise is returned then. Capturing by reference works
  // because forward runs the call before it returns.
  return forward([&] { return sharedPromiseOf(call()); });
}

}  // namespace

std::shared_ptr<HybridGoogleSigninBridgeSpec> HybridGoogleSigninBridgeSpecWrapper::getInterfaceObject() {
  // While an earlier forwarder is alive it is returned again, so repeated calls yield the same
  // interface object.
  if (auto live = __interfacePart.lock()) return live;
  // shared_from_this requires this wrapper to be owned by a std::shared_ptr; otherwise it throws
  // std::bad_weak_ptr.
  auto forwarder = std::make_shared<HybridGoogleSigninBridgeSpecForwarder>(shared_from_this());
  __interfacePart = forwarder;
  return forwarder;
}

size_t HybridGoogleSigninBridgeSpecWrapper::externalMemorySize() const {
  // A module object that does not derive from the base counts 0 for its block; for example, a
  // block of 64 bytes and an extra figure of 200 give 264.
  const auto* base = dynamic_cast<const HybridGoogleSigninBridgeSpec_base*>(__implementation.get());
  return (base ? base->blockSize() : 0) + __implementation->extraMemorySize();
}

bool HybridGoogleSigninBridgeSpecWrapper::equals(const std::shared_ptr<HybridGoogleSigninBridgeSpecWrapper>& other) const {
  // Compares the wrapped objects, not the wrappers: two wrappers of one object are equal, and a
  // null other is not.
  return other && other->__implementation == __implementation;
}

void HybridGoogleSigninBridgeSpecWrapper::dispose() {
  __implementation->dispose();
}

std::string HybridGoogleSigninBridgeSpecWrapper::toString() const {
  return __implementation->toString();
}

CallResult<void> HybridGoogleSigninBridgeSpecWrapper::configure(const OneTapConfigureParams& params) {
  return forward([&] { __implementation->configure(params); });
}

CallResult<SharedPromisePtr<void>> HybridGoogleSigninBridgeSpecWrapper::checkPlayServices(
    std::optional<bool> showErrorDialog) {
  return forwardPromise([&] { return __implementation->checkPlayServices(showErrorDialog); });
}

CallResult<SharedPromisePtr<OneTapResponse>> HybridGoogleSigninBridgeSpecWrapper::signIn() {
  return forwardPromise([&] { return __implementation->signIn(); });
}

CallResult<SharedPromisePtr<OneTapResponse>> HybridGoogleSigninBridgeSpecWrapper::createAccount() {
  return forwardPromise([&] { return __implementation->createAccount(); });
}

CallResult<SharedPromisePtr<OneTapResponse>> HybridGoogleSigninBridgeSpecWrapper::presentExplicitSignIn() {
  return forwardPromise([&] { return __implementation->presentExplicitSignIn(); });
}

CallResult<SharedPromisePtr<OneTapAuthorizationResult>> HybridGoogleSigninBridgeSpecWrapper::requestScopes(
    const std::vector<std::string>& requestedScopes) {
  return forwardPromise([&] { return __implementation->requestScopes(objectSideTexts(requestedScopes)); });
}

CallResult<Nullable<OneTapSuccessData>> HybridGoogleSigninBridgeSpecWrapper::getCurrentUser() {
  return forward([&] { return interfaceSide(__implementation->getCurrentUser()); });
}

CallResult<SharedPromisePtr<GetTokensResponse>> HybridGoogleSigninBridgeSpecWrapper::getTokens() {
  return forwardPromise([&] { return __implementation->getTokens(); });
}

CallResult<SharedPromisePtr<void>> HybridGoogleSigninBridgeSpecWrapper::clearCachedAccessToken(
    const std::string& cachedToken) {
  return forwardPromise([&] { return __implementation->clearCachedAccessToken(objectSideText(cachedToken)); });
}

CallResult<SharedPromisePtr<void>> HybridGoogleSigninBridgeSpecWrapper::signOut() {
  return forwardPromise([&] { return __implementation->signOut(); });
}

CallResult<SharedPromisePtr<void>> HybridGoogleSigninBridgeSpecWrapper::revokeAccess(
    const std::string& emailOrUniqueId) {
  return forwardPromise([&] { return __implementation->revokeAccess(objectSideText(emailOrUniqueId)); });
}

}  // namespace quorin::googlesignin
