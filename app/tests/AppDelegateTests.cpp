// The application delegate against the real runtime: launch order, launch
// options, URL and user-activity forwarding, restoration handlers.

#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "appframework/AppEventDispatcher.h"
#include "foundation/MainQueue.h"
#include "foundation/NSBundle.h"
#include "testsupport/JSEvaluation.h"
#include "testsupport/TempDir.h"
#include "ui/UIApplication.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowScene.h"

namespace {

using foundation::Dictionary;
using foundation::URL;

// A subscriber driven by the test: answers what it is told and records what
// it saw, with whether the runtime was already started at the launch.
class RecordingSubscriber : public appframework::AppEventSubscriber {
 public:
  // What each message answers; a test sets these before driving the delegate, and all start false.
  bool launchAnswer = false;
  bool urlAnswer = false;
  bool activityAnswer = false;
  // When set, it is called with the restoration handler the dispatcher received, so a test can
  // invoke it from within the dispatch.
  std::function<void(ui::RestorationHandler&)> onActivity;

  std::vector<std::string> events;
  // The outer optional records whether a launch was seen at all, and the inner one keeps the
  // options as passed, so a launch without options can be told from no launch.
  std::optional<std::optional<Dictionary>> launchOptions;
  // Set by the fixture; it is called during the launch message to learn whether the runtime was
  // already running when the dispatcher was told.
  std::function<bool()> runtimeStarted;
  bool runtimeStartedAtLaunch = false;

  bool didFinishLaunchingWithOptions(ui::UIApplication&, const std::optional<Dictionary>& options) override {
    events.push_back("launch");
    launchOptions = options;
    // With no probe set, the launch counts as not started.
    runtimeStartedAtLaunch = runtimeStarted && runtimeStarted();
    return launchAnswer;
  }
  bool openURL(ui::UIApplication&, const URL& url, const Dictionary&) override {
    events.push_back("dispatcher url " + url.absoluteString());
    return urlAnswer;
  }
  bool continueUserActivity(ui::UIApplication&, const foundation::NSUserActivity& activity,
                            ui::RestorationHandler handler) override {
    events.push_back("dispatcher activity " + activity.activityType);
    if (onActivity) onActivity(handler);
    return activityAnswer;
  }
};

class AppDelegateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Makes the test thread the main thread, so the delegate's main-thread assertions pass.
    foundation::MainQueue::shared().adoptCurrentThreadAsMain();
    // At load, the bundle records the typeof of each of the four host bindings and collects url
    // and userActivity events into received. Its app stores its props, or the string none when
    // they are undefined, for js() to read.
    testsupport::writeFile(package / "main.jsbundle", R"(
      globalThis.bindingsAtLoad = [host.nativeModules, host.bridge, host.views, host.transfer].map((b) => typeof b);
      globalThis.received = [];
      host.linking.addListener("url", (e) => received.push("url " + e.url));
      host.linking.addListener("userActivity", (e) => received.push("activity " + e.activityType + " " + e.webpageURL));
      host.registerApp("main", (props) => { globalThis.props = props === undefined ? "none" : props; });
    )");
    // The host delegate looks up main.jsbundle in the main bundle, which is now this temporary
    // package.
    foundation::NSBundle::setMainBundlePath(package.path());
    // The dispatcher is process-wide, so subscribers left over from other tests are removed before
    // this one registers, and again in TearDown.
    appframework::AppEventDispatcher::shared().removeAllSubscribers();
    subscriber = std::make_shared<RecordingSubscriber>();
    // Captures this, not the delegate, so the probe checks whichever delegate the fixture holds at
    // call time, including one replaced inside a loop.
    subscriber->runtimeStarted = [this] { return delegate->runtimeFactory() && delegate->runtimeFactory()->isStarted(); };
    appframework::AppEventDispatcher::shared().registerSubscriber(subscriber);
  }
  void TearDown() override { appframework::AppEventDispatcher::shared().removeAllSubscribers(); }

  // Launches and waits until the bundle's app has run.
  bool launch(const std::optional<Dictionary>& options) {
    const bool answer = delegate->didFinishLaunchingWithOptions(application, options);
    // Blocks on the factory's launched future, so js() afterwards sees the globals the app set.
    EXPECT_TRUE(delegate->runtimeFactory()->launched().get());
    return answer;
  }
  std::string js(const std::string& script) { return testsupport::evaluate(*delegate->runtimeFactory()->runtime(), script); }

  testsupport::TempDir package;
  ui::UIApplication application;
  std::shared_ptr<quorin::AppDelegate> delegate = std::make_shared<quorin::AppDelegate>();
  std::shared_ptr<RecordingSubscriber> subscriber;
};

TEST_F(AppDelegateTest, FieldsStartEmptyAndLaunchFillsThem) {
  EXPECT_EQ(delegate->window(), nullptr);
  EXPECT_EQ(delegate->runtimeDelegate(), nullptr);
  EXPECT_EQ(delegate->runtimeFactory(), nullptr);
  launch(std::nullopt);
  ASSERT_NE(delegate->window(), nullptr);
  // The window is created with the main screen's bounds as its frame.
  EXPECT_EQ(delegate->window()->frame(), ui::UIScreen::mainScreen()->bounds());
  EXPECT_EQ(delegate->runtimeFactory()->delegate(), delegate->runtimeDelegate());
  // The runtime, not the delegate, showed the window with its root view.
  EXPECT_TRUE(delegate->window()->isKeyWindow());
  EXPECT_FALSE(delegate->window()->isHidden());
  ASSERT_NE(delegate->window()->rootViewController(), nullptr);
}

TEST_F(AppDelegateTest, TheWindowBecomesTheKeyWindowOfTheForegroundActiveScene) {
  auto shared = std::make_shared<ui::UIApplication>();
  auto background = std::make_shared<ui::UIWindowScene>();
  background->setActivationState(ui::UISceneActivationState::background);
  auto active = std::make_shared<ui::UIWindowScene>();
  active->setActivationState(ui::UISceneActivationState::foregroundActive);
  shared->connectScene(background);
  shared->connectScene(active);
  ui::UIApplication::setSharedApplication(shared);
  // The shared application has one background and one foreground-active scene; only the active one
  // may receive the window.
  launch(std::nullopt);
  ui::UIApplication::setSharedApplication(nullptr);
  EXPECT_EQ(delegate->window()->windowScene(), active);
  EXPECT_EQ(active->keyWindow(), delegate->window());
  EXPECT_TRUE(background->windows().empty());
}

TEST_F(AppDelegateTest, DependencyProviderIsSetBeforeTheRuntimeStarts) {
  // The runtime installs the provider's bindings as it starts: a provider
  // set later would leave the bundle without them (or the start failing).
  launch(std::nullopt);
  ASSERT_NE(delegate->runtimeFactory()->runtime(), nullptr);
  // Each of the four bindings was already an object while the bundle was loading, not undefined.
  EXPECT_EQ(js("bindingsAtLoad"), R"(["object","object","object","object"])");
}

TEST_F(AppDelegateTest, LaunchWithoutOptionsPassesNoneToRuntimeAndDispatcher) {
  launch(std::nullopt);
  EXPECT_EQ(js("props"), "\"none\"");
  ASSERT_TRUE(subscriber->launchOptions.has_value());
  // The dispatcher did see a launch, with nullopt rather than an empty dictionary.
  EXPECT_FALSE(subscriber->launchOptions->has_value());
}

TEST_F(AppDelegateTest, LaunchWithOptionsPassesTheSameKeysAndValues) {
  const Dictionary options{{"UIApplicationLaunchOptionsURLKey", *URL::URLWithString("quorin://chat/7")},
                           {"UIApplicationLaunchOptionsSourceApplicationKey", std::string("com.example.mail")}};
  launch(options);
  // The props reach JavaScript with their keys sorted and the URL value turned into its string.
  EXPECT_EQ(js("JSON.stringify(props)"),
            R"("{\"UIApplicationLaunchOptionsSourceApplicationKey\":\"com.example.mail\",)"
            R"(\"UIApplicationLaunchOptionsURLKey\":\"quorin://chat/7\"}")");
  EXPECT_EQ(subscriber->launchOptions->value(), options);
}

TEST_F(AppDelegateTest, LaunchAnswersTheDispatcherAndStartsTheRuntimeFirst) {
  for (const bool answer : {false, true}) {
    SCOPED_TRACE(answer);
    // A fresh delegate on each pass, since each launch builds a new factory and runtime; the
    // runtimeStarted probe follows it because it reads through the fixture.
    delegate = std::make_shared<quorin::AppDelegate>();
    subscriber->launchAnswer = answer;
    EXPECT_EQ(launch(std::nullopt), answer);
    // Shows that the runtime was started before the dispatcher ran, whichever answer the
    // dispatcher gives.
    EXPECT_TRUE(subscriber->runtimeStartedAtLaunch);
  }
}

TEST_F(AppDelegateTest, OpenedURLGoesToTheLinkingManagerOnlyWhenTheDispatcherDeclines) {
  launch(std::nullopt);
  subscriber->urlAnswer = true;
  EXPECT_TRUE(delegate->openURL(application, *URL::URLWithString("quorin://taken"), {}));
  subscriber->urlAnswer = false;
  EXPECT_TRUE(delegate->openURL(application, *URL::URLWithString("quorin://declined"), {}));
  // The taken URL stops at the dispatcher, and only the declined one reaches the bundle through
  // the linking manager.
  EXPECT_EQ(js("received"), R"(["url quorin://declined"])");
  EXPECT_EQ(subscriber->events,
            (std::vector<std::string>{"launch", "dispatcher url quorin://taken", "dispatcher url quorin://declined"}));
}

TEST_F(AppDelegateTest, OpenedURLNobodyHandlesAnswersFalse) {
  // No runtime runs: the linking manager cannot deliver.
  delegate.reset();
  // A delegate that never launched has no runtime to deliver to, so with the subscriber answering
  // false nothing handles the URL.
  quorin::AppDelegate idle;
  EXPECT_FALSE(idle.openURL(application, *URL::URLWithString("quorin://nobody"), {}));
}

TEST_F(AppDelegateTest, UserActivityReachesBothInOrderAndEitherCounts) {
  launch(std::nullopt);
  const foundation::NSUserActivity activity{"com.quorin.chat", URL::URLWithString("https://quorin.example/c/1")};
  subscriber->activityAnswer = true;
  EXPECT_TRUE(delegate->continueUserActivity(application, activity, [](auto) {}));
  EXPECT_EQ(js("received"), R"(["activity com.quorin.chat https://quorin.example/c/1"])");
  EXPECT_EQ(subscriber->events.back(), "dispatcher activity com.quorin.chat");

  // With no runtime running, the dispatcher's answer alone decides.
  delegate.reset();
  quorin::AppDelegate idle;
  // activityAnswer is still true from above, so the idle delegate answers true on the dispatcher
  // alone.
  EXPECT_TRUE(idle.continueUserActivity(application, activity, [](auto) {}));
  subscriber->activityAnswer = false;
  EXPECT_FALSE(idle.continueUserActivity(application, activity, [](auto) {}));
}

TEST_F(AppDelegateTest, RestorationHandlerPassesObjectsOnUnchanged) {
  launch(std::nullopt);
  const auto restorable = std::make_shared<ui::UIUserActivityRestoring>();
  std::vector<std::optional<ui::RestorableObjects>> seen;
  auto systemHandler = [&seen](std::optional<ui::RestorableObjects> objects) { seen.push_back(std::move(objects)); };
  subscriber->onActivity = [&](ui::RestorationHandler& handler) {
    // Calls the handler twice, first with objects and then with nullopt, so both forms must cross
    // the forwarding wrapper in order.
    handler(ui::RestorableObjects{restorable});
    handler(std::nullopt);
  };
  delegate->continueUserActivity(application, {"com.quorin.chat", std::nullopt}, systemHandler);
  ASSERT_EQ(seen.size(), 2u);
  ASSERT_TRUE(seen[0].has_value());
  EXPECT_EQ(*seen[0], ui::RestorableObjects{restorable});
  EXPECT_FALSE(seen[1].has_value());
}

}  // namespace
