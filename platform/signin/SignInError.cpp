/*
 * Builds errors in the library's domain. When no description is given, the code chooses a fixed
 * text, and any code outside the listed cases, including -1 and any code the service answers with,
 * gets the unknown-error text.
 */
#include "signin/SignInError.h"

namespace signin {

namespace {

std::string defaultDescription(long code) {
  switch (code) {
    case SignInErrorCodeKeychain:
      return "A keychain error occurred.";
    case SignInErrorCodeHasNoAuthInKeychain:
      return "The user has not signed in before or they have since signed out.";
    case SignInErrorCodeCanceled:
      return "The user canceled the sign-in flow.";
    case SignInErrorCodeEMM:
      return "An enterprise mobility management error occurred.";
    case SignInErrorCodeScopesAlreadyGranted:
      return "The requested scopes have already been granted to the current user.";
    case SignInErrorCodeMismatchWithCurrentUser:
      return "The requested user does not match the current user.";
    default:
      return "An unknown error occurred.";
  }
}

}  // namespace

// A given description replaces the default; for example, code -5 without one reads "The user
// canceled the sign-in flow."
foundation::NSError signInError(long code, std::optional<std::string> description) {
  return foundation::NSError(SignInErrorDomain, code, description ? std::move(*description) : defaultDescription(code));
}

}  // namespace signin
