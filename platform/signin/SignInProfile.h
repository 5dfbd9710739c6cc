#pragma once

// The profile of a signed-in user as the account service gives it.
//
// Contract: a plain value. `imageURL` answers the profile photo scaled to a
// square of `dimension` points: the service's photo address with the size
// asked as its "sz" query parameter, or nothing when the account has no
// photo.
// Threads: any.

#include <optional>
#include <string>

namespace signin {

struct SignInProfile {
  std::string email;
  std::string name;
  std::optional<std::string> givenName;
  std::optional<std::string> familyName;
  std::optional<std::string> photoURL;  // the photo's address at its own size

  std::optional<std::string> imageURL(unsigned dimension) const;
};

}  // namespace signin
