/*
 * Serves as a test double for the sign-in bridge: most methods append a readable line to `calls`
 * and hand back a promise the test holds and settles itself (`signInAnswer`, `tokensAnswer`,
 * `voidAnswer`), while `checkPlayServices` and `requestScopes` answer already resolved promises.
 * `configure` has to succeed before `signIn` works, and `expose` publishes the wrapped object to
 * script.
 */
#include "TestSigninObject.h"

#include <future>

#include "bridge/NativeState.h"
#include "google-signin-bridge/GoogleSignInNativeError.h"
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpecWrapper.h"
#include "google-signin-bridge/generated/OneTapRecordAccess.h"
#include "js/Values.h"

namespace quorin::googlesignin {

void TestSigninObject::configure(const OneTapConfigureParams& params) {
  calls.push_back("configure");
  // The throw comes before the assignments, so a refused configure is still recorded in `calls`
  // but leaves `lastParams` and `configured` as they were.
  if (webClientIdOf(params) == "refuse") throw GoogleSignInNativeError::notConfigured();
  lastParams = params;
  configured = true;
}

ObjectPromisePtr<void> TestSigninObject::checkPlayServices(std::optional<bool> showErrorDialog) {
  // An unset optional is recorded as its own case, for example `checkPlayServices absent`, apart
  // from `true` and `false`.
  calls.push_back(std::string("checkPlayServices ") + (showErrorDialog ? (*showErrorDialog ? "true" : "false") : "absent"));
  return bridge::ObjectPromise<void>::makeResolved();
}

ObjectPromisePtr<OneTapResponse> TestSigninObject::signIn() {
  // `createAccount` and `presentExplicitSignIn` forward here, so all three share this check and
  // the one `signInAnswer` promise, and none of them appends to `calls`.
  if (!configured) throw GoogleSignInNativeError::notConfigured();
  return signInAnswer;
}

ObjectPromisePtr<OneTapAuthorizationResult> TestSigninObject::requestScopes(const std::vector<std::string>& scopes) {
  std::string call = "requestScopes";
  // Each scope is appended after a space, so {"email", "profile"} is recorded as "requestScopes
  // email profile".
  for (const auto& scope : scopes) call += " " + scope;
  calls.push_back(call);
  return bridge::ObjectPromise<OneTapAuthorizationResult>::makeResolved(makeOneTapAuthorizationResult(
      Variant_NullMarker_String(std::string("token")), Variant_NullMarker_String(NullMarker())));
}

ObjectPromisePtr<GetTokensResponse> TestSigninObject::getTokens() {
  return tokensAnswer;
}

ObjectPromisePtr<void> TestSigninObject::clearCachedAccessToken(const std::string& cachedToken) {
  calls.push_back("clearCachedAccessToken " + cachedToken);
  // Answers the same `voidAnswer` that `revokeAccess` and `signOut` return, so settling it once
  // settles all of them.
  return voidAnswer;
}

ObjectPromisePtr<void> TestSigninObject::revokeAccess(const std::string& emailOrUniqueId) {
  calls.push_back("revokeAccess " + emailOrUniqueId);
  return voidAnswer;
}

std::shared_ptr<HybridGoogleSigninBridgeSpec> makeInterfaceObject(const std::shared_ptr<TestSigninObject>& object) {
  return object->getWrapper()->getInterfaceObject();
}

void expose(js::Runtime& runtime, const std::string& name, const std::shared_ptr<TestSigninObject>& object) {
  std::promise<void> done;
  runtime.post([&](JSContextRef ctx) {
    js::setProperty(ctx, JSContextGetGlobalObject(ctx), name, bridge::wrap(ctx, makeInterfaceObject(object)));
    done.set_value();
  });
  // Blocks until the runtime thread has set the global, so script that uses `name` can run as soon
  // as this returns.
  done.get_future().wait();
}

OneTapUser sampleUser() {
  return makeOneTapUser("1234", Variant_NullMarker_String(std::string("ada@example.com")),
                        Variant_NullMarker_String(std::string("Ada Lovelace")), Variant_NullMarker_String(NullMarker()),
                        std::nullopt, Variant_NullMarker_String(std::string("https://photos.example/ada")));
}

OneTapSuccessData sampleSuccessData() {
  return makeOneTapSuccessData(sampleUser(), {"email", "profile"}, "id-token", Variant_NullMarker_String(NullMarker()));
}

}  // namespace quorin::googlesignin
