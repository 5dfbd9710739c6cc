#include "foundation/NSOperationQueue.h"

#include <asio/post.hpp>

namespace foundation {

NSOperationQueue::NSOperationQueue(unsigned maxConcurrentOperationCount)
    : maxConcurrentOperationCount_(maxConcurrentOperationCount), pool_(maxConcurrentOperationCount) {}

NSOperationQueue::~NSOperationQueue() {
  close();
}

bool NSOperationQueue::addOperationWithBlock(std::function<void()> block) {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  asio::post(pool_, std::move(block));
  return true;
}

void NSOperationQueue::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  // Without a stop(), join() lets the pool finish every queued operation.
  std::call_once(joined_, [this] { pool_.join(); });
}

}  // namespace foundation
