/*
 * Holds the coroutine bodies behind the bridge's asynchronous methods and the conversions from
 * sign-in library results to bridge records. A body that needs the library wraps the callback API
 * in a `call` that receives a Deliver function. `answerOf` or `directAnswerOf` turns that call
 * into an awaitable Outcome, and `unwrap` then rethrows the stored failure or returns the value.
 * Library errors from sign-in pass through `mapSignInError` first, so cancellation and missing
 * keychain credentials become ordinary responses rather than failures.
 */
#include "google-signin-bridge/SignInFlows.h"

#include <functional>
#include <utility>

#include "appframework/AwaitCompletion.h"
#include "foundation/MainQueue.h"
#include "foundation/ThreadCheck.h"
#include "google-signin-bridge/CanonicalText.h"
#include "google-signin-bridge/MakeNonce.h"
#include "google-signin-bridge/GoogleSignInNativeError.h"
#include "google-signin-bridge/TopViewController.h"
#include "google-signin-bridge/generated/OneTapRecordAccess.h"
#include "signin/SignInClient.h"
#include "signin/SignInError.h"
#include "signin/TokenAuthorizer.h"

namespace quorin::googlesignin {

namespace {

using appframework::Task;
using foundation::NSError;
using signin::SignInClient;

constexpr const char* kNoUserForScopes = "No signed-in Google user. Sign in before requesting additional scopes.";
constexpr const char* kNoUserForTokens = "No signed-in Google user. Sign in before calling getTokens().";
constexpr const char* kNoUserForClearing = "No signed-in Google user. Sign in before clearing a cached access token.";
constexpr const char* kNoUserForRevoking = "No signed-in Google user. Sign in before calling revokeAccess().";
constexpr const char* kNoAccessToken = "No access token returned from Google Sign-In.";
constexpr const char* kNoIdToken = "No ID token returned from Google Sign-In.";
constexpr const char* kTokenMismatch = "The provided access token does not match the current user's access token.";
constexpr const char* kNoTokenSession = "Unable to access the Google Sign-In token session.";
constexpr const char* kRevokeMismatch =
    "emailOrUniqueId does not match the current signed-in user on iOS. Only the active session can be revoked; call "
    "signIn() first or use signOut().";

// What a library answer gave the waiting body: its result or its failure.
template <class T>
struct Outcome {
  // The helpers here set exactly one of the two fields: value on success, failure otherwise.
  // `unwrap` depends on that, since it dereferences value whenever failure is null.
  std::optional<T> value;
  std::exception_ptr failure;
};

// The callable a `call` hands its result to; it carries the Outcome back to the awaiting body.
template <class T>
using Deliver = std::function<void(Outcome<T>)>;

template <class T>
Outcome<T> succeed(T value) {
  return {std::move(value), nullptr};
}
template <class T, class Failure>
Outcome<T> fail(Failure failure) {
  // The failure is kept as an exception_ptr so it is thrown in the awaiting body, not inside the
  // library's callback.
  return {std::nullopt, std::make_exception_ptr(std::move(failure))};
}
template <class T>
T unwrap(Outcome<T> outcome) {
  // A stored failure is rethrown here, on the body's side, after the wait has ended.
  if (outcome.failure) std::rethrow_exception(outcome.failure);
  return std::move(*outcome.value);
}

// Waits for the library's answer to `call`, which is made from a block
// queued on the main queue, so that it starts after the body began to wait.
template <class T>
auto answerOf(std::function<void(Deliver<T>)> call) {
  appframework::CompletionStart<Outcome<T>> queued = [call = std::move(call)](Deliver<T> deliver) {
    // Both call and deliver are copied into the posted block, so the block stays valid after this
    // start function returns.
    foundation::MainQueue::shared().post([call, deliver] { call(deliver); });
  };
  return appframework::awaitCompletion<Outcome<T>>(std::move(queued));
}

// Waits for the library's answer to `call`, made right away.
template <class T>
auto directAnswerOf(std::function<void(Deliver<T>)> call) {
  // No queue hop: the library call is made inside the start itself, on the thread that begins the
  // wait. Only the two token fetches use this.
  return appframework::awaitCompletion<Outcome<T>>(std::move(call));
}

OneTapResponse responseOf(OneTapResponseType type) {
  // Responses other than success carry no success data.
  return makeOneTapResponse(type, std::nullopt);
}

OneTapResponse successResponse(OneTapSuccessData data) {
  return makeOneTapResponse(OneTapResponseType::success, Variant_NullMarker_OneTapSuccessData(std::move(data)));
}

// A library error that no response stands for fails the sign-in with the
// error's own description.
Outcome<OneTapResponse> responseOfError(const NSError& error) {
  // A mapped error can still be a success, when scopes were already granted and a user is signed
  // in.
  if (auto mapped = mapSignInError(error)) return succeed(std::move(*mapped));
  return fail<OneTapResponse>(GoogleSignInNativeError::oneTapStartFailed(error.localizedDescription()));
}

// The configured nonce, or a fresh one when none or an empty one is set.
std::string nonceFor(const SignInSettings& settings) {
  // Example: an unset or empty configuredNonce gives a fresh 64-character digest from makeNonce,
  // while "abc" is passed through unchanged.
  if (settings.configuredNonce && !settings.configuredNonce->empty()) return *settings.configuredNonce;
  return makeNonce();
}

std::optional<Variant_NullMarker_String> textOrNull(const std::optional<std::string>& text) {
  // Absent text maps to the null alternative, so the returned optional is always set.
  if (!text) return Variant_NullMarker_String(bridge::NullMarker());
  return Variant_NullMarker_String(*text);
}

// The library's completion for a scope request: the answer goes through
// `makeAuthorizationResult` to the waiting body.
signin::SignInClient::ResultCompletion authorizationAnswer(Deliver<OneTapAuthorizationResult> deliver) {
  return [deliver](std::shared_ptr<signin::SignInResult> result, std::optional<NSError> error) {
    // makeAuthorizationResult throws for errors other than cancel and already-granted. The catch
    // turns that throw into a failure Outcome, so it reaches the waiting body instead of escaping
    // into the library's callback.
    try {
      deliver(succeed(makeAuthorizationResult(result, error)));
    } catch (...) {
      deliver({std::nullopt, std::current_exception()});
    }
  };
}

}  // namespace

Task<OneTapResponse> signInBody() {
  // An already signed-in user answers at once, with no library round trip and no server auth code.
  if (auto user = SignInClient::sharedInstance().currentUser()) {
    co_return successResponse(makeSuccessData(*user, std::nullopt));
  }
  auto restore = restorePreviousSignIn();
  auto response = co_await std::move(restore);
  co_return response;
}

Task<OneTapResponse> restorePreviousSignIn() {
  std::function<void(Deliver<OneTapResponse>)> call =
      [](Deliver<OneTapResponse> deliver) {
    SignInClient::sharedInstance().restorePreviousSignIn(
        [deliver](std::shared_ptr<signin::SignedInUser> user, std::optional<NSError> error) {
          // An error is checked before the user. When there is neither, the answer is
          // noSavedCredentialFound rather than a failure.
          if (error) return deliver(responseOfError(*error));
          if (user) return deliver(succeed(successResponse(makeSuccessData(*user, std::nullopt))));
          deliver(succeed(responseOf(OneTapResponseType::noSavedCredentialFound)));
        });
  };
  auto outcome = co_await answerOf<OneTapResponse>(std::move(call));
  co_return unwrap(std::move(outcome));
}

Task<OneTapResponse> interactiveSignIn(SignInSettings settings) {
  auto presenter = topViewController();
  // A presenter is required, so without one this fails with noActivity before any library call.
  if (!presenter) throw GoogleSignInNativeError::noActivity();
  std::optional<std::vector<std::string>> additionalScopes;
  // An empty configured scope list is passed as absent rather than as an empty list.
  if (!settings.configuredScopes.empty()) additionalScopes = settings.configuredScopes;
  const std::string nonce = nonceFor(settings);

  std::function<void(Deliver<OneTapResponse>)> call =
      [presenter, additionalScopes, nonce](Deliver<OneTapResponse> deliver) {
    // No login hint is given for a fresh sign-in. The nonce is either the configured one or a new
    // one per call.
    SignInClient::sharedInstance().signIn(
        presenter, std::nullopt, additionalScopes, nonce,
        [deliver](std::shared_ptr<signin::SignInResult> result, std::optional<NSError> error) {
          if (error) return deliver(responseOfError(*error));
          // A result without a user counts as cancelled, not as a failure.
          if (!result || !result->user) return deliver(succeed(responseOf(OneTapResponseType::cancelled)));
          // Of the sign-in responses, only this interactive one forwards the server auth code.
          deliver(succeed(successResponse(makeSuccessData(*result->user, result->serverAuthCode))));
        });
  };
  auto outcome = co_await answerOf<OneTapResponse>(std::move(call));
  co_return unwrap(std::move(outcome));
}

std::optional<OneTapResponse> mapSignInError(const NSError& error) {
  switch (error.code()) {
    // Already-granted scopes count as success only while a user is signed in; otherwise
    // responseOfError turns the error into a start failure.
    case signin::SignInErrorCodeScopesAlreadyGranted:
      if (auto user = SignInClient::sharedInstance().currentUser()) {
        return successResponse(makeSuccessData(*user, std::nullopt));
      }
      return std::nullopt;
    case signin::SignInErrorCodeCanceled:
      return responseOf(OneTapResponseType::cancelled);
    case signin::SignInErrorCodeHasNoAuthInKeychain:
      return responseOf(OneTapResponseType::noSavedCredentialFound);
    default:
      return std::nullopt;
  }
}

OneTapSuccessData makeSuccessData(const signin::SignedInUser& user, const std::optional<std::string>& serverAuthCode) {
  const auto& profile = user.profile();
  auto profileText = [&](auto read) -> std::optional<Variant_NullMarker_String> {
    // A missing profile makes every profile field null. With a profile, email and name are always
    // text, even when empty, while the other three may still be null.
    return textOrNull(profile ? read(*profile) : std::nullopt);
  };
  // A user without an id is sent with an empty string, not null.
  auto oneTapUser = makeOneTapUser(
      user.userID().value_or(""), profileText([](const auto& p) { return std::optional<std::string>(p.email); }),
      profileText([](const auto& p) { return std::optional<std::string>(p.name); }),
      profileText([](const auto& p) { return p.givenName; }), profileText([](const auto& p) { return p.familyName; }),
      profileText([](const auto& p) { return p.imageURL(320); }));
  const auto idToken = user.idToken();
  // Missing granted scopes become an empty list and a missing ID token an empty string, so these
  // two fields are never null.
  return makeOneTapSuccessData(std::move(oneTapUser), user.grantedScopes().value_or(std::vector<std::string>{}),
                               idToken ? idToken->tokenString : std::string(), textOrNull(serverAuthCode));
}

Task<OneTapAuthorizationResult> requestAdditionalScopes(std::vector<std::string> requestedScopes,
                                                        SignInSettings settings) {
  auto presenter = topViewController();
  if (!presenter) throw GoogleSignInNativeError::noActivity();
  auto& client = SignInClient::sharedInstance();
  if (!client.currentUser()) throw GoogleSignInNativeError::oneTapStartFailed(kNoUserForScopes);
  // With offline access, the scopes are requested through a new sign-in. Otherwise the current
  // user adds them.
  if (settings.offlineAccess) {
    auto offline = requestAdditionalScopesWithOfflineAccess(std::move(requestedScopes), presenter, settings);
    auto result = co_await std::move(offline);
    co_return result;
  }
  // The user is read again for this path and captured by the call, which keeps a strong reference
  // until the library answers.
  auto user = client.currentUser();
  if (!user) throw GoogleSignInNativeError::oneTapStartFailed(kNoUserForScopes);
  std::function<void(Deliver<OneTapAuthorizationResult>)> call =
      [user, requestedScopes, presenter](Deliver<OneTapAuthorizationResult> deliver) {
        user->addScopes(requestedScopes, presenter,
                        authorizationAnswer(deliver));
      };
  auto outcome = co_await answerOf<OneTapAuthorizationResult>(std::move(call));
  co_return unwrap(std::move(outcome));
}

Task<OneTapAuthorizationResult> requestAdditionalScopesWithOfflineAccess(
    std::vector<std::string> requestedScopes, std::shared_ptr<ui::UIViewController> presenter, SignInSettings settings) {
  std::optional<std::string> hint;
  // When the current user has a profile, its email is passed as the hint; otherwise no hint is
  // given.
  if (auto user = SignInClient::sharedInstance().currentUser(); user && user->profile()) hint = user->profile()->email;
  const std::string nonce = nonceFor(settings);
  std::function<void(Deliver<OneTapAuthorizationResult>)> call =
      [presenter, hint, requestedScopes, nonce](Deliver<OneTapAuthorizationResult> deliver) {
        SignInClient::sharedInstance().signIn(
            presenter, hint, requestedScopes, nonce,
            authorizationAnswer(deliver));
      };
  auto outcome = co_await answerOf<OneTapAuthorizationResult>(std::move(call));
  co_return unwrap(std::move(outcome));
}

OneTapAuthorizationResult makeAuthorizationResult(const std::shared_ptr<signin::SignInResult>& result,
                                                  const std::optional<NSError>& error) {
  // Gives the access token of the given user, or nothing for a null user.
  auto accessTokenOf = [](const std::shared_ptr<signin::SignedInUser>& user) -> std::optional<std::string> {
    if (!user) return std::nullopt;
    return user->accessToken().tokenString;
  };
  const std::optional<std::string> serverAuthCode = result ? result->serverAuthCode : std::nullopt;
  // Without an error, the result's user supplies the access token and the result supplies any
  // server auth code; either may be null.
  if (!error) {
    return makeOneTapAuthorizationResult(textOrNull(accessTokenOf(result ? result->user : nullptr)),
                                         textOrNull(serverAuthCode));
  }
  switch (error->code()) {
    case signin::SignInErrorCodeCanceled:
      // Cancellation resolves with both fields null instead of failing.
      return makeOneTapAuthorizationResult(textOrNull(std::nullopt), textOrNull(std::nullopt));
    case signin::SignInErrorCodeScopesAlreadyGranted: {
      // Takes the result's user when there is one, otherwise the client's current user; with
      // neither, the token is null.
      auto user = result && result->user ? result->user : SignInClient::sharedInstance().currentUser();
      return makeOneTapAuthorizationResult(textOrNull(accessTokenOf(user)), textOrNull(serverAuthCode));
    }
    default:
      // Any other error throws here; authorizationAnswer catches the throw and delivers it as a
      // failure.
      throw GoogleSignInNativeError::oneTapStartFailed(error->localizedDescription());
  }
}

Task<GetTokensResponse> getTokensBody() {
  auto user = SignInClient::sharedInstance().currentUser();
  if (!user) throw GoogleSignInNativeError::signInRequired(kNoUserForTokens);
  // A user whose authorizer is a TokenAuthorizer gets fresh tokens from its authorization state;
  // any other user falls back to refreshing through the user object.
  if (auto authorizer = std::dynamic_pointer_cast<signin::TokenAuthorizer>(user->fetcherAuthorizer())) {
    auto fresh = fetchTokens(authorizer->authState());
    auto tokens = co_await std::move(fresh);
    co_return tokens;
  }
  auto refreshed = fetchTokensViaRefreshIfNeeded(user);
  auto tokens = co_await std::move(refreshed);
  co_return tokens;
}

Task<GetTokensResponse> fetchTokens(std::shared_ptr<signin::AuthorizationState> state) {
  std::function<void(Deliver<GetTokensResponse>)> call =
      [state](Deliver<GetTokensResponse> deliver) {
    state->performActionWithFreshTokens([deliver](std::optional<std::string> accessToken,
                                                  std::optional<std::string> idToken,
                                                  std::optional<NSError> error) {
      using Failure = GoogleSignInNativeError;
      // Checked in order: the error, then the access token, then the ID token, with an empty token
      // counting as missing. GetTokensResponse takes the ID token first.
      if (error) return deliver(fail<GetTokensResponse>(Failure::oneTapStartFailed(error->localizedDescription())));
      if (!accessToken || accessToken->empty()) {
        return deliver(fail<GetTokensResponse>(Failure::oneTapStartFailed(kNoAccessToken)));
      }
      if (!idToken || idToken->empty()) return deliver(fail<GetTokensResponse>(Failure::oneTapStartFailed(kNoIdToken)));
      deliver(succeed(GetTokensResponse(*idToken, *accessToken)));
    });
  };
  auto outcome = co_await directAnswerOf<GetTokensResponse>(std::move(call));
  co_return unwrap(std::move(outcome));
}

Task<GetTokensResponse> fetchTokensViaRefreshIfNeeded(std::shared_ptr<signin::SignedInUser> user) {
  std::function<void(Deliver<GetTokensResponse>)> call =
      [user](Deliver<GetTokensResponse> deliver) {
    user->refreshTokensIfNeeded([deliver](std::shared_ptr<signin::SignedInUser> refreshed,
                                          std::optional<NSError> error) {
      using Failure = GoogleSignInNativeError;
      if (error) return deliver(fail<GetTokensResponse>(Failure::oneTapStartFailed(error->localizedDescription())));
      const auto idToken = refreshed ? refreshed->idToken() : std::nullopt;
      // A missing or empty ID token after refresh fails with signInRequired, while a missing
      // access token fails as a start failure.
      if (!idToken || idToken->tokenString.empty()) {
        return deliver(fail<GetTokensResponse>(Failure::signInRequired(kNoUserForTokens)));
      }
      // refreshed is non-null here, because a null one leaves idToken empty and returns above.
      const auto accessToken = refreshed->accessToken().tokenString;
      if (accessToken.empty()) return deliver(fail<GetTokensResponse>(Failure::oneTapStartFailed(kNoAccessToken)));
      deliver(succeed(GetTokensResponse(idToken->tokenString, accessToken)));
    });
  };
  auto outcome = co_await directAnswerOf<GetTokensResponse>(std::move(call));
  co_return unwrap(std::move(outcome));
}

Task<void> clearCachedAccessTokenBody(std::string cachedToken) {
  auto user = SignInClient::sharedInstance().currentUser();
  if (!user) throw GoogleSignInNativeError::signInRequired(kNoUserForClearing);
  // An empty argument skips the comparison; any other value must equal the current access token
  // under canonicallyEqual.
  if (!cachedToken.empty() && !canonicallyEqual(cachedToken, user->accessToken().tokenString)) {
    throw GoogleSignInNativeError::oneTapStartFailed(kTokenMismatch);
  }
  auto authorizer = std::dynamic_pointer_cast<signin::TokenAuthorizer>(user->fetcherAuthorizer());
  if (!authorizer) throw GoogleSignInNativeError::oneTapStartFailed(kNoTokenSession);
  // The state is only marked as needing a refresh. No library answer is awaited, so the body
  // finishes at once.
  authorizer->authState()->setNeedsTokenRefresh();
  co_return;
}

Task<void> signOutBody() {
  // Signs out through the shared client, with no completion awaited.
  SignInClient::sharedInstance().signOut();
  co_return;
}

void ensureCurrentUserMatches(const std::string& emailOrUniqueId) {
  // Reads the client's current user and must run on the main thread, where the revoke body runs.
  foundation::assertOnMainThread();
  auto user = SignInClient::sharedInstance().currentUser();
  if (!user) throw GoogleSignInNativeError::signInRequired(kNoUserForRevoking);
  // The user id is tried first, then the profile email; an empty email is never compared.
  if (canonicallyEqual(emailOrUniqueId, user->userID().value_or(""))) return;
  const auto& profile = user->profile();
  if (profile && !profile->email.empty() && canonicallyEqual(emailOrUniqueId, profile->email)) return;
  throw GoogleSignInNativeError::oneTapStartFailed(kRevokeMismatch);
}

Task<void> revokeAccessBody(std::string emailOrUniqueId) {
  ensureCurrentUserMatches(emailOrUniqueId);
  std::function<void(std::function<void(std::optional<NSError>)>)> disconnect = [](auto deliver) {
    // The disconnect is posted, as in answerOf, but its answer is the raw optional error rather
    // than an Outcome.
    foundation::MainQueue::shared().post([deliver] { SignInClient::sharedInstance().disconnect(deliver); });
  };
  const auto error = co_await appframework::awaitCompletion<std::optional<NSError>>(std::move(disconnect));
  // The library's own error, not wrapped.
  if (error) throw *error;
}

}  // namespace quorin::googlesignin
