/*
 * Writes the result as a new JavaScript object with the keys accessToken and serverAuthCode, in
 * that order.
 */
#include "google-signin-bridge/generated/OneTapAuthorizationResult.h"

#include "bridge/RecordWriter.h"

JSValueRef bridge::Convert<quorin::googlesignin::OneTapAuthorizationResult>::toJS(
    JSContextRef ctx, const quorin::googlesignin::OneTapAuthorizationResult& result) {
  return RecordWriter(ctx).field("accessToken", result.accessToken).field("serverAuthCode", result.serverAuthCode).object();
}
