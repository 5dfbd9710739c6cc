// The sign-in module object in C++, where a thread, an ordering or the
// user interface is the point: bodies on the main thread and promises
// settled on the executor, the presenter, what the library is asked (hint,
// scopes, nonce), and a configure that overlaps a running body.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "appframework/ConcurrentExecutor.h"
#include "foundation/MainQueue.h"
#include "bridge/StandardFailure.h"
#include "google-signin-bridge/HybridGoogleSigninBridge.h"
#include "google-signin-bridge/generated/OneTapRecordAccess.h"
#include "signin/SignInClient.h"
#include "testsupport/TempDir.h"
#include "ui/UIApplication.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowScene.h"

namespace {

using foundation::MainQueue;
using quorin::googlesignin::HybridGoogleSigninBridge;
using signin::SignInClient;
using signin::SignInRequest;

// True when the caller runs on one of the shared concurrent executor's threads; settle uses it to
// note where a promise's callback ran.
bool onExecutorThread() {
  return appframework::sharedConcurrentExecutor().get_executor().running_in_this_thread();
}

// How a promise of the module object settled, and where.
template <class T>
struct Settled {
  // Set on success; for void promises it is emplaced empty, so has_value still tells success from
  // failure.
  std::optional<bridge::PromiseValue<T>> value;
  // The message of the failure after bridge::toStandardFailure, empty on success.
  std::string failure;
  bool onExecutor = false;
};

// Runs the main queue (this thread) until the promise settles.
template <class T>
Settled<T> settle(const std::shared_ptr<bridge::ObjectPromise<T>>& promise) {
  // Held in shared_ptrs because the callbacks may run on an executor thread and own their copies.
  auto settled = std::make_shared<Settled<T>>();
  auto done = std::make_shared<std::atomic<bool>>(false);
  // A void promise hands its callback no value, so the branch is picked at compile time and only
  // the matching onResult form is instantiated.
  if constexpr (std::is_void_v<T>) {
    promise->onResult([settled, done] {
      settled->value.emplace();
      settled->onExecutor = onExecutorThread();
      *done = true;
    });
  } else {
    promise->onResult([settled, done](const T& value) {
      settled->value = value;
      settled->onExecutor = onExecutorThread();
      *done = true;
    });
  }
  promise->onFailure([settled, done](const std::exception_ptr& failure) {
    try {
      // Rethrowing is how the failure's message is read; only failures derived from std::exception
      // are caught here.
      std::rethrow_exception(bridge::toStandardFailure(failure));
    } catch (const std::exception& error) {
      settled->failure = error.what();
    }
    settled->onExecutor = onExecutorThread();
    *done = true;
  });
  // This thread is the main queue, so it must drain while waiting, or bodies whose first step is
  // posted to the main queue would never progress; there is no time limit, so a promise that never
  // settles hangs the test.
  while (!*done) {
    MainQueue::shared().drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return *settled;
}

class ModuleObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Makes this thread the one the main queue runs on, which settle and the configure test rely
    // on when they drain it.
    MainQueue::shared().adoptCurrentThreadAsMain();
    ui::UIApplication::setSharedApplication(application);
  }
  // Cleared so later tests do not find this fixture's application.
  void TearDown() override { ui::UIApplication::setSharedApplication(nullptr); }

  void load(const std::string& json) {
    testsupport::writeFile(dir / "signin.json", json);
    // The shared client answers from this file and records the requests it is asked, which
    // requests() reads back.
    SignInClient::sharedInstance().loadServiceData(dir / "signin.json");
  }
  // A foreground-active scene with a key window; answers its root.
  std::shared_ptr<ui::UIViewController> showWindow() {
    auto scene = std::make_shared<ui::UIWindowScene>();
    scene->setActivationState(ui::UISceneActivationState::foregroundActive);
    application->connectScene(scene);
    window = std::make_shared<ui::UIWindow>(foundation::CGRect{});
    window->setRootViewController(std::make_shared<ui::UIViewController>());
    window->setWindowScene(scene);
    window->makeKeyAndVisible();
    return window->rootViewController();
  }
  void configure(const std::string& nonce, std::vector<std::string> scopes, bool offlineAccess = false) {
    // An empty nonce means none is configured; scopes are always handed over as a list, even an
    // empty one, with fixed client ids.
    object->configure(quorin::googlesignin::makeOneTapConfigureParams(
        "web", quorin::googlesignin::Variant_NullMarker_String(std::string("ios")), offlineAccess, std::nullopt,
        nonce.empty() ? std::nullopt : std::optional(quorin::googlesignin::Variant_NullMarker_String(nonce)),
        quorin::googlesignin::Variant_NullMarker__String_(std::move(scopes)), std::nullopt));
  }
  std::vector<SignInRequest> requests() { return SignInClient::sharedInstance().requests(); }

  testsupport::TempDir dir;
  std::shared_ptr<ui::UIApplication> application = std::make_shared<ui::UIApplication>();
  std::shared_ptr<ui::UIWindow> window;
  std::shared_ptr<HybridGoogleSigninBridge> object =
      quorin::googlesignin::HybridGoogleSigninBridgeSpec_base::create<HybridGoogleSigninBridge>();
};

// Data `{}` stores no sign-in; without a scene the interactive calls fail without reaching the
// library, and signIn answers noSavedCredentialFound instead of failing.
TEST_F(ModuleObjectTest, WithoutAWindowSceneOnlyTheSilentSignInWorks) {
  load("{}");
  configure("", {});
  const auto created = settle(object->createAccount());
  EXPECT_EQ(created.failure, "noActivity");
  // The failure is delivered on the executor thread.
  EXPECT_TRUE(created.onExecutor);
  EXPECT_EQ(settle(object->requestScopes({"drive"})).failure, "noActivity");  // before the missing user
  EXPECT_TRUE(requests().empty());  // the library was never asked
  const auto restored = settle(object->signIn());
  ASSERT_TRUE(restored.value);
  EXPECT_EQ(restored.value->type, quorin::googlesignin::OneTapResponseType::noSavedCredentialFound);
}

TEST_F(ModuleObjectTest, PresentsFromTheTopOfThePresentedChainWithFreshNonces) {
  // Every interactive request answers an error, so each call ends at once and the test inspects
  // only what the library was asked.
  load(R"({"interactiveSignIn": {"error": {"code": -5}}})");
  auto root = showWindow();
  auto second = std::make_shared<ui::UIViewController>();
  auto third = std::make_shared<ui::UIViewController>();
  root->presentViewController(second);
  second->presentViewController(third);
  configure("", {});
  settle(object->createAccount());
  settle(object->presentExplicitSignIn());
  configure("fixed", {"drive", "email"});
  settle(object->createAccount());

  const auto asked = requests();
  ASSERT_EQ(asked.size(), 3u);
  // The presenter is the topmost controller of the presented chain, not the window's root.
  EXPECT_EQ(asked[0].presenter.lock(), third);
  EXPECT_EQ(asked[0].hint, std::nullopt);
  EXPECT_EQ(asked[0].scopes, std::nullopt);  // no configured scopes: none passed, not an empty list
  for (const auto& request : {asked[0], asked[1]}) {
    ASSERT_TRUE(request.nonce);
    // Without a configured nonce each request gets 64 lowercase hexadecimal characters, and the
    // next check shows two calls get different ones.
    EXPECT_EQ(request.nonce->size(), 64u);
    EXPECT_EQ(request.nonce->find_first_not_of("0123456789abcdef"), std::string::npos);
  }
  EXPECT_NE(asked[0].nonce, asked[1].nonce);
  // A configured nonce is passed through unchanged, together with the configured scopes.
  EXPECT_EQ(asked[2].nonce, "fixed");
  EXPECT_EQ(asked[2].scopes, (std::vector<std::string>{"drive", "email"}));
}

TEST_F(ModuleObjectTest, OfflineAccessSignsInAgainWithTheHintAndOnlyTheRequestedScopes) {
  load(R"({"storedSignIn": {"userID": "1", "profile": {"email": "ada@example.com"}},
           "interactiveSignIn": {"user": {"userID": "1", "accessToken": "at-2"}, "serverAuthCode": "code"}})");
  showWindow();
  configure("", {"configured"}, true);
  // Restoring the stored sign-in asks the library nothing, so the single recorded request comes
  // from requestScopes.
  settle(object->signIn());
  const auto result = settle(object->requestScopes({}));
  ASSERT_TRUE(result.value) << result.failure;
  const auto asked = requests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, SignInRequest::Kind::interactiveSignIn);
  // The hint is the stored user's e-mail, and the scopes are the requested empty list, not the
  // configured ones.
  EXPECT_EQ(asked[0].hint, "ada@example.com");
  EXPECT_EQ(asked[0].scopes, std::vector<std::string>{});  // passed through even when empty
  EXPECT_EQ(asked[0].nonce->size(), 64u);
}

TEST_F(ModuleObjectTest, ABodyKeepsTheConfigurationItStartedWith) {
  load(R"({"interactiveSignIn": {"error": {"code": -5}}})");
  showWindow();
  configure("first", {"a"});
  auto running = object->createAccount();  // its first step waits on the main queue
  std::atomic<bool> reconfigured = false;
  std::thread other([&] {
    configure("second", {"b"});  // hands the configuration to the main thread and waits
    reconfigured = true;
  });
  while (!reconfigured) MainQueue::shared().drain();
  // Joined only after its configure returned, which needed the drain loop above.
  other.join();
  // The running body is settled after the reconfigure, yet its request below still carries the
  // first configuration.
  settle(running);
  settle(object->createAccount());
  const auto asked = requests();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].nonce, "first");
  EXPECT_EQ(asked[0].scopes, std::vector<std::string>{"a"});
  EXPECT_EQ(asked[1].nonce, "second");
  EXPECT_EQ(asked[1].scopes, std::vector<std::string>{"b"});
}

TEST_F(ModuleObjectTest, APromiseStillSettlesAfterTheObjectIsDropped) {
  load(R"({"storedSignIn": {"userID": "1"}})");
  configure("", {});
  auto promise = object->signIn();
  // Dropping the last reference to the object does not cancel or reject the promise it handed out.
  object.reset();
  const auto restored = settle(promise);
  ASSERT_TRUE(restored.value);
  EXPECT_EQ(restored.value->type, quorin::googlesignin::OneTapResponseType::success);
}

}  // namespace
