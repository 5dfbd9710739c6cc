// The helpers of the sign-in module object: the presenter, the nonce, the
// property list and canonical text equality.

#include <gtest/gtest.h>

#include <string_view>

#include "google-signin-bridge/CanonicalText.h"
#include "google-signin-bridge/MakeNonce.h"
#include "google-signin-bridge/ReadGoogleServiceInfoValue.h"
#include "google-signin-bridge/TopViewController.h"
#include "foundation/NSBundle.h"
#include "testsupport/TempDir.h"
#include "ui/UIApplication.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowScene.h"

namespace {

using ui::UISceneActivationState;
using ui::UIViewController;
using ui::UIWindow;
using ui::UIWindowScene;

// Tests the helpers the sign-in module object uses: topViewController, makeNonce,
// readGoogleServiceInfoValue and canonicallyEqual. The fixture installs a fresh shared application
// before each test and clears it after, so scenes connected in one test never reach another. scene
// connects a scene in a given activation state, and window attaches a window with its own root
// controller to a scene, optionally making it key; the windows vector keeps every window made
// alive for the length of the test. The property-list test points the main bundle at a temporary
// directory; the rest depend only on their inputs.
class TopViewControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { ui::UIApplication::setSharedApplication(application); }
  void TearDown() override { ui::UIApplication::setSharedApplication(nullptr); }

  std::shared_ptr<UIWindowScene> scene(UISceneActivationState state) {
    auto made = std::make_shared<UIWindowScene>();
    made->setActivationState(state);
    application->connectScene(made);
    return made;
  }
  std::shared_ptr<UIWindow> window(const std::shared_ptr<UIWindowScene>& in, bool key) {
    auto made = std::make_shared<UIWindow>(foundation::CGRect{});
    made->setRootViewController(std::make_shared<UIViewController>());
    made->setWindowScene(in);
    if (key) made->makeKeyAndVisible();
    windows.push_back(made);
    return made;
  }

  std::shared_ptr<ui::UIApplication> application = std::make_shared<ui::UIApplication>();
  std::vector<std::shared_ptr<UIWindow>> windows;
};

// Each step adds one missing piece: no scene, then a scene with no window, then a window whose
// root controller is removed; all three give null.
TEST_F(TopViewControllerTest, NothingWithoutAWindowSceneOrAWindow) {
  EXPECT_EQ(quorin::googlesignin::topViewController(), nullptr);
  auto empty = scene(UISceneActivationState::foregroundActive);
  EXPECT_EQ(quorin::googlesignin::topViewController(), nullptr);
  auto shown = window(empty, false);
  shown->setRootViewController(nullptr);
  EXPECT_EQ(quorin::googlesignin::topViewController(), nullptr);
}

// The result is the last controller in the presented chain, not the root.
TEST_F(TopViewControllerTest, FollowsThePresentedChainToItsEnd) {
  auto root = window(scene(UISceneActivationState::foregroundActive), true)->rootViewController();
  EXPECT_EQ(quorin::googlesignin::topViewController(), root);
  auto second = std::make_shared<UIViewController>();
  auto third = std::make_shared<UIViewController>();
  root->presentViewController(second);
  second->presentViewController(third);
  EXPECT_EQ(quorin::googlesignin::topViewController(), third);
}

TEST_F(TopViewControllerTest, PrefersTheActiveSceneThenKeyWindows) {
  // The inactive scene is connected first so that, once no scene is active, it is the first window
  // scene.
  auto inactive = scene(UISceneActivationState::foregroundInactive);
  auto inactiveKey = window(inactive, true);
  auto active = scene(UISceneActivationState::foregroundActive);
  auto activeFirst = window(active, false);
  auto activeKey = window(active, true);
  EXPECT_EQ(quorin::googlesignin::topViewController(),
            activeKey->rootViewController());  // the active scene's key window

  activeKey->resignKeyWindow();  // no key window there: the first key window of any scene
  EXPECT_EQ(quorin::googlesignin::topViewController(), inactiveKey->rootViewController());

  inactiveKey->resignKeyWindow();  // no key window at all: the chosen scene's first window
  EXPECT_EQ(quorin::googlesignin::topViewController(), activeFirst->rootViewController());

  active->setActivationState(UISceneActivationState::background);  // none active: the first window scene
  // Making the inactive window key again shows that the chosen scene's key window is used.
  inactiveKey->makeKeyAndVisible();
  EXPECT_EQ(quorin::googlesignin::topViewController(), inactiveKey->rootViewController());
}

// Two calls in a row must differ, and each result is 64 characters drawn only from 0-9 and a-f.
TEST(MakeNonce, IsFreshAndSixtyFourLowercaseHexDigits) {
  const auto first = quorin::googlesignin::makeNonce();
  const auto second = quorin::googlesignin::makeNonce();
  for (const auto& nonce : {first, second}) {
    EXPECT_EQ(nonce.size(), 64u);
    EXPECT_EQ(nonce.find_first_not_of("0123456789abcdef"), std::string::npos) << nonce;
  }
  EXPECT_NE(first, second);
}

TEST(ReadGoogleServiceInfoValue, ReadsTheFileAnewOnEveryCall) {
  testsupport::TempDir package;
  // Pointing the main bundle at an empty directory makes the file missing for the first read.
  foundation::NSBundle::setMainBundlePath(package.path());
  EXPECT_EQ(quorin::googlesignin::readGoogleServiceInfoValue("CLIENT_ID"), std::nullopt);  // no file

  const auto file = package / "GoogleService-Info.plist";
  testsupport::writeFile(file, R"(<?xml version="1.0"?><plist version="1.0"><dict>
    <key>CLIENT_ID</key><string>ios-1</string><key>WEB_CLIENT_ID</key><true/></dict></plist>)");
  EXPECT_EQ(quorin::googlesignin::readGoogleServiceInfoValue("CLIENT_ID"), "ios-1");
  // A key whose value is not a string reads as absent.
  EXPECT_EQ(quorin::googlesignin::readGoogleServiceInfoValue("WEB_CLIENT_ID"), std::nullopt);  // not text

  // Rewriting the file changes the next result, so nothing read earlier is kept.
  testsupport::writeFile(file, R"(<?xml version="1.0"?><plist version="1.0"><dict>
    <key>CLIENT_ID</key><string>ios-2</string></dict></plist>)");
  EXPECT_EQ(quorin::googlesignin::readGoogleServiceInfoValue("CLIENT_ID"), "ios-2");

  // A root that is not a dictionary gives absent for any key.
  testsupport::writeFile(file, R"(<?xml version="1.0"?><plist version="1.0"><array/></plist>)");
  EXPECT_EQ(quorin::googlesignin::readGoogleServiceInfoValue("CLIENT_ID"), std::nullopt);
}

TEST(CanonicallyEqual, EquivalentFormsMatchButCaseAndOtherTextsDoNot) {
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"jos\xC3\xA9@example.com", "jose\xCC\x81@example.com", true},  // é precomposed and decomposed
      {"\xE1\xBA\xA0", "A\xCC\xA3", true},                            // Ạ
      {"ya29.token", "ya29.token", true},
      {"", "", true},
      {"ya29.Token", "ya29.token", false},
      {"jos\xC3\xA9", "jose", false},
      {"\xEF\xAC\x81", "fi", false},  // the ligature is only compatibility-equivalent
  };
  // Equality holds between canonically equivalent forms, such as precomposed against decomposed,
  // but not across case, different text or compatibility-only equivalents such as the ligature;
  // two empty texts are equal.
  for (const auto& c : cases) {
    EXPECT_EQ(quorin::googlesignin::canonicallyEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
  }
}

}  // namespace
