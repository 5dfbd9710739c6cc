#pragma once

// A user signed in with the library: id, profile, granted scopes, tokens and
// the authorizer that signs requests for them.
//
// Contract:
// - The id, the profile and the authorizer never change; the granted scopes
//   grow when scopes are added; the tokens are those of the user's
//   `AuthorizationState` and change when it refreshes them.
// - `accessToken` is always present (its text is empty when the service
//   gave none); `idToken` may be missing.
// - `addScopes` and `refreshTokensIfNeeded` answer once, on the service
//   thread (see `SignInClient` for what the service answers).
// Threads: any.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/NSError.h"
#include "signin/AuthorizationState.h"
#include "signin/FetcherAuthorizer.h"
#include "signin/ServiceData.h"
#include "signin/SignInProfile.h"
#include "signin/SignInResult.h"
#include "signin/SignInToken.h"

namespace ui {
class UIViewController;
}

namespace signin {

class SignedInUser : public std::enable_shared_from_this<SignedInUser> {
 public:
  using ResultCompletion = std::function<void(std::shared_ptr<SignInResult>, std::optional<foundation::NSError>)>;
  using UserCompletion = std::function<void(std::shared_ptr<SignedInUser>, std::optional<foundation::NSError>)>;

  explicit SignedInUser(const UserData& data);

  const std::optional<std::string>& userID() const { return userID_; }
  const std::optional<SignInProfile>& profile() const { return profile_; }
  std::optional<std::vector<std::string>> grantedScopes() const;
  SignInToken accessToken() const;
  std::optional<SignInToken> idToken() const;
  const std::shared_ptr<FetcherAuthorizer>& fetcherAuthorizer() const { return fetcherAuthorizer_; }

  // Asks the person to grant `scopes` over `presenter`.
  void addScopes(const std::vector<std::string>& scopes, const std::shared_ptr<ui::UIViewController>& presenter,
                 ResultCompletion completion);
  // Answers this user once its tokens are fresh, refreshing them when due.
  void refreshTokensIfNeeded(UserCompletion completion);

  // Records scopes the person granted (the library's own bookkeeping).
  void grantScopes(const std::vector<std::string>& scopes);

 private:
  std::optional<std::string> userID_;
  std::optional<SignInProfile> profile_;
  std::shared_ptr<AuthorizationState> authState_;
  std::shared_ptr<FetcherAuthorizer> fetcherAuthorizer_;
  mutable std::mutex scopesMutex_;
  std::optional<std::vector<std::string>> grantedScopes_;
};

}  // namespace signin
