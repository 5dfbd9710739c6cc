#pragma once

// An error of the sign-in library: a numeric code and a localized description.
//
// Contract: a plain value, thrown or handed to completion callbacks. `what()`
// is the error's standard description, "Error Domain=<domain> Code=<code>
// \"<localized description>\"", the form in which an error that is passed on
// unchanged reaches its reader. The codes the library documents are named
// below; the service's answers may carry any other code.
// Threads: any (immutable).

#include <stdexcept>
#include <string>

namespace signin {

class SignInError : public std::runtime_error {
 public:
  static constexpr const char* kDomain = "com.quorin.signin";
  static constexpr int kUnknown = -1;
  static constexpr int kKeychain = -2;
  static constexpr int kHasNoAuthInKeychain = -4;
  static constexpr int kCanceled = -5;
  static constexpr int kEMM = -6;
  static constexpr int kScopesAlreadyGranted = -8;
  static constexpr int kMismatchWithCurrentUser = -9;

  SignInError(int code, std::string localizedDescription);

  int code() const { return code_; }
  const std::string& localizedDescription() const { return localizedDescription_; }

  // The description the library gives a documented code when the service's
  // answer names none.
  static std::string defaultDescription(int code);

 private:
  int code_;
  std::string localizedDescription_;
};

}  // namespace signin
