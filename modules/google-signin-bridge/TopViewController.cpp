/*
 * Finds the view controller to present sign-in from. It gathers the application's connected window
 * scenes and lets chooseWindow pick a scene and then a window. It then walks the presented chain
 * from that window's root view controller to the last link. A missing application, scene or window
 * yields nothing.
 */
#include "google-signin-bridge/TopViewController.h"

#include <vector>

#include "foundation/ThreadCheck.h"
#include "ui/UIApplication.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowScene.h"

namespace quorin::googlesignin {

namespace {

std::shared_ptr<ui::UIWindow> chooseWindow(const std::vector<std::shared_ptr<ui::UIWindowScene>>& scenes) {
  std::shared_ptr<ui::UIWindowScene> scene;
  for (const auto& candidate : scenes) {
    if (candidate->activationState() == ui::UISceneActivationState::foregroundActive) {
      scene = candidate;
      break;
    }
  }
  // When no scene is foreground-active, the first window scene is used; with no window scenes at
  // all the result is nothing.
  if (!scene && !scenes.empty()) scene = scenes.front();
  if (!scene) return nullptr;

  if (auto key = scene->keyWindow()) return key;
  // The key window may belong to another scene, so every scene's windows are searched before
  // falling back to the chosen scene's first window.
  for (const auto& candidate : scenes) {
    for (const auto& window : candidate->windows()) {
      if (window->isKeyWindow()) return window;
    }
  }
  const auto windows = scene->windows();
  return windows.empty() ? nullptr : windows.front();
}

}  // namespace

std::shared_ptr<ui::UIViewController> topViewController() {
  foundation::assertOnMainThread();
  auto application = ui::UIApplication::sharedApplication();
  if (!application) return nullptr;
  std::vector<std::shared_ptr<ui::UIWindowScene>> scenes;
  for (const auto& scene : application->connectedScenes()) {
    if (auto windowScene = std::dynamic_pointer_cast<ui::UIWindowScene>(scene)) scenes.push_back(windowScene);
  }
  auto window = chooseWindow(scenes);
  if (!window) return nullptr;
  auto top = window->rootViewController();
  while (top && top->presentedViewController()) top = top->presentedViewController();
  return top;
}

}  // namespace quorin::googlesignin
