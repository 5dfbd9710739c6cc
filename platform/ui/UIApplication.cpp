/*
 * Keeps the process's application in one static slot that is read and written with atomic
 * shared_ptr operations. It also records the first termination request: that call stops the main
 * queue, and its exit code is answered afterwards.
 */
#include "ui/UIApplication.h"

#include "foundation/ClassRegistry.h"
#include "foundation/MainQueue.h"
#include "foundation/ThreadCheck.h"

namespace ui {

namespace {
std::shared_ptr<UIApplication>& sharedSlot() {
  static std::shared_ptr<UIApplication> application;
  return application;
}

// The standard application class, made when no principal class is named.
const foundation::ClassRegistration<UIApplication, UIApplication> registration;
}  // namespace

std::shared_ptr<UIApplication> UIApplication::sharedApplication() {
  return std::atomic_load(&sharedSlot());
}

void UIApplication::setSharedApplication(std::shared_ptr<UIApplication> application) {
  std::atomic_store(&sharedSlot(), std::move(application));
}

void UIApplication::connectScene(std::shared_ptr<UIScene> scene) {
  foundation::assertOnMainThread();
  // A null scene is dropped. The same scene connected twice is listed twice, and disconnectScene
  // then removes both, since std::erase removes every equal pointer.
  if (scene) connectedScenes_.push_back(std::move(scene));
}

void UIApplication::disconnectScene(const std::shared_ptr<UIScene>& scene) {
  foundation::assertOnMainThread();
  std::erase(connectedScenes_, scene);
}

void UIApplication::terminate(int exitCode) {
  // exchange returns the old flag, so only the first caller goes on; terminate(3) after
  // terminate(0) changes nothing.
  if (terminating_.exchange(true)) return;
  exitCode_ = exitCode;
  if (terminationObserver_) terminationObserver_(exitCode);
  foundation::MainQueue::shared().stop();
}

std::optional<int> UIApplication::exitCode() const {
  if (!terminating_) return std::nullopt;
  return exitCode_.load();
}

}  // namespace ui
