#pragma once

// An OAuth token of the signed-in user (access token or ID token).
// Contract: a plain value; never written to any log.
// Threads: any.

#include <string>

namespace signin {

struct SignInToken {
  std::string tokenString;
};

}  // namespace signin
