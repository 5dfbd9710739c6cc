// The sign-in module object end to end: the built quorin-host runs a bundle
// that drives `host.bridge.createObject("GoogleSigninBridge")`, with the
// account service's answers in a sign-in data file and, where a case needs
// one, a "GoogleService-Info.plist" in the package.

#include <gtest/gtest.h>

#include "testsupport/Process.h"
#include "testsupport/TempDir.h"

namespace {

// Helpers every test bundle starts with. `call` tells a thrown error (at the
// call) from a rejection (of the promise) and prints each outcome on a line.
constexpr const char* kPrelude = R"JS(
function show(label, value) {
  console.log(label + ": " + (value === undefined ? "undefined" : JSON.stringify(value)));
}
async function call(label, f) {
  let result;
  try { result = f(); } catch (e) { console.log(label + ": throws " + e.message); return; }
  if (!(result instanceof Promise)) return show(label, result);
  try { show(label, await result); } catch (e) { console.log(label + ": rejects " + e.message); }
}
host.registerApp("main", () => {
  run().then(() => host.exit(0), (e) => { console.log("failed: " + e); host.exit(1); });
});
)JS";

// A stored user with every profile field filled; its granted scopes become the response's scopes,
// and its image URL comes back with `?sz=320` added in SignInRestoresTheStoredSignIn.
constexpr const char* kAda = R"({"userID": "1", "accessToken": "at-1", "idToken": "id-1", "grantedScopes": ["email", "profile"],
  "profile": {"email": "ada@example.com", "name": "Ada Lovelace", "givenName": "Ada", "familyName": "Lovelace",
              "imageURL": "https://photos.example/ada"}})";

// Each run starts the built host as its own process on a package directory that lives for the
// whole test, so files written earlier in a test, such as the property list, stay there for its
// later runs.
class SignInEndToEnd : public ::testing::Test {
 protected:
  // Runs `script` (which defines `async function run()`) and answers what it
  // printed.
  std::string run(const std::string& script, const std::string& data = "{}") {
    // The prelude goes in front of every script, so `call`, `show` and the registered app that
    // invokes `run` and exits are always present.
    testsupport::writeFile(package / "main.jsbundle", std::string(kPrelude) + script);
    testsupport::writeFile(package / "signin.json", data);
    // The host is pointed at the package and at the sign-in data file it should answer from.
    const auto result = testsupport::runProcess({testsupport::hostExecutable(), "--package", package.path().string(),
                                                 "--signin-data", (package / "signin.json").string()});
    // Every run must exit with 0 and print nothing to standard error; since the prelude exits with
    // 1 when `run` rejects, an uncaught rejection in a script fails the test even when the printed
    // lines match.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // Only standard output is returned, where `show` and `call` print one line per outcome.
    return result.out;
  }
  void writePlist(const std::string& entries) {
    // Wraps the given entries in a minimal property list document.
    testsupport::writeFile(package / "GoogleService-Info.plist",
                           "<?xml version=\"1.0\"?><plist version=\"1.0\">" + entries + "</plist>");
  }

  testsupport::TempDir package;
};

// Before configure, the guarded methods throw at the call with notConfigured behind a method
// prefix, while getCurrentUser, checkPlayServices and signOut answer normally and revokeAccess
// rejects for want of a user; failed configure calls leave the object unconfigured, a configure
// with an empty webClientId, null scopes and an empty nonce succeeds, and the configuration
// belongs to that object alone, as a second object still throws.
TEST_F(SignInEndToEnd, GuardedMethodsWaitForTheirOwnObjectsConfiguration) {
  // Argument conversion failures, such as a number for the nonce or a missing webClientId, also
  // surface as throws from configure under the same prefix.
  EXPECT_EQ(run(R"JS(
async function run() {
  const g = host.bridge.createObject("GoogleSigninBridge");
  for (const m of ["signIn", "createAccount", "presentExplicitSignIn", "getTokens"]) await call(m, () => g[m]());
  await call("requestScopes", () => g.requestScopes(["drive"]));
  await call("clearCachedAccessToken", () => g.clearCachedAccessToken(""));
  await call("getCurrentUser", () => g.getCurrentUser());
  await call("checkPlayServices", () => g.checkPlayServices());
  await call("checkPlayServices(true)", () => g.checkPlayServices(true));
  await call("signOut", () => g.signOut());
  await call("revokeAccess", () => g.revokeAccess("1"));
  await call("autoDetect without the property list", () => g.configure({webClientId: "autoDetect"}));
  await call("no CLIENT_ID", () => g.configure({webClientId: "web"}));
  await call("empty iosClientId", () => g.configure({webClientId: "web", iosClientId: ""}));
  await call("nonce of the wrong kind", () => g.configure({webClientId: "web", iosClientId: "ios", nonce: 5}));
  await call("no webClientId", () => g.configure({iosClientId: "ios"}));
  await call("still unconfigured", () => g.signIn());
  await call("configure", () => g.configure({webClientId: "", iosClientId: "ios", scopes: null, nonce: ""}));
  await call("signIn", () => g.signIn());
  const second = host.bridge.createObject("GoogleSigninBridge");
  await call("a second object", () => second.getTokens());
}
)JS"),
            "signIn: throws GoogleSigninBridge.signIn(...): notConfigured\n"
            "createAccount: throws GoogleSigninBridge.createAccount(...): notConfigured\n"
            "presentExplicitSignIn: throws GoogleSigninBridge.presentExplicitSignIn(...): notConfigured\n"
            "getTokens: throws GoogleSigninBridge.getTokens(...): notConfigured\n"
            "requestScopes: throws GoogleSigninBridge.requestScopes(...): notConfigured\n"
            "clearCachedAccessToken: throws GoogleSigninBridge.clearCachedAccessToken(...): notConfigured\n"
            "getCurrentUser: null\n"
            "checkPlayServices: undefined\n"
            "checkPlayServices(true): undefined\n"
            "signOut: undefined\n"
            "revokeAccess: rejects signInRequired(\"No signed-in Google user. Sign in before calling revokeAccess().\")\n"
            "autoDetect without the property list: throws GoogleSigninBridge.configure(...): notConfigured\n"
            "no CLIENT_ID: throws GoogleSigninBridge.configure(...): notConfigured\n"
            "empty iosClientId: throws GoogleSigninBridge.configure(...): notConfigured\n"
            "nonce of the wrong kind: throws GoogleSigninBridge.configure(...): Cannot convert \"5\" to any type in "
            "variant<N6bridge10NullMarkerE, NSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE>!\n"
            "no webClientId: throws GoogleSigninBridge.configure(...): undefined is not a string\n"
            "still unconfigured: throws GoogleSigninBridge.signIn(...): notConfigured\n"
            "configure: undefined\n"
            "signIn: {\"type\":\"noSavedCredentialFound\"}\n"
            "a second object: throws GoogleSigninBridge.getTokens(...): notConfigured\n");
}

// Each case writes its own property list before running; `autoDetect` is matched in either letter
// case, a property list whose root is not a dictionary or whose WEB_CLIENT_ID is not a string
// makes configure fail, and an empty CLIENT_ID fails even when the webClientId is given.
TEST_F(SignInEndToEnd, ConfigureFallsBackToThePropertyList) {
  // One case per property list: the configure arguments and the two printed lines expected.
  const struct {
    const char* plist;
    const char* params;
    const char* printed;
  } cases[] = {
      {"<dict><key>WEB_CLIENT_ID</key><string>web-p</string><key>CLIENT_ID</key><string>ios-p</string></dict>",
       R"({webClientId: "autoDetect"})", "configure: undefined\nsignIn: {\"type\":\"noSavedCredentialFound\"}\n"},
      {"<dict><key>CLIENT_ID</key><string>ios-p</string></dict>", R"({webClientId: "AutoDetect", iosClientId: null})",
       "configure: undefined\nsignIn: {\"type\":\"noSavedCredentialFound\"}\n"},
      {"<array><string>web-p</string></array>", R"({webClientId: "autoDetect"})",
       "configure: throws GoogleSigninBridge.configure(...): notConfigured\n"
       "signIn: throws GoogleSigninBridge.signIn(...): notConfigured\n"},
      {"<dict><key>WEB_CLIENT_ID</key><integer>5</integer><key>CLIENT_ID</key><string>ios-p</string></dict>",
       R"({webClientId: "autoDetect"})",
       "configure: throws GoogleSigninBridge.configure(...): notConfigured\n"
       "signIn: throws GoogleSigninBridge.signIn(...): notConfigured\n"},
      {"<dict><key>CLIENT_ID</key><string></string></dict>", R"({webClientId: "web"})",
       "configure: throws GoogleSigninBridge.configure(...): notConfigured\n"
       "signIn: throws GoogleSigninBridge.signIn(...): notConfigured\n"},
  };
  for (const auto& c : cases) {
    // Tags any failure with the property list text of the case.
    SCOPED_TRACE(c.plist);
    writePlist(c.plist);
    // A short script per case: configure with the case's arguments, then signIn, whose outcome
    // shows whether the configuration took.
    EXPECT_EQ(run(std::string("async function run() {\n  const g = host.bridge.createObject(\"GoogleSigninBridge\");\n"
                              "  await call(\"configure\", () => g.configure(") +
                  c.params + "));\n  await call(\"signIn\", () => g.signIn());\n}\n"),
              c.printed);
  }
}

// Restores the stored user: the record keys come in declaration order, the restore carries no
// server auth code, getCurrentUser answers the success data without its type wrapper, a second
// signIn repeats the same answer, and after signOut both getCurrentUser and a restore find
// nothing.
TEST_F(SignInEndToEnd, SignInRestoresTheStoredSignIn) {
  // The last restore's keys still list `data` while its JSON omits it, so the field is there with
  // the value undefined rather than null.
  EXPECT_EQ(run(R"JS(
async function run() {
  const g = host.bridge.createObject("GoogleSigninBridge");
  g.configure({webClientId: "web", iosClientId: "ios"});
  await call("getCurrentUser before", () => g.getCurrentUser());
  const response = await g.signIn();
  show("keys", [Object.keys(response), Object.keys(response.data), Object.keys(response.data.user)]);
  show("signIn", response);
  await call("getCurrentUser", () => g.getCurrentUser());
  await call("signIn again", () => g.signIn());
  await call("signOut", () => g.signOut());
  await call("getCurrentUser after signOut", () => g.getCurrentUser());
  const none = await g.signIn();
  show("restore after signOut", [Object.keys(none), none]);
}
)JS",
                std::string(R"({"storedSignIn": )") + kAda + "}"),
            "getCurrentUser before: null\n"
            "keys: [[\"type\",\"data\"],[\"user\",\"scopes\",\"idToken\",\"serverAuthCode\"],"
            "[\"id\",\"email\",\"name\",\"givenName\",\"familyName\",\"photo\"]]\n"
            "signIn: {\"type\":\"success\",\"data\":{\"user\":{\"id\":\"1\",\"email\":\"ada@example.com\","
            "\"name\":\"Ada Lovelace\",\"givenName\":\"Ada\",\"familyName\":\"Lovelace\","
            "\"photo\":\"https://photos.example/ada?sz=320\"},\"scopes\":[\"email\",\"profile\"],\"idToken\":\"id-1\","
            "\"serverAuthCode\":null}}\n"
            "getCurrentUser: {\"user\":{\"id\":\"1\",\"email\":\"ada@example.com\",\"name\":\"Ada Lovelace\","
            "\"givenName\":\"Ada\",\"familyName\":\"Lovelace\",\"photo\":\"https://photos.example/ada?sz=320\"},"
            "\"scopes\":[\"email\",\"profile\"],\"idToken\":\"id-1\",\"serverAuthCode\":null}\n"
            "signIn again: {\"type\":\"success\",\"data\":{\"user\":{\"id\":\"1\",\"email\":\"ada@example.com\","
            "\"name\":\"Ada Lovelace\",\"givenName\":\"Ada\",\"familyName\":\"Lovelace\","
            "\"photo\":\"https://photos.example/ada?sz=320\"},\"scopes\":[\"email\",\"profile\"],\"idToken\":\"id-1\","
            "\"serverAuthCode\":null}}\n"
            "signOut: undefined\n"
            "getCurrentUser after signOut: null\n"
            "restore after signOut: [[\"type\",\"data\"],{\"type\":\"noSavedCredentialFound\"}]\n");
}

// A stored user is present in every case, yet the restore error alone decides the outcome, which
// for each code is the printed line beside it.
TEST_F(SignInEndToEnd, ARestoreThatAnswersAnErrorWinsOverItsUser) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"code": -4})", "signIn: {\"type\":\"noSavedCredentialFound\"}\n"},
      {R"({"code": -5})", "signIn: {\"type\":\"cancelled\"}\n"},
      {R"({"code": -2})", "signIn: rejects oneTapStartFailed(\"A keychain error occurred.\")\n"},
  };
  // Each case is a separate host process with the same script and its own data.
  for (const auto& [error, printed] : cases) {
    SCOPED_TRACE(error);
    EXPECT_EQ(run(R"JS(
async function run() {
  const g = host.bridge.createObject("GoogleSigninBridge");
  g.configure({webClientId: "web", iosClientId: "ios"});
  await call("signIn", () => g.signIn());
}
)JS",
                  std::string(R"({"storedSignIn": {"userID": "1"}, "restoreError": )") + error + "}"),
              printed);
  }
}

// The interactiveSignIn answers are taken one per interactive call, in order, whether the call is
// createAccount or presentExplicitSignIn.
TEST_F(SignInEndToEnd, InteractiveSignInMapsTheLibrarysAnswers) {
  // A success whose user has only an id gives null profile fields, an empty idToken and the
  // configured scopes; getCurrentUser then shows the same user with serverAuthCode null; the error
  // whose message says the scopes were already granted rejects with no user but answers the
  // current user once one exists; a description is printed escaped, quotes, newline, tab,
  // backslash and single quote alike; and an answer holding both a user and an error rejects.
  EXPECT_EQ(run(R"JS(
async function run() {
  const g = host.bridge.createObject("GoogleSigninBridge");
  g.configure({webClientId: "web", iosClientId: "ios", scopes: ["drive"]});
  const cancelled = await g.createAccount();
  show("cancelled", [Object.keys(cancelled), cancelled]);
  await call("-8 without a user", () => g.presentExplicitSignIn());
  await call("success", () => g.createAccount());
  await call("getCurrentUser", () => g.getCurrentUser());
  await call("-8 with a user", () => g.presentExplicitSignIn());
  await call("other error", () => g.createAccount());
  await call("error and user", () => g.createAccount());
}
)JS",
                R"({"interactiveSignIn": [
                  {"error": {"code": -5}},
                  {"error": {"code": -8}},
                  {"user": {"userID": "2", "accessToken": "at-2"}, "serverAuthCode": "code-1"},
                  {"error": {"code": -8}},
                  {"error": {"code": -3, "description": "Say \"hi\"\n\tnow, Zoë \\ 'x'"}},
                  {"user": {"userID": "3"}, "serverAuthCode": "code-3", "error": {"code": -2}}]})"),
            "cancelled: [[\"type\",\"data\"],{\"type\":\"cancelled\"}]\n"
            "-8 without a user: rejects oneTapStartFailed(\"The requested scopes have already been granted to the "
            "current user.\")\n"
            "success: {\"type\":\"success\",\"data\":{\"user\":{\"id\":\"2\",\"email\":null,\"name\":null,"
            "\"givenName\":null,\"familyName\":null,\"photo\":null},\"scopes\":[\"drive\"],\"idToken\":\"\","
            "\"serverAuthCode\":\"code-1\"}}\n"
            "getCurrentUser: {\"user\":{\"id\":\"2\",\"email\":null,\"name\":null,\"givenName\":null,"
            "\"familyName\":null,\"photo\":null},\"scopes\":[\"drive\"],\"idToken\":\"\",\"serverAuthCode\":null}\n"
            "-8 with a user: {\"type\":\"success\",\"data\":{\"user\":{\"id\":\"2\",\"email\":null,\"name\":null,"
            "\"givenName\":null,\"familyName\":null,\"photo\":null},\"scopes\":[\"drive\"],\"idToken\":\"\","
            "\"serverAuthCode\":null}}\n"
            "other error: rejects oneTapStartFailed(\"Say \\\"hi\\\"\\n\\tnow, Zo\xC3\xAB \\\\ \\'x\\'\")\n"
            "error and user: rejects oneTapStartFailed(\"A keychain error occurred.\")\n");
}

// Without a user, requestScopes rejects with oneTapStartFailed, unlike getTokens and revokeAccess,
// which reject with signInRequired; the addScopes answers are then taken in order: a cancel
// resolves with both fields null, the already-granted answer resolves with the current access
// token, and another error rejects with its description.
TEST_F(SignInEndToEnd, RequestScopesReportsCancelAlreadyGrantedAndErrors) {
  // The second object is configured with offlineAccess, so even an empty scope list goes through
  // an interactive sign-in, whose access token and server auth code it answers, and the user
  // afterwards is still the one with id 1.
  EXPECT_EQ(run(R"JS(
async function run() {
  const g = host.bridge.createObject("GoogleSigninBridge");
  g.configure({webClientId: "web", iosClientId: "ios"});
  await call("no user", () => g.requestScopes(["drive"]));
  await g.signIn();
  await call("cancelled", () => g.requestScopes(["drive"]));
  await call("already granted", () => g.requestScopes(["email"]));
  await call("error", () => g.requestScopes(["drive"]));
  const offline = host.bridge.createObject("GoogleSigninBridge");
  offline.configure({webClientId: "web", iosClientId: "ios", offlineAccess: true});
  await call("offline access", () => offline.requestScopes([]));
  await call("signed in again", () => offline.getCurrentUser().user.id);
}
)JS",
                std::string(R"({"storedSignIn": )") + kAda + R"(,
                  "addScopes": [{"error": {"code": -5}}, {"error": {"code": -8}}, {"error": {"code": -1, "description": "boom"}}],
                  "interactiveSignIn": {"user": {"userID": "1", "accessToken": "at-9"}, "serverAuthCode": "code-9"}})"),
            "no user: rejects oneTapStartFailed(\"No signed-in Google user. Sign in before requesting additional "
            "scopes.\")\n"
            "cancelled: {\"accessToken\":null,\"serverAuthCode\":null}\n"
            "already granted: {\"accessToken\":\"at-1\",\"serverAuthCode\":null}\n"
            "error: rejects oneTapStartFailed(\"boom\")\n"
            "offline access: {\"accessToken\":\"at-9\",\"serverAuthCode\":\"code-9\"}\n"
            "signed in again: \"1\"\n");
}

// Tokens come from the stored user until the cache is cleared; each later getTokens then takes the
// next tokenRefresh entry, so the order of the bare awaited clears matters, and those awaits must
// succeed or `run` rejects and the exit code check fails.
TEST_F(SignInEndToEnd, TokensComeFreshAndACachedOneCanBeCleared) {
  // Clearing with a token compares it case-sensitively with the cached access token, so `AT-1`
  // does not match `at-1`, while an empty string clears whatever is cached; a refresh with an
  // empty access token, a null idToken or an error each rejects with its own message.
  EXPECT_EQ(run(R"JS(
async function run() {
  const g = host.bridge.createObject("GoogleSigninBridge");
  g.configure({webClientId: "web", iosClientId: "ios"});
  await call("no user", () => g.getTokens());
  await call("clear without a user", () => g.clearCachedAccessToken(""));
  await g.signIn();
  await call("getTokens", () => g.getTokens());
  await call("clear another case", () => g.clearCachedAccessToken("AT-1"));
  await call("clear any", () => g.clearCachedAccessToken(""));
  await call("refreshed", () => g.getTokens());
  await call("clear this one", () => g.clearCachedAccessToken("at-2"));
  await call("empty access token", () => g.getTokens());
  await g.clearCachedAccessToken("");
  await call("no ID token", () => g.getTokens());
  await g.clearCachedAccessToken("");
  await call("refresh error", () => g.getTokens());
}
)JS",
                R"({"storedSignIn": {"userID": "1", "accessToken": "at-1", "idToken": "id-1", "tokenRefresh": [
                  {"accessToken": "at-2"}, {"accessToken": ""}, {"accessToken": "at-3", "idToken": null},
                  {"error": {"code": -10, "description": "offline"}}]}})"),
            "no user: rejects signInRequired(\"No signed-in Google user. Sign in before calling getTokens().\")\n"
            "clear without a user: rejects signInRequired(\"No signed-in Google user. Sign in before clearing a cached "
            "access token.\")\n"
            "getTokens: {\"idToken\":\"id-1\",\"accessToken\":\"at-1\"}\n"
            "clear another case: rejects oneTapStartFailed(\"The provided access token does not match the current "
            "user\\'s access token.\")\n"
            "clear any: undefined\n"
            "refreshed: {\"idToken\":\"id-1\",\"accessToken\":\"at-2\"}\n"
            "clear this one: undefined\n"
            "empty access token: rejects oneTapStartFailed(\"No access token returned from Google Sign-In.\")\n"
            "no ID token: rejects oneTapStartFailed(\"No ID token returned from Google Sign-In.\")\n"
            "refresh error: rejects oneTapStartFailed(\"offline\")\n");
}

// With tokenAuthorizer false and an expired access token, getTokens refreshes the user instead of
// taking the cached token, so the first call already answers at-2, and clearing the cache rejects
// with the token-session message.
TEST_F(SignInEndToEnd, TokensThroughARefreshOfTheUser) {
  EXPECT_EQ(run(R"JS(
async function run() {
  const g = host.bridge.createObject("GoogleSigninBridge");
  g.configure({webClientId: "web", iosClientId: "ios"});
  await g.signIn();
  await call("getTokens", () => g.getTokens());
  await call("clear", () => g.clearCachedAccessToken(""));
  await call("again, fresh", () => g.getTokens());
}
)JS",
                R"({"storedSignIn": {"userID": "1", "accessToken": "at-1", "idToken": "id-1", "tokenAuthorizer": false,
                  "accessTokenExpired": true, "tokenRefresh": [{"accessToken": "at-2"}]}})"),
            "getTokens: {\"idToken\":\"id-1\",\"accessToken\":\"at-2\"}\n"
            "clear: rejects oneTapStartFailed(\"Unable to access the Google Sign-In token session.\")\n"
            "again, fresh: {\"idToken\":\"id-1\",\"accessToken\":\"at-2\"}\n");
  // Failing refresh answers, each run in its own process; unlike
  // TokensComeFreshAndACachedOneCanBeCleared, a refreshed user without an ID token rejects with
  // signInRequired rather than the missing-ID-token message.
  const struct {
    const char* refresh;
    const char* printed;
  } failures[] = {
      {R"({"idToken": null})", "rejects signInRequired(\"No signed-in Google user. Sign in before calling getTokens().\")"},
      {R"({"withoutUser": true})",
       "rejects signInRequired(\"No signed-in Google user. Sign in before calling getTokens().\")"},
      {R"({"accessToken": ""})", "rejects oneTapStartFailed(\"No access token returned from Google Sign-In.\")"},
      {R"({"error": {"code": -10, "description": "offline"}})", "rejects oneTapStartFailed(\"offline\")"},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.refresh);
    // The same script each time; only the tokenRefresh entry in the data differs.
    EXPECT_EQ(run(R"JS(
async function run() {
  const g = host.bridge.createObject("GoogleSigninBridge");
  g.configure({webClientId: "web", iosClientId: "ios"});
  await g.signIn();
  await call("getTokens", () => g.getTokens());
}
)JS",
                  std::string(R"({"storedSignIn": {"userID": "1", "accessToken": "at-1", "idToken": "id-1",
                    "tokenAuthorizer": false, "accessTokenExpired": true, "tokenRefresh": )") +
                      failure.refresh + "}}"),
              std::string("getTokens: ") + failure.printed + "\n");
  }
}

// The revoke argument is checked against the current user's id or e-mail: the e-mail comparison
// treats composed and decomposed accents alike but letter case as different, an empty argument
// does not match, and a successful revoke signs the user out.
TEST_F(SignInEndToEnd, RevokeAccessOnlyForTheCurrentUser) {
  // é precomposed in the data, decomposed in the argument.
  const std::string data = R"({"storedSignIn": {"userID": "u1", "profile": {"email": "jos\u00e9@example.com"}}})";
  EXPECT_EQ(run(R"JS(
async function run() {
  const g = host.bridge.createObject("GoogleSigninBridge");
  g.configure({webClientId: "web", iosClientId: "ios"});
  await g.signIn();
  await call("other case", () => g.revokeAccess("JOSE\u0301@example.com"));
  await call("empty", () => g.revokeAccess(""));
  await call("equivalent e-mail", () => g.revokeAccess("jose\u0301@example.com"));
  await call("getCurrentUser", () => g.getCurrentUser());
  await call("no user", () => g.revokeAccess("u1"));
}
)JS",
                data),
            "other case: rejects oneTapStartFailed(\"emailOrUniqueId does not match the current signed-in user on iOS. "
            "Only the active session can be revoked; call signIn() first or use signOut().\")\n"
            "empty: rejects oneTapStartFailed(\"emailOrUniqueId does not match the current signed-in user on iOS. "
            "Only the active session can be revoked; call signIn() first or use signOut().\")\n"
            "equivalent e-mail: undefined\n"
            "getCurrentUser: null\n"
            "no user: rejects signInRequired(\"No signed-in Google user. Sign in before calling revokeAccess().\")\n");
  // A revoke that matches but whose disconnect fails rejects with the error's full printed form,
  // domain and code included, and leaves the user signed in.
  EXPECT_EQ(run(R"JS(
async function run() {
  const g = host.bridge.createObject("GoogleSigninBridge");
  g.configure({webClientId: "web", iosClientId: "ios"});
  await g.signIn();
  await call("by id", () => g.revokeAccess("u1"));
  await call("still signed in", () => g.getCurrentUser().user.id);
}
)JS",
                R"({"storedSignIn": {"userID": "u1"}, "disconnectError": {"code": -7, "description": "offline"}})"),
            "by id: rejects Error Domain=com.quorin.signin Code=-7 \"offline\"\n"
            "still signed in: \"u1\"\n");
}

// The object is listed once, found and created only under its exact name, and each createObject
// call gives a distinct object sharing the name and printed form.
TEST_F(SignInEndToEnd, TheModuleObjectIsRegisteredOnceUnderItsExactName) {
  // A wrong letter case throws at createObject, before any object exists.
  EXPECT_EQ(run(R"JS(
async function run() {
  const names = host.bridge.objectNames();
  show("registered", names.filter((m) => m === "GoogleSigninBridge").length);
  show("other case", [host.bridge.hasObject("googleSigninBridge"), host.bridge.hasObject("GoogleSigninBridge")]);
  await call("create other case", () => host.bridge.createObject("GOOGLESIGNINBRIDGE").name);
  const a = host.bridge.createObject("GoogleSigninBridge");
  const b = host.bridge.createObject("GoogleSigninBridge");
  show("distinct", [a.equals(b), a.equals(a), a.name, a.toString() === b.toString()]);
}
)JS"),
            "registered: 1\n"
            "other case: [false,true]\n"
            "create other case: throws No bridge object is registered under the name \"GOOGLESIGNINBRIDGE\"\n"
            "distinct: [false,true,\"GoogleSigninBridge\",true]\n");
}

}  // namespace
