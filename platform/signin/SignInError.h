#pragma once

// The sign-in library's failures as platform errors: the domain
// "com.quorin.signin", a code and a description a person can read. The codes
// the library documents are the `SignInErrorCode` cases; the service's
// answers may carry any other code. An error passed on unchanged reaches its
// reader in the platform error's printed form (`NSError::description`).
// Threads: any.

#include <optional>
#include <string>

#include "foundation/NSError.h"

namespace signin {

inline constexpr const char* SignInErrorDomain = "com.quorin.signin";

enum SignInErrorCode : long {
  SignInErrorCodeUnknown = -1,
  SignInErrorCodeKeychain = -2,
  SignInErrorCodeHasNoAuthInKeychain = -4,
  SignInErrorCodeCanceled = -5,
  SignInErrorCodeEMM = -6,
  SignInErrorCodeScopesAlreadyGranted = -8,
  SignInErrorCodeMismatchWithCurrentUser = -9,
};

// An error of the library's domain; without a description, the library's
// own text for the code.
foundation::NSError signInError(long code, std::optional<std::string> description = std::nullopt);

}  // namespace signin
