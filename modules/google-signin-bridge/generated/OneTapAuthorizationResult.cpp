#include "google-signin-bridge/generated/OneTapAuthorizationResult.h"

#include "bridge/RecordWriter.h"

JSValueRef bridge::Convert<quorin::OneTapAuthorizationResult>::toJS(JSContextRef ctx,
                                                                   const quorin::OneTapAuthorizationResult& result) {
  return RecordWriter(ctx).field("accessToken", result.accessToken).field("serverAuthCode", result.serverAuthCode).object();
}
