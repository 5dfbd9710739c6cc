#pragma once

// One fetch request of the transfer bridge and the delegate of the URL
// session made for it alone.
//
// Contract:
// - `options()` is the request's option dictionary exactly as the bundle
//   passed it; it never changes.
// - The answer to a server's authentication challenge is the transfer
//   package's own decision: whoever provides it installs it once, at load
//   time, with `setChallengeHandler`. Until one is installed a challenge gets
//   default handling (the system's evaluation).
// Threads: challenges of different requests may be decided at the same time
// on the bridge's delegate queue; a request is only read, so it needs no lock.

#include <functional>

#include "foundation/PropertyValue.h"
#include "transfer/NSURLSessionDelegate.h"

namespace transfer {

class TransferRequest;

using ChallengeHandler =
    std::function<void(const TransferRequest& request, NSURLSession& session,
                       const NSURLAuthenticationChallenge& challenge, const ChallengeCompletionHandler& completionHandler)>;

class TransferRequest : public NSURLSessionDelegate {
 public:
  explicit TransferRequest(foundation::PropertyValue options) : options_(std::move(options)) {}

  const foundation::PropertyValue& options() const { return options_; }

  void URLSessionDidReceiveChallenge(NSURLSession& session, const NSURLAuthenticationChallenge& challenge,
                                     const ChallengeCompletionHandler& completionHandler) override;

  // Installs the package's challenge decision (an empty handler removes it).
  static void setChallengeHandler(ChallengeHandler handler);

 private:
  const foundation::PropertyValue options_;
};

}  // namespace transfer
