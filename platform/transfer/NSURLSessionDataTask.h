#pragma once

// One request of a URL session.
//
// Contract:
// - `resume` runs the request as one operation on the session's delegate
//   queue. During the TLS handshake the server-trust challenge (host from the
//   request's URL, a trust for the presented chain under the SSL policy of
//   that host) goes to the session's delegate on that same thread, and its
//   answer is carried out as transfer/NSURLSessionDelegate.h describes.
// - The completion handler is called exactly once, on the delegate queue,
//   with the body, the response and no error, or with an error and no
//   response. With a data handler, the body goes to it instead, in order and
//   in pieces as it arrives (on the delegate queue, before the completion
//   handler), and the completion handler's body is empty; pieces received
//   before a failure belong to the failed response.
// - A response body longer than kMaximumBodyLength (transfer/CurlExchange.h)
//   fails the request with NSURLErrorDataLengthExceedsMaximum. When the queue no longer takes work it is called at once, on
//   the thread that resumed the task, with the cancellation error. A second
//   `resume` does nothing.
// - `cancel` ends the request (within about a second when it is running)
//   with the cancellation error.
// Threads: any.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/NSData.h"
#include "foundation/NSError.h"
#include "security/SecCertificate.h"
#include "transfer/NSHTTPURLResponse.h"
#include "transfer/NSURLRequest.h"

namespace transfer {

class NSURLSession;

using DataTaskCompletionHandler = std::function<void(foundation::NSData body, std::optional<NSHTTPURLResponse>,
                                                     std::optional<foundation::NSError>)>;
using DataTaskDataHandler = std::function<void(std::string piece)>;

class NSURLSessionDataTask : public std::enable_shared_from_this<NSURLSessionDataTask> {
 public:
  NSURLSessionDataTask(std::shared_ptr<NSURLSession> session, NSURLRequest request,
                       DataTaskCompletionHandler completionHandler, DataTaskDataHandler dataHandler = {})
      : session_(std::move(session)),
        request_(std::move(request)),
        completionHandler_(std::move(completionHandler)),
        dataHandler_(std::move(dataHandler)) {}

  const NSURLRequest& originalRequest() const { return request_; }
  void resume();
  void cancel() { cancelled_ = true; }

 private:
  void run();
  std::optional<foundation::NSError> decideServerTrust(std::vector<security::SecCertificateRef> presentedChain);

  std::shared_ptr<NSURLSession> session_;
  NSURLRequest request_;
  DataTaskCompletionHandler completionHandler_;
  DataTaskDataHandler dataHandler_;
  std::atomic<bool> resumed_{false};
  std::atomic<bool> cancelled_{false};
};

}  // namespace transfer
