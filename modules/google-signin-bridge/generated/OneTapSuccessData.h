#pragma once

// A completed sign-in: the user, the granted scopes, the ID token and the
// server auth code, written to JavaScript in declaration order.

#include <string>

#include "bridge/Convert.h"
#include "google-signin-bridge/generated/NullableFields.h"
#include "google-signin-bridge/generated/OneTapUser.h"

namespace quorin::googlesignin {

struct OneTapSuccessData {
  OneTapSuccessData(OneTapUser user_, TextList scopes_, std::string idToken_, OptionalNullable<std::string> serverAuthCode_)
      : user(std::move(user_)),
        scopes(std::move(scopes_)),
        idToken(std::move(idToken_)),
        serverAuthCode(std::move(serverAuthCode_)) {}

  OneTapUser user;
  TextList scopes;
  std::string idToken;
  OptionalNullable<std::string> serverAuthCode;
};

}  // namespace quorin::googlesignin

template <>
struct bridge::Convert<quorin::googlesignin::OneTapSuccessData> {
  static JSValueRef toJS(JSContextRef ctx, const quorin::googlesignin::OneTapSuccessData& data);
};
