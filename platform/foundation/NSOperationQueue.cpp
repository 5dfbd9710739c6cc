/*
 * Posts each block to a thread pool sized to the maximum count. The mutex orders adds against
 * `close`, so a block is either posted before the pool ends and is waited for, or is refused.
 */
#include "foundation/NSOperationQueue.h"

#include <asio/post.hpp>

namespace foundation {

NSOperationQueue::NSOperationQueue(unsigned maxConcurrentOperationCount)
    : maxConcurrentOperationCount_(maxConcurrentOperationCount), pool_("operations", maxConcurrentOperationCount) {}

NSOperationQueue::~NSOperationQueue() {
  close();
}

bool NSOperationQueue::addOperationWithBlock(std::function<void()> block) {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  asio::post(pool_.context(), std::move(block));
  return true;
}

void NSOperationQueue::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  pool_.end(ThreadPool::AtEnd::wait);
}

}  // namespace foundation
