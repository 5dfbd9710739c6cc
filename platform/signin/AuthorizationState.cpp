/*
 * Keeps a user's tokens under a mutex and refreshes them from a scripted sequence of token
 * answers. performActionWithFreshTokens posts to the service queue, where refreshIfDue takes the
 * next answer when a refresh is due, and the action then receives either that error or the current
 * tokens.
 */
#include "signin/AuthorizationState.h"

#include "signin/ServiceQueue.h"

namespace signin {

AuthorizationState::AuthorizationState(std::optional<std::string> accessToken, std::optional<std::string> idToken,
                                       bool expired, std::vector<TokenAnswer> refreshAnswers)
    : accessToken_(std::move(accessToken)),
      idToken_(std::move(idToken)),
      refreshDue_(expired),
      refreshAnswers_(std::move(refreshAnswers)) {}

void AuthorizationState::performActionWithFreshTokens(FreshTokensAction action) {
  // The posted task holds a shared reference, so the state lives until the action has run.
  ServiceQueue::post([self = shared_from_this(), action = std::move(action)] {
    const auto outcome = self->refreshIfDue();
    if (outcome.error) {
      action(std::nullopt, std::nullopt, outcome.error);
      return;
    }
    // Tokens are read again under the lock after the refresh, so the action sees replaced values.
    action(self->accessToken(), self->idToken(), std::nullopt);
  });
}

void AuthorizationState::setNeedsTokenRefresh() {
  std::lock_guard lock(mutex_);
  refreshDue_ = true;
}

std::optional<std::string> AuthorizationState::accessToken() const {
  std::lock_guard lock(mutex_);
  return accessToken_;
}

std::optional<std::string> AuthorizationState::idToken() const {
  std::lock_guard lock(mutex_);
  return idToken_;
}

AuthorizationState::RefreshOutcome AuthorizationState::refreshIfDue() {
  std::lock_guard lock(mutex_);
  if (!refreshDue_) return {};
  const auto answer = refreshAnswers_.take();
  if (!answer) {
    refreshDue_ = false;
    return {};
  }
  // A failed refresh stays due, so the next use takes the following answer.
  if (answer->error) return {answer->error, true};
  if (answer->accessToken) accessToken_ = *answer->accessToken;
  if (answer->idToken) idToken_ = *answer->idToken;
  refreshDue_ = false;
  return {std::nullopt, !answer->withoutUser};
}

}  // namespace signin
