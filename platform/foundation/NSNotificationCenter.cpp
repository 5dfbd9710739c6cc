/*
 * Keeps registrations in a vector under one mutex. Posting copies the matching receivers' shared
 * pointers and then calls them unlocked. Before each call it checks the receiver's `registered`
 * flag, which removal clears before erasing.
 */
#include "foundation/NSNotificationCenter.h"

#include <algorithm>

namespace foundation {

NSNotificationCenter& NSNotificationCenter::defaultCenter() {
  // Never destroyed: observers may be removed during static destruction.
  static NSNotificationCenter* center = new NSNotificationCenter();
  return *center;
}

void NSNotificationCenter::addObserver(const void* observer, Handler handler, const std::string& name,
                                       const void* sender) {
  std::lock_guard lock(mutex_);
  // Every call adds a registration, so adding the same observer twice for a name delivers twice.
  registrations_.push_back({observer, name, sender, std::make_shared<Receiver>(std::move(handler))});
}

void NSNotificationCenter::removeObserver(const void* observer, const std::string& name) {
  std::lock_guard lock(mutex_);
  std::erase_if(registrations_, [&](const Registration& r) {
    if (r.observer != observer || r.name != name) return false;
    r.receiver->registered = false;
    return true;
  });
}

void NSNotificationCenter::postNotification(const NSNotification& notification) {
  // The handlers run outside the lock, so that they may add, remove and post.
  std::vector<std::shared_ptr<Receiver>> receivers;
  {
    std::lock_guard lock(mutex_);
    for (const auto& r : registrations_) {
      // A null sender filter matches any poster; otherwise the poster's raw pointer must be equal
      // to it.
      if (r.name == notification.name && (r.sender == nullptr || r.sender == notification.object.get())) {
        receivers.push_back(r.receiver);
      }
    }
  }
  for (const auto& receiver : receivers) {
    // The copied shared pointer keeps the handler alive even if it was erased meanwhile; the flag
    // skips it.
    if (receiver->registered) receiver->handler(notification);
  }
}

void NSNotificationCenter::postNotificationName(const std::string& name, std::shared_ptr<void> object) {
  postNotification({name, std::move(object)});
}

}  // namespace foundation
