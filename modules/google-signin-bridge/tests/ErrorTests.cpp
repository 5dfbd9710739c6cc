// The sign-in failures: their printed forms, descriptions, and how they turn
// into standard failures for the bundle.

#include <gtest/gtest.h>

#include "bridge/StandardFailure.h"
#include "foundation/NSError.h"
#include "google-signin-bridge/GoogleSignInNativeError.h"

namespace {

using quorin::googlesignin::GoogleSignInNativeError;

// Tests GoogleSignInNativeError's printed form and description, then how bridge::toStandardFailure
// turns any thrown value into a std::runtime_error whose text the bundle sees. printedForm gives
// the case name, followed for the cases that carry a message by that message quoted and escaped;
// errorDescription gives the message unescaped, or a fixed text for the two cases without one.
// standardText rethrows the converted failure and reads what(); a result that is not a
// runtime_error escapes the catch and fails the test.
TEST(GoogleSignInNativeError, PrintsTheCaseAndTheEscapedMessage) {
  const std::pair<GoogleSignInNativeError, std::string> cases[] = {
      {GoogleSignInNativeError::notConfigured(), "notConfigured"},
      {GoogleSignInNativeError::noActivity(), "noActivity"},
      {GoogleSignInNativeError::oneTapStartFailed("No access token returned from Google Sign-In."),
       "oneTapStartFailed(\"No access token returned from Google Sign-In.\")"},
      {GoogleSignInNativeError::oneTapStartFailed("The provided access token does not match the current user's access token."),
       "oneTapStartFailed(\"The provided access token does not match the current user\\'s access token.\")"},
      {GoogleSignInNativeError::signInRequired(""), "signInRequired(\"\")"},
      {GoogleSignInNativeError::playServicesNotAvailable("q\"b\\n\nr\rt\tz"),
       "playServicesNotAvailable(\"q\\\"b\\\\n\\nr\\rt\\tz\")"},
      {GoogleSignInNativeError::signInRequired(std::string("nul\0bell\x07" "del\x7F" "esc\x1B", 17)),
       "signInRequired(\"nul\\0bell\\u{07}del\\u{7F}esc\\u{1B}\")"},
      {GoogleSignInNativeError::oneTapStartFailed("Ça a échoué 🙁"), "oneTapStartFailed(\"Ça a échoué 🙁\")"},
  };
  for (const auto& [error, printed] : cases) EXPECT_EQ(error.printedForm(), printed);
}

TEST(GoogleSignInNativeError, DescribesEachCase) {
  // A message describes its case as it stands, never escaped; the two cases
  // without one have fixed texts.
  const std::pair<GoogleSignInNativeError, std::string> cases[] = {
      {GoogleSignInNativeError::playServicesNotAvailable("Play \"services\" gone"), "Play \"services\" gone"},
      {GoogleSignInNativeError::oneTapStartFailed("the user's\nsession"), "the user's\nsession"},
      {GoogleSignInNativeError::signInRequired(""), ""},
      {GoogleSignInNativeError::notConfigured(), "Google Sign-In is not configured. Call configure() first."},
      {GoogleSignInNativeError::noActivity(), "No view controller available to present sign-in."},
  };
  for (const auto& [error, description] : cases) EXPECT_EQ(error.errorDescription(), description);
}

std::string standardText(std::exception_ptr failure) {
  try {
    std::rethrow_exception(bridge::toStandardFailure(failure));
  } catch (const std::runtime_error& error) {
    return error.what();
  }
}

// Only the sign-in errors use the printed form; any other std::exception keeps its own what(), and
// a platform NSError gives its domain, code and message form.
TEST(StandardFailure, IsThePrintedFormOrTheFailuresOwnDescription) {
  EXPECT_EQ(standardText(std::make_exception_ptr(GoogleSignInNativeError::notConfigured())), "notConfigured");
  EXPECT_EQ(standardText(std::make_exception_ptr(GoogleSignInNativeError::signInRequired("a \"b\""))),
            "signInRequired(\"a \\\"b\\\"\")");
  EXPECT_EQ(standardText(std::make_exception_ptr(std::out_of_range("library error"))), "library error");
  // A platform error, such as the sign-in library's own, passed on unwrapped.
  EXPECT_EQ(standardText(std::make_exception_ptr(foundation::NSError("com.quorin.signin", -7, "offline"))),
            "Error Domain=com.quorin.signin Code=-7 \"offline\"");
  // A thrown value that is not an exception gets a fixed text around its type's raw name.
  EXPECT_EQ(standardText(std::make_exception_ptr(3.5)), "Unknown d error.");
}

}  // namespace
