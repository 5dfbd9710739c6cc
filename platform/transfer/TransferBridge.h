#pragma once

// The file and HTTP transfer bridge: runs the bundle's fetch requests.
//
// Contract:
// - Each `fetch` makes a `TransferRequest` holding the options, a URL session
//   for that request alone with the request as its delegate, and one data
//   task, resumed at once.
// - Every session shares the bridge's delegate queue, which runs up to ten
//   operations at once; a request runs, and its challenges are decided, on
//   that queue.
// - The completion handler is called exactly once, on the delegate queue (or
//   at once with the cancellation error once the bridge is invalidated). A
//   data handler, when given, receives the body in pieces instead (see
//   transfer/NSURLSessionDataTask.h).
// - `invalidateAndCancel` cancels every running request, waits until the
//   queue has finished them, and refuses new ones. The destructor does it.
// Threads: `fetch` from any thread; `invalidateAndCancel` from any thread but
// the delegate queue's.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "foundation/NSData.h"
#include "foundation/NSError.h"
#include "foundation/NSOperationQueue.h"
#include "foundation/PropertyValue.h"
#include "transfer/NSHTTPURLResponse.h"
#include "transfer/NSURLRequest.h"
#include "transfer/NSURLSessionDataTask.h"

namespace transfer {

class TransferBridge {
 public:
  TransferBridge();
  ~TransferBridge();

  TransferBridge(const TransferBridge&) = delete;
  TransferBridge& operator=(const TransferBridge&) = delete;

  void fetch(foundation::PropertyValue options, NSURLRequest request, DataTaskCompletionHandler completionHandler,
             DataTaskDataHandler dataHandler = {});
  void invalidateAndCancel();

 private:
  std::shared_ptr<foundation::NSOperationQueue> delegateQueue_;
  std::mutex mutex_;
  bool invalidated_ = false;
  std::vector<std::weak_ptr<NSURLSessionDataTask>> tasks_;
};

}  // namespace transfer
