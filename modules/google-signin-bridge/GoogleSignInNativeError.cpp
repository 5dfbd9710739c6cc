/*
 * Builds the five sign-in failure values and renders them as text. Each factory wraps one case
 * struct in the variant. `message` takes the text from whichever case carries one, and
 * `errorDescription` gives fixed text for the two bare cases. `printedForm` looks the case name up
 * by variant index and appends the escaped message.
 */
#include "google-signin-bridge/GoogleSignInNativeError.h"

#include <cstdio>

namespace quorin::googlesignin {

namespace {

// Indexed by `value_.index()`, so the order must match the variant's alternatives; reordering
// either one shifts every printed name.
const char* const kCaseNames[] = {"playServicesNotAvailable", "oneTapStartFailed", "signInRequired", "notConfigured",
                                  "noActivity"};

// The message as it stands between the quotes of the printed form. Bytes of
// non-ASCII characters are at least 0x80 in UTF-8, so they pass unchanged.
std::string escaped(const std::string& message) {
  std::string out;
  out.reserve(message.size() + 2);
  for (const char byte : message) {
    switch (byte) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\'': out += "\\'"; break;
      case '\0': out += "\\0"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (const auto value = static_cast<unsigned char>(byte); value < 0x20 || value == 0x7F) {
          char code[8];
          // Eight bytes hold the seven characters of the code plus the terminator.
          std::snprintf(code, sizeof code, "\\u{%02X}", static_cast<unsigned>(value));
          out += code;
        } else {
          out += byte;
        }
    }
  }
  return out;
}

}  // namespace

GoogleSignInNativeError GoogleSignInNativeError::playServicesNotAvailable(std::string message) {
  return GoogleSignInNativeError(PlayServicesNotAvailable{std::move(message)});
}

GoogleSignInNativeError GoogleSignInNativeError::oneTapStartFailed(std::string message) {
  return GoogleSignInNativeError(OneTapStartFailed{std::move(message)});
}

GoogleSignInNativeError GoogleSignInNativeError::signInRequired(std::string message) {
  return GoogleSignInNativeError(SignInRequired{std::move(message)});
}

GoogleSignInNativeError GoogleSignInNativeError::notConfigured() {
  return GoogleSignInNativeError(NotConfigured{});
}

GoogleSignInNativeError GoogleSignInNativeError::noActivity() {
  return GoogleSignInNativeError(NoActivity{});
}

std::string GoogleSignInNativeError::message() const {
  return std::visit(
      [](const auto& error) -> std::string {
        // Checked per alternative at compile time: the three structs with a message return it, and
        // the two empty ones return an empty string.
        if constexpr (requires { error.message; }) {
          return error.message;
        } else {
          return {};
        }
      },
      value_);
}

std::string GoogleSignInNativeError::errorDescription() const {
  if (std::holds_alternative<NotConfigured>(value_)) return "Google Sign-In is not configured. Call configure() first.";
  if (std::holds_alternative<NoActivity>(value_)) return "No view controller available to present sign-in.";
  return message();
}

std::string GoogleSignInNativeError::printedForm() const {
  const std::string name = kCaseNames[value_.index()];
  if (std::holds_alternative<NotConfigured>(value_) || std::holds_alternative<NoActivity>(value_)) return name;
  // Example: signInRequired with the message say "hi" prints as signInRequired("say \"hi\"").
  return name + "(\"" + escaped(message()) + "\")";
}

}  // namespace quorin::googlesignin
