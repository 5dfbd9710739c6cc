#pragma once

// A URL session: requests made on behalf of one delegate, whose challenges
// and completions run on the delegate queue the session was given.
//
// Contract: the session keeps its delegate and its delegate queue alive while
// a task of it exists. `dataTaskWithRequest` makes a task; nothing happens
// until the task is resumed (see transfer/NSURLSessionDataTask.h).
// Threads: any.

#include <memory>

#include "foundation/NSOperationQueue.h"
#include "transfer/NSURLSessionDataTask.h"
#include "transfer/NSURLSessionDelegate.h"

namespace transfer {

class NSURLSession : public std::enable_shared_from_this<NSURLSession> {
 public:
  static std::shared_ptr<NSURLSession> sessionWithDelegate(std::shared_ptr<NSURLSessionDelegate> delegate,
                                                           std::shared_ptr<foundation::NSOperationQueue> delegateQueue);

  NSURLSession(std::shared_ptr<NSURLSessionDelegate> delegate,
               std::shared_ptr<foundation::NSOperationQueue> delegateQueue)
      : delegate_(std::move(delegate)), delegateQueue_(std::move(delegateQueue)) {}

  NSURLSessionDelegate& delegate() const { return *delegate_; }
  foundation::NSOperationQueue& delegateQueue() const { return *delegateQueue_; }

  std::shared_ptr<NSURLSessionDataTask> dataTaskWithRequest(NSURLRequest request,
                                                            DataTaskCompletionHandler completionHandler,
                                                            DataTaskDataHandler dataHandler = {});

 private:
  std::shared_ptr<NSURLSessionDelegate> delegate_;
  std::shared_ptr<foundation::NSOperationQueue> delegateQueue_;
};

}  // namespace transfer
