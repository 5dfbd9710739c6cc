#pragma once

// The OAuth authorizer of a user: signs requests with the tokens of its
// `AuthorizationState`.
// Threads: any.

#include <memory>

#include "signin/AuthorizationState.h"
#include "signin/FetcherAuthorizer.h"

namespace signin {

class TokenAuthorizer : public FetcherAuthorizer {
 public:
  explicit TokenAuthorizer(std::shared_ptr<AuthorizationState> authState) : authState_(std::move(authState)) {}

  const std::shared_ptr<AuthorizationState>& authState() const { return authState_; }

 private:
  std::shared_ptr<AuthorizationState> authState_;
};

}  // namespace signin
