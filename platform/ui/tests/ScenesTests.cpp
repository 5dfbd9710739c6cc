// Scenes, their windows and key window, and presented view controllers.

#include <gtest/gtest.h>

#include "ui/UIApplication.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowScene.h"

namespace {

using ui::UIViewController;
using ui::UIWindow;
using ui::UIWindowScene;

TEST(UIWindowScene, ListsItsLiveWindowsInOrderAndOneKeyWindow) {
  auto scene = std::make_shared<UIWindowScene>();
  // Empty frames are enough here, because only membership and key state are checked.
  auto first = std::make_shared<UIWindow>(foundation::CGRect{});
  auto second = std::make_shared<UIWindow>(foundation::CGRect{});
  first->setWindowScene(scene);
  second->setWindowScene(scene);
  // Listed in the order the windows joined.
  EXPECT_EQ(scene->windows(), (std::vector<std::shared_ptr<UIWindow>>{first, second}));
  EXPECT_EQ(scene->keyWindow(), nullptr);

  first->makeKeyAndVisible();
  // Making the second window key resigns the first, since both are in the same scene.
  second->makeKeyAndVisible();
  EXPECT_FALSE(first->isKeyWindow());
  EXPECT_EQ(scene->keyWindow(), second);
  // Windows start hidden; making one key also shows it.
  EXPECT_FALSE(second->isHidden());

  auto other = std::make_shared<UIWindowScene>();
  // Moving to another scene takes the window out of the first; it stays key, so it becomes the
  // other scene's key window.
  second->setWindowScene(other);
  EXPECT_EQ(scene->windows(), (std::vector<std::shared_ptr<UIWindow>>{first}));
  EXPECT_EQ(other->keyWindow(), second);
  first.reset();
  // The scene holds windows weakly, so dropping the last reference empties its list.
  EXPECT_TRUE(scene->windows().empty());
}

TEST(UIApplication, ConnectsAndDisconnectsScenesInOrder) {
  ui::UIApplication application;
  auto a = std::make_shared<UIWindowScene>();
  auto b = std::make_shared<UIWindowScene>();
  application.connectScene(a);
  application.connectScene(b);
  EXPECT_EQ(application.connectedScenes().size(), 2u);
  application.disconnectScene(a);
  ASSERT_EQ(application.connectedScenes().size(), 1u);
  EXPECT_EQ(application.connectedScenes()[0], b);
  // b is still connected, yet its state is unattached, so connecting alone does not activate a
  // scene.
  EXPECT_EQ(b->activationState(), ui::UISceneActivationState::unattached);
}

TEST(UIViewController, PresentsOneAtATimeAndDismissesTheRestOfTheChain) {
  auto root = std::make_shared<UIViewController>();
  auto second = std::make_shared<UIViewController>();
  auto third = std::make_shared<UIViewController>();
  EXPECT_TRUE(root->presentViewController(second));
  EXPECT_TRUE(second->presentViewController(third));
  EXPECT_FALSE(root->presentViewController(std::make_shared<UIViewController>()));  // already presenting
  // third already has a presenter, so no other controller may present it.
  EXPECT_FALSE(std::make_shared<UIViewController>()->presentViewController(third));  // shown elsewhere
  // A controller cannot present itself.
  EXPECT_FALSE(third->presentViewController(third));
  EXPECT_EQ(third->presentingViewController(), second);

  // Dismissing at the root recurses: second's link to third goes too, and third loses its
  // presenter.
  root->dismissViewController();
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(second->presentedViewController(), nullptr);
  EXPECT_EQ(third->presentingViewController(), nullptr);
}

}  // namespace
