// The sign-in library stand-in driven by data: what each operation answers,
// on which thread, and how often.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "signin/ServiceQueue.h"
#include "signin/SignInClient.h"
#include "signin/TokenAuthorizer.h"
#include "testsupport/TempDir.h"

namespace ui {
// The header only declares this type; an empty definition is enough to make presenters with
// make_shared and compare them.
class UIViewController {};
}  // namespace ui

namespace {

using foundation::NSError;
using signin::SignedInUser;
using signin::SignInClient;
using signin::SignInResult;

// Counts the calls of a completion and hands its arguments to the test.
template <typename... Values>
class Answer {
 public:
  // The lambda captures this, so the Answer must outlive every call to it. Only the first call
  // fulfils the promise, because setting a promise twice throws.
  auto callback() {
    return [this](Values... values) {
      // Each call overwrites this flag, so get() sees the thread of the latest call.
      onServiceThread = signin::ServiceQueue::isServiceThread() && std::this_thread::get_id() != testThread;
      if (calls.fetch_add(1) == 0) promise.set_value(std::make_tuple(std::move(values)...));
    };
  }
  // Blocks until the first call arrives, then returns that call's arguments by value. It can be
  // used once per Answer, since a promise gives its future only once.
  std::tuple<Values...> get() {
    auto result = promise.get_future().get();
    // A second call would arrive on the same service thread; give it the
    // chance by queueing behind it.
    std::promise<void> behind;
    signin::ServiceQueue::post([&] { behind.set_value(); });
    behind.get_future().wait();
    EXPECT_EQ(calls.load(), 1);
    EXPECT_TRUE(onServiceThread);
    return result;
  }

 private:
  // This is taken when the Answer is built, so each Answer must be made on the test thread for the
  // thread check to mean anything.
  std::thread::id testThread = std::this_thread::get_id();
  std::atomic<int> calls{0};
  std::atomic<bool> onServiceThread{false};
  std::promise<std::tuple<Values...>> promise;
};

using UserAnswer = Answer<std::shared_ptr<SignedInUser>, std::optional<NSError>>;
using ResultAnswer = Answer<std::shared_ptr<SignInResult>, std::optional<NSError>>;

// client is the process-wide instance, so every test here acts on the same object. Each test loads
// its own data from a fresh temporary directory.
class SignInClientTest : public ::testing::Test {
 protected:
  SignInClient& client = SignInClient::sharedInstance();
  std::shared_ptr<ui::UIViewController> presenter = std::make_shared<ui::UIViewController>();

  // Writes json to signin.json in dir and has the client read it. Data the client refuses throws
  // from here.
  void load(const std::string& json) {
    testsupport::writeFile(dir / "signin.json", json);
    client.loadServiceData(dir / "signin.json");
  }
  // Interactive sign-in answers -1 until a configuration is set.
  void configure() { client.setConfiguration(signin::SignInConfiguration{"client", "server", std::nullopt, std::nullopt}); }
  // Signs in with a fixed hint and nonce and waits for the one answer.
  std::tuple<std::shared_ptr<SignInResult>, std::optional<NSError>> interactive(
      std::optional<std::vector<std::string>> scopes = std::nullopt) {
    ResultAnswer answer;
    client.signIn(presenter, "hint@example.com", scopes, "nonce", answer.callback());
    return answer.get();
  }

  testsupport::TempDir dir;
};

// With no storedSignIn, restoring answers no user and code -4. After signOut, the stored sign-in
// is no longer restored even though the data still holds it.
TEST_F(SignInClientTest, RestoresTheStoredSignInOrAnswersMinusFour) {
  load("{}");
  UserAnswer none;
  client.restorePreviousSignIn(none.callback());
  auto [noUser, error] = none.get();
  EXPECT_EQ(noUser, nullptr);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code(), -4);
  EXPECT_EQ(error->domain(), "com.quorin.signin");

  load(R"({"storedSignIn": {"userID": "u1", "accessToken": "at"}})");
  // Loading data signs nobody in; the user becomes current only once restored.
  EXPECT_EQ(client.currentUser(), nullptr);
  UserAnswer stored;
  client.restorePreviousSignIn(stored.callback());
  auto [user, noError] = stored.get();
  ASSERT_TRUE(user);
  EXPECT_FALSE(noError);
  EXPECT_EQ(user->userID(), "u1");
  EXPECT_EQ(client.currentUser(), user);

  client.signOut();
  EXPECT_EQ(client.currentUser(), nullptr);
  UserAnswer afterSignOut;
  client.restorePreviousSignIn(afterSignOut.callback());
  EXPECT_EQ(std::get<1>(afterSignOut.get())->code(), -4);
}

// The unconfigured call answers -1 without using up the first answer, which is still the -5
// cancel. After that, the answers are taken in order.
TEST_F(SignInClientTest, InteractiveSignInTakesTheAnswersInOrderAndRecordsTheRequest) {
  load(R"({"interactiveSignIn": [{"error": {"code": -5}},
                                  {"user": {"userID": "u2", "grantedScopes": ["email"]}, "serverAuthCode": "code"}]})");
  {
    ResultAnswer unconfigured;
    client.signIn(presenter, std::nullopt, std::nullopt, std::nullopt, unconfigured.callback());
    EXPECT_EQ(std::get<1>(unconfigured.get())->code(), -1);
  }
  configure();
  auto [cancelled, cancel] = interactive();
  EXPECT_EQ(cancelled, nullptr);
  EXPECT_EQ(cancel->code(), -5);
  EXPECT_EQ(cancel->localizedDescription(), "The user canceled the sign-in flow.");

  for (int round = 0; round < 2; ++round) {  // the last answer repeats
    auto [result, error] = interactive(std::vector<std::string>{"drive", "email"});
    ASSERT_TRUE(result && result->user);
    EXPECT_FALSE(error);
    EXPECT_EQ(result->serverAuthCode, "code");
    // The held scope ("email") comes first, then each requested one not yet held ("drive"), so
    // "email" appears once.
    EXPECT_EQ(result->user->grantedScopes(), (std::vector<std::string>{"email", "drive"}));
    EXPECT_EQ(client.currentUser(), result->user);
  }
  const auto requests = client.requests();
  // There are four requests: the unconfigured call, the cancelled one and the two rounds. So a
  // call refused for lack of configuration is recorded too.
  ASSERT_EQ(requests.size(), 4u);
  // The presenter is held weakly; lock() gives it back while the test keeps its own pointer.
  EXPECT_EQ(requests[3].presenter.lock(), presenter);
  EXPECT_EQ(requests[3].hint, "hint@example.com");
  EXPECT_EQ(requests[3].nonce, "nonce");
  EXPECT_EQ(requests[3].scopes, (std::vector<std::string>{"drive", "email"}));
}

// When the data gives both a user and an error, the completion receives both.
TEST_F(SignInClientTest, AnswersBothAnErrorAndAUserWhenTheDataSaysSo) {
  load(R"({"interactiveSignIn": {"user": {"userID": "u3"}, "error": {"code": -3, "description": "odd"}}})");
  configure();
  auto [result, error] = interactive();
  ASSERT_TRUE(result && result->user);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->localizedDescription(), "odd");
  EXPECT_EQ(client.currentUser(), nullptr);  // a failed sign-in signs nobody in
}

// Adding an unheld scope appends it. Asking again for "drive" and "email", which are then both
// held, answers -8.
TEST_F(SignInClientTest, AddScopesGrantsThemOrAnswersMinusEightWhenAllAreGranted) {
  load(R"({"storedSignIn": {"userID": "u1", "grantedScopes": ["email"]}})");
  UserAnswer restored;
  client.restorePreviousSignIn(restored.callback());
  auto user = std::get<0>(restored.get());

  ResultAnswer granted;
  user->addScopes({"drive"}, presenter, granted.callback());
  auto [result, error] = granted.get();
  EXPECT_FALSE(error);
  EXPECT_EQ(result->user, user);
  EXPECT_EQ(user->grantedScopes(), (std::vector<std::string>{"email", "drive"}));

  ResultAnswer again;
  user->addScopes({"drive", "email"}, presenter, again.callback());
  EXPECT_EQ(std::get<1>(again.get())->code(), -8);
}

// The cached tokens are answered until setNeedsTokenRefresh marks a refresh as due. Each due
// refresh takes the next tokenRefresh answer: first new tokens, then the error.
TEST_F(SignInClientTest, FreshTokensRefreshOnlyOnceARefreshIsDue) {
  load(R"({"storedSignIn": {"userID": "u1", "accessToken": "at-1", "idToken": "id-1",
                            "tokenRefresh": [{"accessToken": "at-2"}, {"error": {"code": -10, "description": "no network"}}]}})");
  UserAnswer restored;
  client.restorePreviousSignIn(restored.callback());
  auto user = std::get<0>(restored.get());
  // This user's authorizer is a TokenAuthorizer, which holds the AuthorizationState whose
  // refreshes the test drives.
  auto state = std::dynamic_pointer_cast<signin::TokenAuthorizer>(user->fetcherAuthorizer())->authState();

  using Tokens = Answer<std::optional<std::string>, std::optional<std::string>, std::optional<NSError>>;
  Tokens cached;
  state->performActionWithFreshTokens(cached.callback());
  auto [access, id, error] = cached.get();
  EXPECT_EQ(access, "at-1");
  EXPECT_EQ(id, "id-1");
  EXPECT_FALSE(error);

  state->setNeedsTokenRefresh();
  Tokens refreshed;
  state->performActionWithFreshTokens(refreshed.callback());
  EXPECT_EQ(std::get<0>(refreshed.get()), "at-2");
  EXPECT_EQ(user->accessToken().tokenString, "at-2");
  // The first refresh gave no idToken key, so the ID token stays id-1. Compare the null idToken in
  // the next test, which removes it.
  EXPECT_EQ(user->idToken()->tokenString, "id-1");

  state->setNeedsTokenRefresh();
  Tokens failed;
  state->performActionWithFreshTokens(failed.callback());
  EXPECT_EQ(std::get<2>(failed.get())->localizedDescription(), "no network");
}

// accessTokenExpired makes the first call due, so it takes the first tokenRefresh answer. The
// second call finds fresh tokens, so the withoutUser answer is never used.
TEST_F(SignInClientTest, RefreshTokensIfNeededAnswersTheUserOrWhatTheServiceSaid) {
  load(R"({"storedSignIn": {"userID": "u1", "accessToken": "at-1", "tokenAuthorizer": false, "accessTokenExpired": true,
                            "tokenRefresh": [{"idToken": null, "accessToken": "at-2"}, {"withoutUser": true}]}})");
  UserAnswer restored;
  client.restorePreviousSignIn(restored.callback());
  auto user = std::get<0>(restored.get());
  // With tokenAuthorizer false, the authorizer is not a TokenAuthorizer, so the cast gives null.
  EXPECT_EQ(std::dynamic_pointer_cast<signin::TokenAuthorizer>(user->fetcherAuthorizer()), nullptr);

  UserAnswer refreshed;
  user->refreshTokensIfNeeded(refreshed.callback());
  auto [same, error] = refreshed.get();
  EXPECT_EQ(same, user);
  EXPECT_FALSE(user->idToken());
  EXPECT_EQ(user->accessToken().tokenString, "at-2");

  UserAnswer notDue;  // fresh now: no request to the service
  user->refreshTokensIfNeeded(notDue.callback());
  EXPECT_EQ(std::get<0>(notDue.get()), user);
}

// A refused disconnect keeps the user current. The data is then reloaded without disconnectError,
// and that disconnect clears the user.
TEST_F(SignInClientTest, DisconnectForgetsTheUserUnlessTheServiceRefuses) {
  load(R"({"storedSignIn": {"userID": "u1"}, "disconnectError": {"code": -7, "description": "offline"}})");
  UserAnswer restored;
  client.restorePreviousSignIn(restored.callback());
  restored.get();
  Answer<std::optional<NSError>> refused;
  client.disconnect(refused.callback());
  EXPECT_EQ(std::get<0>(refused.get())->code(), -7);
  EXPECT_NE(client.currentUser(), nullptr);

  load(R"({"storedSignIn": {"userID": "u1"}})");
  UserAnswer again;
  client.restorePreviousSignIn(again.callback());
  again.get();
  Answer<std::optional<NSError>> agreed;
  client.disconnect(agreed.callback());
  EXPECT_FALSE(std::get<0>(agreed.get()));
  EXPECT_EQ(client.currentUser(), nullptr);
}

// sz goes in as a query item before the fragment, joined with & after an existing query and with ?
// otherwise. With no photoURL, the answer is nullopt.
TEST(SignInProfile, ImageURLAsksForTheDimension) {
  signin::SignInProfile profile{"a@example.com", "A", std::nullopt, std::nullopt, "https://p.example/a?x=1#f"};
  EXPECT_EQ(profile.imageURL(320), "https://p.example/a?x=1&sz=320#f");
  profile.photoURL = "https://p.example/b";
  EXPECT_EQ(profile.imageURL(48), "https://p.example/b?sz=48");
  profile.photoURL.reset();
  EXPECT_EQ(profile.imageURL(320), std::nullopt);
}

TEST_F(SignInClientTest, ReadsTheFileOnPastAZeroByte) {
  try {
    // A length of 22 keeps the zero byte and the 19 bytes after it: 2 + 1 + 19. The parser reads
    // past the zero and refuses the trailing text.
    load(std::string("{}\0{\"storedSignIn\": 1}", 22));
    ADD_FAILURE();
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "sign-in data: the file: text after the JSON value");
  }
}

// The message names the path exactly as it was given.
TEST(SignInClient, LoadingAFileThatIsNotThereSaysSo) {
  try {
    SignInClient::sharedInstance().loadServiceData("/nonexistent/signin.json");
    ADD_FAILURE();
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "sign-in data: cannot read /nonexistent/signin.json");
  }
}

}  // namespace
