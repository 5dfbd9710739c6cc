#pragma once

// The asynchronous steps of the sign-in module object. Each is a body or a
// part of one: a task on the main queue's executor that waits for the
// sign-in library's answer, which its completion callback turns into the
// result or the failure.
// Threads: main thread, except where a function says otherwise.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appframework/Task.h"
#include "foundation/NSError.h"
#include "google-signin-bridge/SignInSettings.h"
#include "google-signin-bridge/generated/GetTokensResponse.h"
#include "google-signin-bridge/generated/OneTapAuthorizationResult.h"
#include "google-signin-bridge/generated/OneTapResponse.h"
#include "google-signin-bridge/generated/OneTapSuccessData.h"
#include "signin/AuthorizationState.h"
#include "signin/SignInResult.h"
#include "signin/SignedInUser.h"
#include "ui/UIViewController.h"

namespace quorin::googlesignin {

// Sign-in flows.
appframework::Task<OneTapResponse> signInBody();
appframework::Task<OneTapResponse> restorePreviousSignIn();
appframework::Task<OneTapResponse> interactiveSignIn(SignInSettings settings);

// Scopes, tokens, sign-out and revoke.
appframework::Task<OneTapAuthorizationResult> requestAdditionalScopes(std::vector<std::string> requestedScopes,
                                                                      SignInSettings settings);
appframework::Task<OneTapAuthorizationResult> requestAdditionalScopesWithOfflineAccess(
    std::vector<std::string> requestedScopes, std::shared_ptr<ui::UIViewController> presenter, SignInSettings settings);
appframework::Task<GetTokensResponse> getTokensBody();
appframework::Task<GetTokensResponse> fetchTokens(std::shared_ptr<signin::AuthorizationState> state);
appframework::Task<GetTokensResponse> fetchTokensViaRefreshIfNeeded(std::shared_ptr<signin::SignedInUser> user);
appframework::Task<void> clearCachedAccessTokenBody(std::string cachedToken);
appframework::Task<void> signOutBody();
appframework::Task<void> revokeAccessBody(std::string emailOrUniqueId);
// Throws unless `emailOrUniqueId` names the current user.
void ensureCurrentUserMatches(const std::string& emailOrUniqueId);

// The response a library error maps to, or nothing when it is not mapped.
// Any thread.
std::optional<OneTapResponse> mapSignInError(const foundation::NSError& error);
// The record of a signed-in user. Any thread.
OneTapSuccessData makeSuccessData(const signin::SignedInUser& user, const std::optional<std::string>& serverAuthCode);
// The result of a scope request from the library's answer; throws the
// failure. Any thread.
OneTapAuthorizationResult makeAuthorizationResult(const std::shared_ptr<signin::SignInResult>& result,
                                                  const std::optional<foundation::NSError>& error);

}  // namespace quorin::googlesignin
