/*
 * Holds one process-wide challenge handler behind a mutex, and every TransferRequest delegate
 * consults it: a challenge goes to the installed handler, or gets default handling when none is
 * installed.
 */
#include "transfer/TransferRequest.h"

#include <memory>
#include <mutex>

namespace transfer {

namespace {

struct InstalledHandler {
  std::mutex mutex;
  std::shared_ptr<const ChallengeHandler> handler;
};

InstalledHandler& installedHandler() {
  static InstalledHandler installed;
  return installed;
}

// Copies the shared pointer under the lock, so the handler runs unlocked and stays alive even if
// it is replaced meanwhile.
std::shared_ptr<const ChallengeHandler> currentHandler() {
  auto& installed = installedHandler();
  std::lock_guard lock(installed.mutex);
  return installed.handler;
}

}  // namespace

void TransferRequest::setChallengeHandler(ChallengeHandler handler) {
  auto& installed = installedHandler();
  std::lock_guard lock(installed.mutex);
  // An empty handler is stored as null, which currentHandler's caller treats as no handler
  // installed.
  installed.handler = handler ? std::make_shared<const ChallengeHandler>(std::move(handler)) : nullptr;
}

void TransferRequest::URLSessionDidReceiveChallenge(NSURLSession& session,
                                                    const NSURLAuthenticationChallenge& challenge,
                                                    const ChallengeCompletionHandler& completionHandler) {
  if (const auto handler = currentHandler()) {
    (*handler)(*this, session, challenge, completionHandler);
    return;
  }
  completionHandler(NSURLSessionAuthChallengeDisposition::PerformDefaultHandling, nullptr);
}

}  // namespace transfer
