// Installs the request's trust decision in the transfer bridge while the
// executable loads, before any request can exist.

#include "file-transfer/TransferRequestTrust.h"

namespace quorin::filetransfer {

namespace {

[[maybe_unused]] const bool installed = [] {
  transfer::TransferRequest::setChallengeHandler(&URLSessionDidReceiveChallenge);
  return true;
}();

}  // namespace

}  // namespace quorin::filetransfer
