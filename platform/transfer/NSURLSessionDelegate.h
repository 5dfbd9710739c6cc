#pragma once

// The delegate of a URL session: it decides the server's authentication
// challenges for the session's requests.
//
// Contract: `URLSessionDidReceiveChallenge` runs on the session's delegate
// queue and calls `completionHandler` exactly once with a disposition and a
// credential or none. The session carries the answer out:
// - UseCredential (0) with a credential for the challenge's trust accepts the
//   server as it is;
// - PerformDefaultHandling (1) evaluates the trust as the system would (the
//   system's anchors, validity dates, the host name); a disposition 0 without
//   such a credential is handled the same way;
// - CancelAuthenticationChallenge (2), any other disposition, and a handler
//   that returns without answering, cancel the request with an error.

#include <functional>

#include "transfer/NSURLAuthenticationChallenge.h"
#include "transfer/NSURLCredential.h"

namespace transfer {

enum class NSURLSessionAuthChallengeDisposition : int {
  UseCredential = 0,
  PerformDefaultHandling = 1,
  CancelAuthenticationChallenge = 2,
  RejectProtectionSpace = 3,
};

using ChallengeCompletionHandler = std::function<void(NSURLSessionAuthChallengeDisposition, NSURLCredentialRef)>;

class NSURLSession;

class NSURLSessionDelegate {
 public:
  virtual ~NSURLSessionDelegate() = default;
  virtual void URLSessionDidReceiveChallenge(NSURLSession& session, const NSURLAuthenticationChallenge& challenge,
                                             const ChallengeCompletionHandler& completionHandler) = 0;
};

}  // namespace transfer
