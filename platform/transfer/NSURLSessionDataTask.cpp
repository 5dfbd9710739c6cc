/*
 * Runs one request: resume posts run onto the session's delegate queue, and run drives
 * performCurlExchange with the task's cancel flag, its data handler and a trust step, then hands
 * the result to the completion handler. The trust step builds a trust for the presented chain
 * under the SSL policy of the request's host, asks the session's delegate synchronously, and turns
 * its disposition into success or an error.
 */
#include "transfer/NSURLSessionDataTask.h"

#include <mutex>

#include "security/SecPolicy.h"
#include "security/SecTrust.h"
#include "transfer/CurlExchange.h"
#include "transfer/NSURLSession.h"

namespace transfer {

namespace {

// The delegate's answer: the first call counts, later ones (from any thread)
// are ignored.
class ChallengeAnswer {
 public:
  void set(NSURLSessionAuthChallengeDisposition disposition, NSURLCredentialRef credential) {
    std::lock_guard lock(mutex_);
    if (answered_) return;
    answered_ = true;
    disposition_ = disposition;
    credential_ = std::move(credential);
  }
  // What to do: a delegate that did not answer cancels the request.
  std::pair<NSURLSessionAuthChallengeDisposition, NSURLCredentialRef> take() {
    std::lock_guard lock(mutex_);
    // Marking it answered here turns a handler call that arrives after the decision was taken into
    // a no-op in set.
    if (!answered_) {
      answered_ = true;
      return {NSURLSessionAuthChallengeDisposition::CancelAuthenticationChallenge, nullptr};
    }
    return {disposition_, credential_};
  }

 private:
  std::mutex mutex_;
  bool answered_ = false;
  NSURLSessionAuthChallengeDisposition disposition_{};
  NSURLCredentialRef credential_;
};

foundation::NSError untrusted(const std::string& reason) {
  return foundation::NSError{NSURLErrorDomain, NSURLErrorServerCertificateUntrusted,
                             "The certificate for this server is invalid: " + reason};
}

foundation::NSError cancelledByTrustDecision(const std::string& host) {
  return foundation::NSError{NSURLErrorDomain, NSURLErrorCancelled,
                             "cancelled: the server certificate of " + host + " was not accepted"};
}

}  // namespace

void NSURLSessionDataTask::resume() {
  // exchange returns the previous value, so only the first resume gets past this line.
  if (resumed_.exchange(true)) return;
  // The captured pointer keeps the task alive until its operation has run.
  auto self = shared_from_this();
  // A queue that no longer takes work returns false; the completion then runs here, on the
  // resuming thread.
  if (!session_->delegateQueue().addOperationWithBlock([self] { self->run(); })) {
    completionHandler_({}, std::nullopt, foundation::NSError{NSURLErrorDomain, NSURLErrorCancelled, "cancelled"});
  }
}

void NSURLSessionDataTask::run() {
  BodyDelivery delivery;
  // With an empty data handler no pieces are delivered and the body comes back whole in
  // result.body.
  delivery.pieces = dataHandler_;
  auto result = performCurlExchange(
      request_, cancelled_,
      [this](std::vector<security::SecCertificateRef> chain) { return decideServerTrust(std::move(chain)); }, delivery);
  completionHandler_(std::move(result.body), std::move(result.response), std::move(result.error));
}

std::optional<foundation::NSError> NSURLSessionDataTask::decideServerTrust(
    std::vector<security::SecCertificateRef> presentedChain) {
  // A URL without a host gives an empty host for both the SSL policy and the cancellation message.
  const std::string host = request_.url.host().value_or("");
  security::SecTrustRef trust;
  security::SecTrustCreateWithCertificates(std::move(presentedChain), security::SecPolicyCreateSSL(true, host),
                                           &trust);
  if (!trust) return untrusted("the server presented no certificate");

  const NSURLAuthenticationChallenge challenge(
      NSURLProtectionSpace(host, std::string(NSURLAuthenticationMethodServerTrust), trust));
  auto answer = std::make_shared<ChallengeAnswer>();
  // The delegate runs synchronously on this queue thread; its answer is taken as soon as it
  // returns, so a handler that has not answered by then cancels the request.
  session_->delegate().URLSessionDidReceiveChallenge(
      *session_, challenge, [answer](NSURLSessionAuthChallengeDisposition disposition, NSURLCredentialRef credential) {
        answer->set(disposition, std::move(credential));
      });
  const auto [disposition, credential] = answer->take();

  switch (disposition) {
    case NSURLSessionAuthChallengeDisposition::UseCredential:
      // The server is accepted as it is only with a credential whose trust equals the one built
      // here; otherwise the trust is evaluated as under default handling.
      if (credential && credential->trust() == trust) return std::nullopt;
      [[fallthrough]];
    case NSURLSessionAuthChallengeDisposition::PerformDefaultHandling: {
      std::optional<foundation::NSError> failure;
      if (security::SecTrustEvaluateWithError(*trust, &failure)) return std::nullopt;
      return untrusted(failure ? failure->localizedDescription() : "the trust evaluation failed");
    }
    // CancelAuthenticationChallenge, RejectProtectionSpace and any other value end the request
    // with a cancellation error naming the host.
    default:
      return cancelledByTrustDecision(host);
  }
}

}  // namespace transfer
