/*
 * Builds the JavaScript object of a sign-in answer by adding `type` and then `data` to one
 * RecordWriter chain and answering the finished object.
 */
#include "google-signin-bridge/generated/OneTapResponse.h"

#include "bridge/RecordWriter.h"

JSValueRef bridge::Convert<quorin::googlesignin::OneTapResponse>::toJS(
    JSContextRef ctx, const quorin::googlesignin::OneTapResponse& response) {
  return RecordWriter(ctx).field("type", response.type).field("data", response.data).object();
}
