#include "signin/SignInError.h"

namespace signin {

SignInError::SignInError(int code, std::string localizedDescription)
    : std::runtime_error("Error Domain=" + std::string(kDomain) + " Code=" + std::to_string(code) + " \"" +
                         localizedDescription + "\""),
      code_(code),
      localizedDescription_(std::move(localizedDescription)) {}

std::string SignInError::defaultDescription(int code) {
  switch (code) {
    case kKeychain:
      return "A keychain error occurred.";
    case kHasNoAuthInKeychain:
      return "The user has not signed in before or they have since signed out.";
    case kCanceled:
      return "The user canceled the sign-in flow.";
    case kEMM:
      return "An enterprise mobility management error occurred.";
    case kScopesAlreadyGranted:
      return "The requested scopes have already been granted to the current user.";
    case kMismatchWithCurrentUser:
      return "The requested user does not match the current user.";
    default:
      return "An unknown error occurred.";
  }
}

}  // namespace signin
