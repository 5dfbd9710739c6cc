/*
 * Counts running calls under a mutex; the last `end` wakes waiters, which recheck the count before
 * returning.
 */
#include "appframework/CallsInFlight.h"

namespace appframework {

void CallsInFlight::begin() {
  std::lock_guard lock(mutex_);
  ++running_;
}

void CallsInFlight::end() {
  std::lock_guard lock(mutex_);
  if (--running_ == 0) none_.notify_all();
}

void CallsInFlight::waitUntilNone() {
  std::unique_lock lock(mutex_);
  none_.wait(lock, [this] { return running_ == 0; });
}

}  // namespace appframework
