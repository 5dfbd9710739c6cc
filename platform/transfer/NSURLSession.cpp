/*
 * Builds sessions and their data tasks; each task holds a shared pointer to its session, and the
 * session holds its delegate and delegate queue, so all three stay alive while a task exists.
 */
#include "transfer/NSURLSession.h"

namespace transfer {

std::shared_ptr<NSURLSession> NSURLSession::sessionWithDelegate(
    std::shared_ptr<NSURLSessionDelegate> delegate, std::shared_ptr<foundation::NSOperationQueue> delegateQueue) {
  return std::make_shared<NSURLSession>(std::move(delegate), std::move(delegateQueue));
}

// shared_from_this needs a session owned by a shared_ptr, as sessionWithDelegate makes it; the
// task is only created here, not resumed.
std::shared_ptr<NSURLSessionDataTask> NSURLSession::dataTaskWithRequest(NSURLRequest request,
                                                                        DataTaskCompletionHandler completionHandler,
                                                                        DataTaskDataHandler dataHandler) {
  return std::make_shared<NSURLSessionDataTask>(shared_from_this(), std::move(request), std::move(completionHandler),
                                                std::move(dataHandler));
}

}  // namespace transfer
