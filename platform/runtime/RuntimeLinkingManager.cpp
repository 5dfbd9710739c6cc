/*
 * Keeps one process-wide delivery target, a weakly held job queue and listeners, behind a mutex;
 * attach replaces it and both delivery calls go through post. post answers false when the queue is
 * gone, otherwise queues a job and returns what the queue's post answers. The listeners are locked
 * again inside the job, so an event for listeners that went away before the job ran is dropped
 * without a call.
 */
#include "runtime/RuntimeLinkingManager.h"

#include <mutex>

#include "foundation/ThreadCheck.h"

namespace runtime {

namespace {

struct Target {
  std::weak_ptr<js::JobQueue> queue;
  std::weak_ptr<LinkingListeners> listeners;
};

std::mutex targetMutex;
Target target;

bool post(std::function<void(JSContextRef, LinkingListeners&)> delivery) {
  Target current;
  {
    std::lock_guard lock(targetMutex);
    // Copying under the lock lets the posting below run without holding the mutex.
    current = target;
  }
  auto queue = current.queue.lock();
  if (!queue) return false;
  return queue->post([weakListeners = current.listeners, delivery = std::move(delivery)](JSContextRef ctx) {
    if (auto listeners = weakListeners.lock()) delivery(ctx, *listeners);
  });
}

}  // namespace

void RuntimeLinkingManager::attach(std::weak_ptr<js::JobQueue> queue, std::weak_ptr<LinkingListeners> listeners) {
  std::lock_guard lock(targetMutex);
  target = Target{std::move(queue), std::move(listeners)};
}

bool RuntimeLinkingManager::openURL(ui::UIApplication&, const foundation::URL& url, const foundation::Dictionary&) {
  foundation::assertOnMainThread();
  return post([url](JSContextRef ctx, LinkingListeners& listeners) { listeners.deliverURL(ctx, url); });
}

bool RuntimeLinkingManager::continueUserActivity(ui::UIApplication&, const foundation::NSUserActivity& userActivity,
                                                 const ui::RestorationHandler&) {
  foundation::assertOnMainThread();
  return post([userActivity](JSContextRef ctx, LinkingListeners& listeners) {
    listeners.deliverUserActivity(ctx, userActivity);
  });
}

}  // namespace runtime
