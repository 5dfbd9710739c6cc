#pragma once

// The notification centre: observers register for a notification name, and
// optionally for one sender; posting delivers the notification to every
// observer registered for that name whose sender filter is empty or is the
// very object that posted (identity, not equality).
//
// Contract:
// - Delivery is synchronous, on the posting thread, in the order the
//   observers were added, before `postNotification` returns.
// - An observer is identified by an opaque pointer (usually `this`). The
//   centre never dereferences it; the handler runs only while the observer is
//   registered, so an observer must remove itself before it is destroyed.
// - `removeObserver(observer, name)` removes that observer's registrations for
//   the name, whatever their sender filter. Removing what is not registered
//   does nothing.
// - A registration removed before its turn in a delivery (by an earlier
//   handler, or by another thread) is not called; one added during a delivery
//   is called from the next post on.
// Threads: every method may be called from any thread. Removal does not wait
// for a handler that is running on another thread at that moment: an observer
// that may be destroyed while another thread posts to it must not be posted
// to from that thread (views post and remove on the main thread only).

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/NSNotification.h"

namespace foundation {

class NSNotificationCenter {
 public:
  using Handler = std::function<void(const NSNotification&)>;

  // The process-wide centre.
  static NSNotificationCenter& defaultCenter();

  NSNotificationCenter() = default;
  NSNotificationCenter(const NSNotificationCenter&) = delete;
  NSNotificationCenter& operator=(const NSNotificationCenter&) = delete;

  // Registers `handler` for notifications named `name`; with a `sender`, only
  // for those that this object posts.
  void addObserver(const void* observer, Handler handler, const std::string& name, const void* sender = nullptr);
  void removeObserver(const void* observer, const std::string& name);

  void postNotification(const NSNotification& notification);
  void postNotificationName(const std::string& name, std::shared_ptr<void> object);

 private:
  // Shared with deliveries in progress, which skip it once it is removed.
  struct Receiver {
    explicit Receiver(Handler h) : handler(std::move(h)) {}
    Handler handler;
    std::atomic<bool> registered{true};
  };
  struct Registration {
    const void* observer;
    std::string name;
    const void* sender;
    std::shared_ptr<Receiver> receiver;
  };


  std::mutex mutex_;
  std::vector<Registration> registrations_;
};

}  // namespace foundation
