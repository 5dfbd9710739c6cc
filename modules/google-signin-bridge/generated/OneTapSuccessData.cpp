/*
 * Builds the JavaScript object of a completed sign-in by adding user, scopes, idToken and
 * serverAuthCode to one RecordWriter and answering the finished object.
 */
#include "google-signin-bridge/generated/OneTapSuccessData.h"

#include "bridge/RecordWriter.h"

JSValueRef bridge::Convert<quorin::googlesignin::OneTapSuccessData>::toJS(
    JSContextRef ctx, const quorin::googlesignin::OneTapSuccessData& data) {
  return RecordWriter(ctx)
      .field("user", data.user)
      .field("scopes", data.scopes)
      .field("idToken", data.idToken)
      .field("serverAuthCode", data.serverAuthCode)
      .object();
}
