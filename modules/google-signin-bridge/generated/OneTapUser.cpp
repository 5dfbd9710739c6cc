/*
 * Builds the user's JavaScript object with one RecordWriter, adding id and then the five
 * OptionalNullable fields, each passed as it is stored, and answering the finished object.
 */
#include "google-signin-bridge/generated/OneTapUser.h"

#include "bridge/RecordWriter.h"

JSValueRef bridge::Convert<quorin::googlesignin::OneTapUser>::toJS(JSContextRef ctx,
                                                                   const quorin::googlesignin::OneTapUser& user) {
  return RecordWriter(ctx)
      .field("id", user.id)
      .field("email", user.email)
      .field("name", user.name)
      .field("givenName", user.givenName)
      .field("familyName", user.familyName)
      .field("photo", user.photo)
      .object();
}
