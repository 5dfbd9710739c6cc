#pragma once

// The answer of an interactive sign-in or of a request for more scopes: the
// signed-in user (which may be missing) and the one-time server auth code
// that the application's server exchanges for its own tokens.
// Threads: any. The auth code is never written to any log.

#include <memory>
#include <optional>
#include <string>

namespace signin {

class SignedInUser;

struct SignInResult {
  std::shared_ptr<SignedInUser> user;
  std::optional<std::string> serverAuthCode;
};

}  // namespace signin
