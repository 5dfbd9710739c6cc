/*
 * Declares the requestScopes record and its conversion, which has only a toJS side, so the record
 * travels only from native code to JavaScript.
 */
#pragma once

// The answer of `requestScopes`: the access token and the server auth code.

#include <string>

#include "bridge/Convert.h"
#include "google-signin-bridge/generated/NullableFields.h"

namespace quorin::googlesignin {

struct OneTapAuthorizationResult {
  OneTapAuthorizationResult(OptionalNullable<std::string> accessToken_, OptionalNullable<std::string> serverAuthCode_)
      : accessToken(std::move(accessToken_)), serverAuthCode(std::move(serverAuthCode_)) {}

  // Each field is absent, null or a text, and the three states stay distinct.
  OptionalNullable<std::string> accessToken;
  OptionalNullable<std::string> serverAuthCode;
};

}  // namespace quorin::googlesignin

template <>
struct bridge::Convert<quorin::googlesignin::OneTapAuthorizationResult> {
  static JSValueRef toJS(JSContextRef ctx, const quorin::googlesignin::OneTapAuthorizationResult& result);
};
