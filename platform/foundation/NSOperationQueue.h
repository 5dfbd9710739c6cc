#pragma once

// A queue of operations that runs up to a fixed number of them at once, each
// on a thread of the queue's own pool (the platform's NSOperationQueue with a
// maximum concurrent operation count), named "quorin.operations".
//
// Contract: operations start in the order they were added; at most
// `maxConcurrentOperationCount` run at the same time. `close` waits until
// every operation already added has finished and refuses new ones
// (`addOperationWithBlock` then answers false and drops the block on the
// calling thread). The destructor closes the queue.
// Threads: `addOperationWithBlock` from any thread, including from an
// operation; `close` from any thread except one of the queue's own.

#include <functional>
#include <mutex>

#include "foundation/ThreadPool.h"

namespace foundation {

class NSOperationQueue {
 public:
  explicit NSOperationQueue(unsigned maxConcurrentOperationCount);
  ~NSOperationQueue();

  NSOperationQueue(const NSOperationQueue&) = delete;
  NSOperationQueue& operator=(const NSOperationQueue&) = delete;

  unsigned maxConcurrentOperationCount() const { return maxConcurrentOperationCount_; }
  bool addOperationWithBlock(std::function<void()> block);
  void close();

 private:
  const unsigned maxConcurrentOperationCount_;
  ThreadPool pool_;
  std::mutex mutex_;
  bool closed_ = false;
};

}  // namespace foundation
