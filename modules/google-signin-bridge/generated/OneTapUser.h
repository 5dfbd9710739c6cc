/*
 * Declares the signed-in person's record, a plain string id beside five OptionalNullable fields,
 * together with the Convert specialisation whose toJS writes it to JavaScript.
 */
#pragma once

// The signed-in person, written to JavaScript with its six keys in
// declaration order.

#include <string>

#include "bridge/Convert.h"
#include "google-signin-bridge/generated/NullableFields.h"

namespace quorin::googlesignin {

struct OneTapUser {
  // Takes each field by value and moves it into place, so callers passing temporaries or std::move
  // pay no string copy; the parameters follow the field order.
  OneTapUser(std::string id_, OptionalNullable<std::string> email_, OptionalNullable<std::string> name_,
             OptionalNullable<std::string> givenName_, OptionalNullable<std::string> familyName_,
             OptionalNullable<std::string> photo_)
      : id(std::move(id_)),
        email(std::move(email_)),
        name(std::move(name_)),
        givenName(std::move(givenName_)),
        familyName(std::move(familyName_)),
        photo(std::move(photo_)) {}

  std::string id;
  OptionalNullable<std::string> email;
  OptionalNullable<std::string> name;
  OptionalNullable<std::string> givenName;
  OptionalNullable<std::string> familyName;
  OptionalNullable<std::string> photo;
};

}  // namespace quorin::googlesignin

template <>
struct bridge::Convert<quorin::googlesignin::OneTapUser> {
  static JSValueRef toJS(JSContextRef ctx, const quorin::googlesignin::OneTapUser& user);
};
