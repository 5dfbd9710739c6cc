/*
 * Holds one account's data. The constructor builds a shared AuthorizationState from the tokens and
 * refresh answers, and for token users gives that same state object to the authorizer. Scope
 * grants are guarded by their own mutex, while token reads go through the state. addScopes and
 * refreshTokensIfNeeded call shared_from_this, so the user must already be owned by a shared_ptr;
 * otherwise std::bad_weak_ptr is thrown.
 */
#include "signin/SignedInUser.h"

#include <algorithm>

#include "signin/ServiceQueue.h"
#include "signin/SignInClient.h"
#include "signin/TokenAuthorizer.h"

namespace signin {

namespace {
// An authorizer that is not an OAuth token authorizer (an API-key or
// session authorizer, for instance).
class SessionAuthorizer : public FetcherAuthorizer {};
}  // namespace

SignedInUser::SignedInUser(const UserData& data)
    : userID_(data.userID),
      profile_(data.profile),
      authState_(std::make_shared<AuthorizationState>(data.accessToken, data.idToken, data.accessTokenExpired,
                                                      data.tokenRefresh)),
      grantedScopes_(data.grantedScopes) {
  // With tokenAuthorizer false the user gets a SessionAuthorizer, which holds none of the token
  // state.
  if (data.tokenAuthorizer) {
    fetcherAuthorizer_ = std::make_shared<TokenAuthorizer>(authState_);
  } else {
    fetcherAuthorizer_ = std::make_shared<SessionAuthorizer>();
  }
}

std::optional<std::vector<std::string>> SignedInUser::grantedScopes() const {
  std::lock_guard lock(scopesMutex_);
  return grantedScopes_;
}

SignInToken SignedInUser::accessToken() const {
  // A missing access token becomes a token with an empty string rather than no token.
  return SignInToken{authState_->accessToken().value_or("")};
}

std::optional<SignInToken> SignedInUser::idToken() const {
  auto token = authState_->idToken();
  if (!token) return std::nullopt;
  return SignInToken{*token};
}

void SignedInUser::addScopes(const std::vector<std::string>& scopes,
                             const std::shared_ptr<ui::UIViewController>& presenter, ResultCompletion completion) {
  SignInClient::sharedInstance().addScopes(shared_from_this(), scopes, presenter, std::move(completion));
}

void SignedInUser::refreshTokensIfNeeded(UserCompletion completion) {
  // Capturing self keeps the user alive until the queued refresh has run.
  ServiceQueue::post([self = shared_from_this(), completion = std::move(completion)] {
    const auto outcome = self->authState_->refreshIfDue();
    if (outcome.error) {
      completion(nullptr, outcome.error);
    } else {
      completion(outcome.withUser ? self : nullptr, std::nullopt);
    }
  });
}

void SignedInUser::grantScopes(const std::vector<std::string>& scopes) {
  std::lock_guard lock(scopesMutex_);
  // The first grant to a user with no scope list creates one; repeats are skipped, including
  // repeats within scopes, so {a} plus {a,b,b} gives {a,b}.
  if (!grantedScopes_) grantedScopes_.emplace();
  for (const auto& scope : scopes) {
    if (std::find(grantedScopes_->begin(), grantedScopes_->end(), scope) == grantedScopes_->end()) {
      grantedScopes_->push_back(scope);
    }
  }
}

}  // namespace signin
