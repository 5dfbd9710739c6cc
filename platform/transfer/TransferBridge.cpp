/*
 * Runs each fetch as its own session over one shared delegate queue of ten operations, keeping
 * weak pointers to the tasks so invalidateAndCancel can cancel those still alive; after that, new
 * fetches are cancelled before they are resumed.
 */
#include "transfer/TransferBridge.h"

#include <algorithm>

#include "transfer/NSURLSession.h"
#include "transfer/TransferRequest.h"

namespace transfer {

TransferBridge::TransferBridge() : delegateQueue_(std::make_shared<foundation::NSOperationQueue>(10)) {}

TransferBridge::~TransferBridge() {
  invalidateAndCancel();
}

void TransferBridge::fetch(foundation::PropertyValue options, NSURLRequest request,
                           DataTaskCompletionHandler completionHandler, DataTaskDataHandler dataHandler) {
  auto delegate = std::make_shared<TransferRequest>(std::move(options));
  auto session = NSURLSession::sessionWithDelegate(std::move(delegate), delegateQueue_);
  auto task = session->dataTaskWithRequest(std::move(request), std::move(completionHandler), std::move(dataHandler));
  {
    std::lock_guard lock(mutex_);
    if (invalidated_) {
      task->cancel();
    } else {
      // Expired entries are pruned on each fetch, so the list only grows with live tasks.
      std::erase_if(tasks_, [](const auto& held) { return held.expired(); });
      tasks_.push_back(task);
    }
  }
  // Resumed outside the lock; after invalidation the closed queue refuses the task and resume
  // reports the cancellation at once.
  task->resume();
}

void TransferBridge::invalidateAndCancel() {
  {
    std::lock_guard lock(mutex_);
    invalidated_ = true;
    for (const auto& held : tasks_) {
      if (auto task = held.lock()) task->cancel();
    }
    tasks_.clear();
  }
  delegateQueue_->close();
}

}  // namespace transfer
