#pragma once

// The failures of the sign-in module object: five cases, three of them with
// a message.
//
// Contract: a plain value, copied freely and thrown as it is. It is not a
// standard exception: what reaches the bundle is its printed form (the bridge
// runtime asks for `printedForm`), never its localized description.
// - `printedForm`: the case name, and for a case with a message the message
//   in parentheses and double quotes, escaped (backslash, quotes, apostrophe,
//   NUL, line feed, carriage return and tab by a backslash; other control
//   characters and U+007F as \u{XX}); notConfigured and noActivity print
//   bare.
// - `errorDescription`: the message, or the fixed text of a case without one.
// Threads: any; immutable once made.

#include <string>
#include <variant>

#include "bridge/StandardFailure.h"

namespace quorin::googlesignin {

class GoogleSignInNativeError : public bridge::PrintedError {
 public:
  static GoogleSignInNativeError playServicesNotAvailable(std::string message);
  static GoogleSignInNativeError oneTapStartFailed(std::string message);
  static GoogleSignInNativeError signInRequired(std::string message);
  static GoogleSignInNativeError notConfigured();
  static GoogleSignInNativeError noActivity();

  // 0 to 4, in the order of the factories above.
  size_t caseIndex() const { return value_.index(); }
  // The message of the first three cases; empty for the others.
  std::string message() const;
  std::string errorDescription() const;
  std::string printedForm() const override;

 private:
  struct PlayServicesNotAvailable {
    std::string message;
  };
  struct OneTapStartFailed {
    std::string message;
  };
  struct SignInRequired {
    std::string message;
  };
  struct NotConfigured {};
  struct NoActivity {};
  using Value = std::variant<PlayServicesNotAvailable, OneTapStartFailed, SignInRequired, NotConfigured, NoActivity>;

  explicit GoogleSignInNativeError(Value value) : value_(std::move(value)) {}

  Value value_;
};

}  // namespace quorin::googlesignin
