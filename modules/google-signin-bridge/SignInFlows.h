#pragma once

// The asynchronous steps of the sign-in module object. Each is a body or a
// part of one: it runs on the main thread and waits for the sign-in
// library's answer, which its completion callback turns into the result or
// the failure.
// Threads: main thread, except where a function says otherwise.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/MainThreadTask.h"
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
foundation::MainThreadTask<OneTapResponse> signInBody();
foundation::MainThreadTask<OneTapResponse> restorePreviousSignIn();
foundation::MainThreadTask<OneTapResponse> interactiveSignIn(SignInSettings settings);

// Scopes, tokens, sign-out and revoke.
foundation::MainThreadTask<OneTapAuthorizationResult> requestAdditionalScopes(std::vector<std::string> requestedScopes,
                                                                              SignInSettings settings);
foundation::MainThreadTask<OneTapAuthorizationResult> requestAdditionalScopesWithOfflineAccess(
    std::vector<std::string> requestedScopes, std::shared_ptr<ui::UIViewController> presenter, SignInSettings settings);
foundation::MainThreadTask<GetTokensResponse> getTokensBody();
foundation::MainThreadTask<GetTokensResponse> fetchTokens(std::shared_ptr<signin::AuthorizationState> state);
foundation::MainThreadTask<GetTokensResponse> fetchTokensViaRefreshIfNeeded(std::shared_ptr<signin::SignedInUser> user);
foundation::MainThreadTask<void> clearCachedAccessTokenBody(std::string cachedToken);
foundation::MainThreadTask<void> signOutBody();
foundation::MainThreadTask<void> revokeAccessBody(std::string emailOrUniqueId);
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
