#pragma once

// The answer of `requestScopes`: the access token and the server auth code.

#include <string>

#include "bridge/Convert.h"
#include "google-signin-bridge/generated/NullableFields.h"

namespace quorin {

struct OneTapAuthorizationResult {
  OneTapAuthorizationResult(OptionalNullable<std::string> accessToken_, OptionalNullable<std::string> serverAuthCode_)
      : accessToken(std::move(accessToken_)), serverAuthCode(std::move(serverAuthCode_)) {}

  OptionalNullable<std::string> accessToken;
  OptionalNullable<std::string> serverAuthCode;
};

}  // namespace quorin

template <>
struct bridge::Convert<quorin::OneTapAuthorizationResult> {
  static JSValueRef toJS(JSContextRef ctx, const quorin::OneTapAuthorizationResult& result);
};
