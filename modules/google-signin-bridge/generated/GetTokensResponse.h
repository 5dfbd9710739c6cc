#pragma once

// The answer of `getTokens`: the ID token and the access token.

#include <string>

#include "bridge/Convert.h"

namespace quorin::googlesignin {

struct GetTokensResponse {
  GetTokensResponse(std::string idToken_, std::string accessToken_)
      : idToken(std::move(idToken_)), accessToken(std::move(accessToken_)) {}

  std::string idToken;
  std::string accessToken;
};

}  // namespace quorin::googlesignin

template <>
struct bridge::Convert<quorin::googlesignin::GetTokensResponse> {
  static JSValueRef toJS(JSContextRef ctx, const quorin::googlesignin::GetTokensResponse& response);
};
