#pragma once

// The OAuth state of a signed-in user: its access and ID tokens and whether
// they must be refreshed before their next use.
//
// Contract:
// - A refresh is due after `setNeedsTokenRefresh` or while the access token
//   is expired. A refresh takes the service's next token answer (tokens
//   replaced, or an error); when the service lists none, the tokens stay as
//   they are. Either way the refresh is no longer due afterwards, unless it
//   failed.
// - `performActionWithFreshTokens` answers once, on the service thread, with
//   the tokens (refreshed first when due) or the refresh's error.
// - Tokens are never written to any log.
// Threads: any; the state guards itself.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/NSError.h"
#include "signin/ServiceData.h"

namespace signin {

class AuthorizationState : public std::enable_shared_from_this<AuthorizationState> {
 public:
  // Access token, ID token and the error, each optional.
  using FreshTokensAction =
      std::function<void(std::optional<std::string>, std::optional<std::string>, std::optional<foundation::NSError>)>;
  // The outcome of a refresh: an error, or whether the service answered
  // with a user at all.
  struct RefreshOutcome {
    std::optional<foundation::NSError> error;
    bool withUser = true;
  };

  AuthorizationState(std::optional<std::string> accessToken, std::optional<std::string> idToken, bool expired,
                     std::vector<TokenAnswer> refreshAnswers);

  void performActionWithFreshTokens(FreshTokensAction action);
  void setNeedsTokenRefresh();

  std::optional<std::string> accessToken() const;
  std::optional<std::string> idToken() const;

  // Refreshes when due, on the calling thread (the service thread).
  RefreshOutcome refreshIfDue();

 private:
  mutable std::mutex mutex_;
  std::optional<std::string> accessToken_;
  std::optional<std::string> idToken_;
  bool refreshDue_;
  AnswerSequence<TokenAnswer> refreshAnswers_;
};

}  // namespace signin
