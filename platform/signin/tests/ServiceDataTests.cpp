// Reading the account service's answers from the data file.

#include <gtest/gtest.h>

#include "signin/ServiceData.h"

namespace {

using signin::parseServiceData;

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
  ASSERT_TRUE(data.storedSignIn->tokenRefresh[0].idToken.has_value());  // null: the ID token is removed
  EXPECT_FALSE(data.storedSignIn->tokenRefresh[0].idToken->has_value());
  EXPECT_EQ(data.restoreError->localizedDescription(), "A keychain error occurred.");
  ASSERT_EQ(data.interactiveSignIn.size(), 2u);
  EXPECT_EQ(data.interactiveSignIn[0].error->localizedDescription(), "gone");
  EXPECT_EQ(data.interactiveSignIn[1].serverAuthCode, "c");
  EXPECT_EQ(data.addScopes.at(0).error->code(), -8);
  EXPECT_EQ(data.disconnectError->description(), "Error Domain=com.quorin.signin Code=-7 \"offline\"");
}

TEST(ServiceData, RefusesBadDataNamingTheKeyButNeverAValue) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"{", "sign-in data: not valid JSON"},
      {"[]", "sign-in data: the file: must be an object"},
      {R"({"storedSignin": {}})", "sign-in data: the file: unknown key \"storedSignin\""},
      {R"({"storedSignIn": {"accessToken": 5}})", "sign-in data: storedSignIn.accessToken: must be a string"},
      {R"({"interactiveSignIn": {"error": {"code": "x"}}})", "sign-in data: interactiveSignIn.error.code: must be an integer"},
      {R"({"storedSignIn": {"idToken": "secret-token", "grantedScopes": "email"}})",
       "sign-in data: storedSignIn.grantedScopes: must be a list of strings"},
      {R"({"storedSignIn": {"tokenRefresh": [{"accessToken": 1}]}})",
       "sign-in data: storedSignIn.tokenRefresh.accessToken: must be a string or null"},
  };
  for (const auto& c : cases) {
    try {
      parseServiceData(c.text);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
