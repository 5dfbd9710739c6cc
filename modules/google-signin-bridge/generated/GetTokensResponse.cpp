/*
 * Converts a token answer to a JavaScript object whose idToken and accessToken fields hold the two
 * tokens.
 */
#include "google-signin-bridge/generated/GetTokensResponse.h"

#include "bridge/RecordWriter.h"

JSValueRef bridge::Convert<quorin::googlesignin::GetTokensResponse>::toJS(
    JSContextRef ctx, const quorin::googlesignin::GetTokensResponse& response) {
  return RecordWriter(ctx).field("idToken", response.idToken).field("accessToken", response.accessToken).object();
}
