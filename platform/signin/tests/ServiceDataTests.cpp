// Reading the account service's answers from the data file.

#include <gtest/gtest.h>

#include "signin/ServiceData.h"

namespace {

using signin::parseServiceData;

// Reads one file holding every kind of answer. Fields left out stay empty; for example, the
// profile gives no givenName, so it stays nullopt. A single object where a list is expected, as
// with tokenRefresh and addScopes, is read as a list of one.
TEST(ServiceData, ReadsEveryAnswerKind) {
  const auto data = parseServiceData(R"({
    "storedSignIn": {"userID": "u1", "profile": {"email": "a@example.com", "name": "A B", "imageURL": "https://p/a"},
                     "grantedScopes": ["email"], "idToken": "id-1", "accessToken": "at-1",
                     "tokenAuthorizer": false, "accessTokenExpired": true,
                     "tokenRefresh": {"accessToken": "at-2", "idToken": null}},
    "restoreError": {"code": -2},
    "interactiveSignIn": [{"error": {"code": -5, "description": "gone"}}, {"user": {"userID": "u2"}, "serverAuthCode": "c"}],
    "addScopes": {"error": {"code": -8}},
    "disconnectError": {"code": -7, "description": "offline"}
  })");
  ASSERT_TRUE(data.storedSignIn);
  EXPECT_EQ(data.storedSignIn->userID, "u1");
  EXPECT_EQ(data.storedSignIn->profile->givenName, std::nullopt);
  EXPECT_FALSE(data.storedSignIn->tokenAuthorizer);
  EXPECT_TRUE(data.storedSignIn->accessTokenExpired);
  ASSERT_EQ(data.storedSignIn->tokenRefresh.size(), 1u);
  // The ID token of a refresh is an optional of an optional. The outer one is set because the key
  // was given, and the inner one is empty because its value was null; a missing key would leave
  // the outer one empty.
  ASSERT_TRUE(data.storedSignIn->tokenRefresh[0].idToken.has_value());  // null: the ID token is removed
  EXPECT_FALSE(data.storedSignIn->tokenRefresh[0].idToken->has_value());
  // Only a code was given, so the text comes from the code alone.
  EXPECT_EQ(data.restoreError->localizedDescription(), "A keychain error occurred.");
  ASSERT_EQ(data.interactiveSignIn.size(), 2u);
  EXPECT_EQ(data.interactiveSignIn[0].error->localizedDescription(), "gone");
  EXPECT_EQ(data.interactiveSignIn[1].serverAuthCode, "c");
  EXPECT_EQ(data.addScopes.at(0).error->code(), -8);
  // description() joins the domain, the code and the given text in this fixed form.
  EXPECT_EQ(data.disconnectError->description(), "Error Domain=com.quorin.signin Code=-7 \"offline\"");
}

// Each case must throw a runtime_error whose message names the path of keys to the bad spot. None
// of the messages repeats a value from the file, such as the ID token's text.
TEST(ServiceData, RefusesBadDataNamingTheKeyButNeverAValue) {
  using namespace std::string_literals;
  // Codes that are not integers (such as "x" or -5.0), codes outside a 32-bit int, and missing
  // codes all end with this message.
  const std::string codeRange = ": must be an integer from -2147483648 to 2147483647";
  // Depth counts the outer object too. An object around nested(31) is 32 levels deep, so it is
  // read and fails only on its type; an object around nested(32) is 33 levels deep and is refused.
  const std::string tooDeep = ": nested deeper than 32 levels";
  // Returns depth opening brackets followed by as many closing ones; for example, nested(2) is
  // "[[]]".
  const auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // The cases with the s suffix keep their zero bytes, because a plain literal turned into
  // std::string would end at the first \0. So "{}\0junk"s is seven bytes, and it fails on the text
  // after the value, not as invalid JSON.
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"{", "sign-in data: not valid JSON"},
      {"{} junk", "sign-in data: not valid JSON"},
      {"{}\0junk"s, "sign-in data: the file: text after the JSON value"},
      {"{}\n\0"s, "sign-in data: the file: text after the JSON value"},
      {R"({"storedSignIn": {"userID": "u)" "\0" R"("}})"s, "sign-in data: not valid JSON"},
      {"[]", "sign-in data: the file: must be an object"},
      {R"({"storedSignin": {}})", "sign-in data: the file: unknown key \"storedSignin\""},
      {R"({"storedSignIn": {"accessToken": 5}})", "sign-in data: storedSignIn.accessToken: must be a string"},
      {R"({"interactiveSignIn": {"error": {"code": "x"}}})", "sign-in data: interactiveSignIn.error.code" + codeRange},
      {R"({"interactiveSignIn": {"error": {"code": 4294967291}}})", "sign-in data: interactiveSignIn.error.code" + codeRange},
      {R"({"addScopes": [{}, {"error": {"code": -2147483649}}]})", "sign-in data: addScopes.error.code" + codeRange},
      {R"({"restoreError": {"code": 18446744073709551615}})", "sign-in data: the file.restoreError.code" + codeRange},
      {R"({"disconnectError": {"code": -5.0}})", "sign-in data: the file.disconnectError.code" + codeRange},
      {R"({"disconnectError": {"description": "no code"}})", "sign-in data: the file.disconnectError.code" + codeRange},
      {R"({"storedSignIn": {"idToken": "secret-token", "grantedScopes": "email"}})",
       "sign-in data: storedSignIn.grantedScopes: must be a list of strings"},
      {R"({"storedSignIn": {"tokenRefresh": [{"accessToken": 1}]}})",
       "sign-in data: storedSignIn.tokenRefresh.accessToken: must be a string or null"},
      // A key from the file is echoed escaped and cut short.
      {R"({"storedSignIn": {"a\nquorin-host: forged\u001b[0m\u202e": 1}})",
       R"(sign-in data: storedSignIn: unknown key "a\nquorin-host: forged\x1b[0m\u202e")"},
      {R"({")" + std::string(5000, 'k') + R"(": 1})",
       "sign-in data: the file: unknown key \"" + std::string(200, 'k') + "\u2026\""},
      // Nesting deeper than 32 is refused before anything is built from it,
      // naming the keys that lead there; 32 is read as usual.
      {R"({"interactiveSignIn": )" + nested(100000) + "}", "sign-in data: interactiveSignIn" + tooDeep},
      {R"({"interactiveSignIn": )" + std::string(100000, '['), "sign-in data: interactiveSignIn" + tooDeep},
      {nested(100000), "sign-in data: the file" + tooDeep},
      {R"({"interactiveSignIn": )" + nested(31) + "}", "sign-in data: interactiveSignIn: must be an object"},
      {R"({"interactiveSignIn": )" + nested(32) + "}", "sign-in data: interactiveSignIn" + tooDeep},
      {R"({"restoreError": {"code": 1}, "addScopes": [{"error": {}}, {"user": {"profile": {"na\nme": )" + nested(40) +
           "}}}]}",
       "sign-in data: addScopes.user.profile.na\\nme" + tooDeep},
  };
  // A case that parses without throwing is reported with its text. A thrown message must match
  // whole.
  for (const auto& c : cases) {
    try {
      parseServiceData(c.text);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

// Both ends of the range in codeRange are accepted, so that check is inclusive.
TEST(ServiceData, KeepsEveryCodeAnIntHolds) {
  const auto data = parseServiceData(R"({"restoreError": {"code": -2147483648}, "disconnectError": {"code": 2147483647}})");
  EXPECT_EQ(data.restoreError->code(), -2147483648L);
  EXPECT_EQ(data.disconnectError->code(), 2147483647L);
}

}  // namespace
